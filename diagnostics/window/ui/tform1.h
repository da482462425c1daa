#pragma once

#include <QMainWindow>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "diagnostics/engine/ecu_selection.h"
#include "diagnostics/engine/startup_settings.h"
#include "platform/settings_store.h"

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace kovir::diagnostics {

// Where the main window finds its files and how it reports to the user. The program uses the
// defaults; tests give a folder of their own and collect the messages instead of showing boxes.
struct TForm1Options {
  std::filesystem::path programFolder;
  std::filesystem::path settingsStoreFile;
  std::function<void(const std::string&)> showMessage;
  char decimalSeparator = '.';
};
TForm1Options DefaultTForm1Options();

// The main window of the diagnostic program.
class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  explicit TForm1(TForm1Options options = DefaultTForm1Options(), QWidget* parent = nullptr);
  ~TForm1() override;

  const SelectedEcu& Selection() const { return selected_; }
  const StartupSettings& Settings() const { return settings_; }

  // Handlers, named as the controls and events they serve.
  void ToolButton1Click();
  void TreeView1Click();
  void SelectEBUClick();
  void FormClose();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormCreate();
  void BuildWindow();
  void FillTree();
  void ApplyModeProfile();
  std::int32_t SelectedNodeType() const;

  TForm1Options options_;
  SettingsStore store_;
  StartupSettings settings_;
  SelectedEcu selected_;
  bool closed_ = false;

 public:
  // Controls keep the names the mechanics' manuals and screenshots use.
  QWidget* Panel_UpMenu = nullptr;
  QPushButton* SpeedButton6 = nullptr;
  QWidget* Panel_MainMenu = nullptr;
  QPushButton* Key_ReadErrors = nullptr;
  QPushButton* Key_ReadParametrs = nullptr;
  QPushButton* Key_ReadIdentificator = nullptr;
  QPushButton* Key_DopMode = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label2 = nullptr;
  QWidget* Panel2 = nullptr;
  QTreeWidget* TreeView1 = nullptr;
  QLabel* Label1 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QPushButton* SelectEBU = nullptr;
  QWidget* Panel3 = nullptr;
  QWidget* Panel8 = nullptr;
  QAction* SelectAdapter = nullptr;
  QAction* N3 = nullptr;
  QLabel* StatusPanel0 = nullptr;
  QLabel* StatusPanel1 = nullptr;
  QLabel* StatusPanel2 = nullptr;
  QLabel* StatusPanel3 = nullptr;
};

}  // namespace kovir::diagnostics
