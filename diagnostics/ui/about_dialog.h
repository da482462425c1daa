#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTextEdit;

namespace kovir::diagnostics {

// The maker's web page that the about box's link opens.
inline constexpr const char* MakerWebPage = "https://kovir.example/";

// "О программе": what the program is, its version (the same label the exchange log's first
// line carries) and a link to the maker's page.
class AboutDialog : public QDialog {
  Q_OBJECT

 public:
  explicit AboutDialog(QWidget* parent);

  void BitBtn1Click();  // OK
  // Asks the system to open the maker's page in the default browser; a failure is not told.
  void Label1Click();

  QTextEdit* Memo1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QPushButton* BitBtn1 = nullptr;

 protected:
  // A click on the link label.
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace kovir::diagnostics
