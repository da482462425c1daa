#include "platform/qt/qt_serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_error.h"
#include "platform/serial_port_list.h"

namespace kovir {

namespace {

// The reason a port failed, from QSerialPort's kind of error: its own text is the system's
// English one, and after a read it may be an errno left over from an earlier call.
std::string PortReason(const QSerialPort& port) {
  switch (port.error()) {
    case QSerialPort::DeviceNotFoundError:
      return PortErrorText(ENOENT);
    case QSerialPort::PermissionError:
      return PortErrorText(EACCES);
    case QSerialPort::OpenError:
      return PortErrorText(EBUSY);
    case QSerialPort::ResourceError:
      return PortErrorText(ENODEV);
    default:
      return port.errorString().toStdString();
  }
}

// QSerialPort refuses a port that another program holds as a permission error: its lock file
// ("LCK..ttyUSB0") is taken, or the device is in exclusive mode. The device itself tells these
// apart from missing permissions: an open of our own fails with EBUSY (exclusive mode) or
// EACCES (no permission); when it succeeds, the port is held if anything holds it.
std::string RefusedOpenReason(const std::string& devicePath) {
  const int fd = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return PortErrorText(errno);
  ::close(fd);
  return PortErrorText(SerialPortIsFree(devicePath, DefaultSerialLockFolders()) ? EACCES : EBUSY);
}

// Whether the other end of the line has gone: the device hung up (an unplugged USB adapter, a
// closed pseudo-terminal), which a read sees as end-of-file.
bool HungUp(const QSerialPort& port) {
  pollfd line{static_cast<int>(port.handle()), POLLIN, 0};
  if (line.fd < 0) return true;
  if (::poll(&line, 1, 0) < 0) return false;
  return (line.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

}  // namespace

QtSerialPort::QtSerialPort(QObject* parent) : QObject(parent) {
  connect(&port_, &QSerialPort::readyRead, this, &QtSerialPort::OnReadyRead);
  connect(&port_, &QSerialPort::errorOccurred, this, &QtSerialPort::OnError);
}

QtSerialPort::~QtSerialPort() { Close(); }

bool QtSerialPort::Open(const std::string& devicePath, std::uint32_t baudRate) {
  Close();
  lastError_.clear();
  port_.setPortName(QString::fromStdString(devicePath));
  if (!port_.open(QIODevice::ReadWrite)) {
    lastError_ = port_.error() == QSerialPort::PermissionError ? RefusedOpenReason(devicePath)
                                                               : PortReason(port_);
    return false;
  }
  // A program that holds the port with flock() (as the adapter dialog's list respects) keeps
  // it; while open, the port is held the same way, so that no second program writes into this
  // session.
  // (A device that knows no flock() is taken as it is.)
  if (::flock(static_cast<int>(port_.handle()), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    lastError_ = PortErrorText(EBUSY);
    port_.close();
    return false;
  }
  // 10400 baud is not a standard rate; QSerialPort sets such rates as a custom divisor.
  const bool configured = port_.setBaudRate(static_cast<qint32>(baudRate)) &&
                          port_.setDataBits(QSerialPort::Data8) &&
                          port_.setParity(QSerialPort::NoParity) &&
                          port_.setStopBits(QSerialPort::OneStop) &&
                          port_.setFlowControl(QSerialPort::NoFlowControl);
  if (!configured) {
    lastError_ = PortReason(port_);
    port_.close();
    return false;
  }
  return true;
}

void QtSerialPort::Close() {
  if (port_.isOpen()) port_.close();
}

bool QtSerialPort::IsOpen() const { return port_.isOpen(); }

bool QtSerialPort::SetDtr(bool on) {
  if (!port_.isOpen()) {
    lastError_ = "port not open";
    return false;
  }
  if (!port_.setDataTerminalReady(on)) {
    lastError_ = PortReason(port_);
    port_.clearError();
    return false;
  }
  return true;
}

bool QtSerialPort::SetBreak(bool on) {
  if (!port_.isOpen()) {
    lastError_ = "port not open";
    return false;
  }
  if (!port_.setBreakEnabled(on)) {
    lastError_ = PortReason(port_);
    port_.clearError();
    return false;
  }
  return true;
}

bool QtSerialPort::Write(std::span<const std::uint8_t> bytes) {
  if (!port_.isOpen()) {
    lastError_ = "port not open";
    return false;
  }
  const qint64 written =
      port_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  if (written != static_cast<qint64>(bytes.size())) {
    lastError_ = PortReason(port_);
    return false;
  }
  return true;
}

std::size_t QtSerialPort::BytesAvailable() const {
  return port_.isOpen() ? static_cast<std::size_t>(port_.bytesAvailable()) : 0;
}

std::size_t QtSerialPort::Read(std::span<std::uint8_t> into) {
  if (!port_.isOpen() || into.empty()) return 0;
  const qint64 count =
      port_.read(reinterpret_cast<char*>(into.data()), static_cast<qint64>(into.size()));
  return count > 0 ? static_cast<std::size_t>(count) : 0;
}

void QtSerialPort::SetDataReadyHandler(std::function<void(std::size_t)> handler) {
  dataReady_ = std::move(handler);
}

void QtSerialPort::SetErrorHandler(std::function<void(const std::string&)> handler) {
  errorHandler_ = std::move(handler);
}

void QtSerialPort::OnReadyRead() {
  if (dataReady_ && port_.bytesAvailable() > 0) dataReady_(BytesAvailable());
}

void QtSerialPort::OnError(QSerialPort::SerialPortError error) {
  if (error == QSerialPort::NoError) return;
  // When the other end goes away QSerialPort keeps reporting read errors in a busy loop:
  // closing the port ends that, and the engine hears of it once.
  if (error == QSerialPort::ResourceError || error == QSerialPort::ReadError) {
    // A read that ends in end-of-file or a hang-up is the adapter gone, whatever errno the
    // system had left from before.
    lastError_ = error == QSerialPort::ResourceError || HungUp(port_) ? AdapterDisconnectedText
                                                                      : InputOutputErrorText;
    port_.clearError();
    if (port_.isOpen()) {
      port_.close();
      if (errorHandler_) errorHandler_(lastError_);
    }
  }
}

}  // namespace kovir
