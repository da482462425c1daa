#pragma once

#include <QDialog>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;

namespace kovir {
class DiagnosticProgram;
}

namespace kovir::diagnostics {

// The filter of the pack dialog's file chooser.
inline constexpr const char* PackFileFilter = "PACK (*.pack)";

// "Управление пользовательскими блоками": installs a user-defined ECU from a .pack file and
// removes an installed one. The program does the work; the dialog keeps only its list.
class UserEcuPackDialog : public QDialog {
  Q_OBJECT

 public:
  UserEcuPackDialog(DiagnosticProgram& program,
                    std::function<void(const std::string&)> showMessage, QWidget* parent);

  // Empties ListBox1 and fills it with the installed ECUs' names.
  void FillList();
  void Button1Click();  // "Добавить"
  void Button2Click();  // "Удалить"

  // Asks for the pack to install; an empty path means the user cancelled. By default the open
  // dialog OpenDialog1, starting in the program folder.
  std::function<std::filesystem::path()> OpenDialog1;

  QListWidget* ListBox1 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;

 private:
  DiagnosticProgram& program_;
  std::function<void(const std::string&)> showMessage_;
  std::vector<std::size_t> lines_;  // the list.txt line of each item
};

}  // namespace kovir::diagnostics
