/*
 * Builds the non-modal window that shows the program's description, a link to the web page and the
 * version label. The link is an ordinary label made to look like one, so its clicks arrive through
 * the event filter the constructor installs on it. The window and its parts are created once, and
 * the OK button only hides them, so the same object can be shown again.
 */
#include "diagnostics/ui/about_dialog.h"

#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>

#include "diagnostics/program/diagnostic_program.h"  // the program's version

namespace kovir::diagnostics {

namespace {

// Each "\n\n" leaves an empty paragraph, so the text box receives several paragraphs, not one.
constexpr const char* AboutText =
    "KOVIR Diagnostics\n\n"
    "Программа диагностики электронных блоков управления автомобилей: чтение и стирание кодов "
    "неисправностей, просмотр параметров в виде списка, стрелочных приборов и графиков, "
    "идентификация блока, управление исполнительными механизмами, настройка и сброс "
    "адаптаций, анализ работы двигателя и запись параметров.\n\n"
    "Работает через адаптер К-линии, адаптер на ELM327 и адаптеры КОВИР ПЛН-мини и "
    "ПЛН-Экспресс.";

}  // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("Form_About");
  setWindowTitle(QString::fromUtf8("О программе"));
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  Memo1 = new QTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setPlainText(QString::fromUtf8(AboutText));
  // setAlignment acts on the paragraphs the selection touches; without selecting all, only the
  // cursor's paragraph would be centred.
  Memo1->selectAll();
  Memo1->setAlignment(Qt::AlignCenter);
  // Moving the cursor drops that selection, which would otherwise stay highlighted.
  Memo1->moveCursor(QTextCursor::Start);
  Memo1->setReadOnly(true);
  Label1 = new QLabel(QString::fromUtf8("Посетите наш сайт"), this);
  Label1->setObjectName("Label1");
  QFont linkFont = Label1->font();
  linkFont.setBold(true);
  linkFont.setUnderline(true);
  Label1->setFont(linkFont);
  Label1->setStyleSheet(QStringLiteral("color: navy"));
  Label1->setCursor(Qt::PointingHandCursor);
  Label1->setToolTip(QString::fromUtf8(MakerWebPage));
  Label1->setAlignment(Qt::AlignCenter);
  Label1->installEventFilter(this);
  // The length is passed explicitly, so the label's text need not end in a null character.
  Label2 = new QLabel(QString::fromUtf8(ProgramVersionLabel.data(),
                                        static_cast<qsizetype>(ProgramVersionLabel.size())),
                      this);
  Label2->setObjectName("Label2");
  Label2->setAlignment(Qt::AlignCenter);
  BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setDefault(true);
  layout->addWidget(Memo1, 1);
  layout->addWidget(Label1);
  layout->addWidget(Label2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addStretch();
  layout->addLayout(buttons);
  setMinimumSize(380, 300);
  connect(BitBtn1, &QPushButton::clicked, this, &AboutDialog::BitBtn1Click);
}

// Release of any mouse button on the link opens the page, and true stops the label from handling
// that event; everything else goes on to QDialog.
bool AboutDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Label1 && event->type() == QEvent::MouseButtonRelease) {
    Label1Click();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void AboutDialog::BitBtn1Click() { hide(); }

void AboutDialog::Label1Click() { QDesktopServices::openUrl(QUrl(QString::fromUtf8(MakerWebPage))); }

}  // namespace kovir::diagnostics
