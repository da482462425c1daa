#pragma once

#include <QObject>
#include <QSerialPort>

#include "platform/serial_port.h"

namespace kovir {

// The serial port of the running program, on QSerialPort. Data-ready is raised from the event
// loop of the main thread, as the engine expects.
class QtSerialPort final : public QObject, public SerialPort {
  Q_OBJECT

 public:
  explicit QtSerialPort(QObject* parent = nullptr);
  ~QtSerialPort() override;

  bool Open(const std::string& devicePath, std::uint32_t baudRate) override;
  void Close() override;
  bool IsOpen() const override;
  bool SetDtr(bool on) override;
  bool SetBreak(bool on) override;
  bool Write(std::span<const std::uint8_t> bytes) override;
  std::size_t BytesAvailable() const override;
  std::size_t Read(std::span<std::uint8_t> into) override;
  void SetDataReadyHandler(std::function<void(std::size_t)> handler) override;
  void SetErrorHandler(std::function<void(const std::string&)> handler) override;
  std::string LastError() const override { return lastError_; }

 private:
  void OnReadyRead();
  void OnError(QSerialPort::SerialPortError error);

  QSerialPort port_;
  std::string lastError_;
  std::function<void(std::size_t)> dataReady_;
  std::function<void(const std::string&)> errorHandler_;
};

}  // namespace kovir
