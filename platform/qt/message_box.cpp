#include "platform/qt/message_box.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace kovir {

namespace {

// How often a box held for an open list looks whether the list has closed: the box comes within
// this much of the list's closing.
constexpr int ListCheckMs = 50;

// A list is open: a combo box's popup or a menu. A box shown now would take the focus and close
// it, and the click meant for one of its items would land on whatever stood under it (a key that
// sends a command), so every box waits until no list is open.
bool ListOpen() { return QApplication::activePopupWidget() != nullptr; }

bool StaysOnTop(const QWidget* window) {
  return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// Whether a window of `window`'s own (a dialog, a box) stays above every window and is open: a
// box of `window` shown now would open beneath it.
bool HasOpenWindowOnTop(const QWidget* window) {
  if (window == nullptr) return false;
  for (const QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child->isWindow() && child->isVisible() && StaysOnTop(child)) return true;
  }
  return false;
}

// How far a box shown while another box of its window is open comes below and to the right of
// it: about a title bar's height, so that the open box's title and left edge show beside it.
constexpr int BoxStepPx = 24;

// Where a box comes while other boxes of its window are open. Centred over the window, as a box
// with none open comes, a box that says the same as an open one would have its size and so lie
// exactly over it: the same word told again (the same key pressed into one silence after
// another, and told so each time) would show nothing new, as if the press had been lost. It
// comes a step below and to the right of the box of its window shown last instead, and never
// where an open one lies; one that would leave the screen starts again at its top left.
void PlaceApartFromOpenBoxes(QMessageBox* box) {
  QWidget* window = box->parentWidget();
  if (window == nullptr) return;
  std::vector<const QMessageBox*> open;
  for (const QMessageBox* other : window->findChildren<QMessageBox*>(Qt::FindDirectChildrenOnly)) {
    if (other != box && other->isVisible()) open.push_back(other);
  }
  if (open.empty()) return;  // its place over the window is free
  const QMessageBox* last = open.back();  // the children in the order they were made
  const QScreen* screen = last->screen();
  const QRect area = screen != nullptr ? screen->availableGeometry() : QRect();
  const QPoint step(BoxStepPx, BoxStepPx);
  const QSize size = last->frameGeometry().size();
  QPoint at = last->pos() + step;
  for (std::size_t tries = 0; tries <= open.size(); ++tries) {
    if (area.isValid() && !area.contains(QRect(at, size))) at = area.topLeft() + step;
    if (std::none_of(open.begin(), open.end(),
                     [&](const QMessageBox* other) { return other->pos() == at; })) {
      break;
    }
    at += step;
  }
  box->move(at);
}

void ShowOnceNoListIsOpen(const QPointer<QMessageBox>& box) {
  if (box == nullptr) return;  // its window went away meanwhile
  if (!ListOpen()) {
    if (!StaysOnTop(box) && HasOpenWindowOnTop(box->parentWidget())) {
      box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    PlaceApartFromOpenBoxes(box);
    box->show();
    return;
  }
  QTimer::singleShot(ListCheckMs, box, [box] { ShowOnceNoListIsOpen(box); });
}

// Shows its box once the box's window has been shown: after the window's own show has gone out,
// so that the window manager takes the window first and stacks the box, made for it, above it.
class ShownAfterItsWindow final : public QObject {
 public:
  ShownAfterItsWindow(QMessageBox* box, QWidget* window) : QObject(box), box_(box) {
    window->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      watched->removeEventFilter(this);
      // The window's show event comes before the window is mapped: the box waits its turn.
      QTimer::singleShot(0, box_, [box = box_] { ShowOnceNoListIsOpen(box); });
      deleteLater();
    }
    return false;
  }

 private:
  QPointer<QMessageBox> box_;
};

// Closes a dialog's box when the program hides the dialog (OK, Cancel, its close button). A
// hide the window system reports (the dialog minimised) leaves the box to the window manager.
class ClosedWithItsDialog final : public QObject {
 public:
  ClosedWithItsDialog(QMessageBox* box, QWidget* dialog) : QObject(box), box_(box) {
    dialog->installEventFilter(this);
  }

  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Hide && !event->spontaneous()) CloseMessage(box_);
    return false;
  }

 private:
  QPointer<QMessageBox> box_;
};

QMessageBox* ModelessBox(QWidget* parent, const std::string& text) {
  auto* box = new QMessageBox(QMessageBox::Information, QApplication::applicationName(),
                              QString::fromStdString(text), QMessageBox::Ok, parent);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setModal(false);
  return box;
}

// For the modal boxes: the events run (the engine's included) until no list is open.
void WaitUntilNoListIsOpen() {
  if (!ListOpen()) return;
  QEventLoop loop;
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, &loop, [&loop] {
    if (!ListOpen()) loop.quit();
  });
  check.start(ListCheckMs);
  loop.exec();
}

}  // namespace

void ShowMessage(QWidget* parent, const std::string& text) {
  WaitUntilNoListIsOpen();
  QMessageBox::information(parent, QApplication::applicationName(), QString::fromStdString(text));
}

QMessageBox* ShowMessageModeless(QWidget* parent, const std::string& text) {
  QMessageBox* box = ModelessBox(parent, text);
  ShowOnceNoListIsOpen(box);
  return box;
}

void CloseMessage(QMessageBox* box) {
  // Hidden and deleted rather than closed: a box still waiting for a list to close has not been
  // shown, and a message box refuses a close before its first show.
  if (box == nullptr) return;
  box->hide();
  box->deleteLater();
}

void KeepBoxesAboveDialog(QWidget* dialog) {
  QWidget* window = dialog->parentWidget();
  if (window == nullptr || !StaysOnTop(dialog)) return;
  for (QMessageBox* box : window->findChildren<QMessageBox*>(Qt::FindDirectChildrenOnly)) {
    if (!box->isVisible()) continue;  // one still waiting for a list joins the layer as it comes
    if (!StaysOnTop(box)) {
      // A window manager puts a window into the layer above the others as it is mapped: the box
      // is shown afresh, after the dialog, and so above it there.
      box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
      box->show();
    }
    box->raise();
  }
}

void ShowMessageOverDialog(QWidget* dialog, const std::string& text) {
  QMessageBox* box = ModelessBox(dialog, text);
  // A window manager stacks a window that stays on top in a layer above the others: the box
  // joins that layer, and being the dialog's own window it is kept above the dialog there.
  if (dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
    box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
  }
  new ClosedWithItsDialog(box, dialog);
  ShowOnceNoListIsOpen(box);
}

void ShowMessageOnceWindowShown(QWidget* window, const std::string& text) {
  QMessageBox* box = ModelessBox(window, text);
  if (window == nullptr || window->window()->isVisible()) {
    ShowOnceNoListIsOpen(box);
    return;
  }
  new ShownAfterItsWindow(box, window->window());
}

bool AskYesNo(QWidget* parent, const std::string& question) {
  WaitUntilNoListIsOpen();
  return QMessageBox::question(parent, QApplication::applicationName(),
                               QString::fromStdString(question),
                               QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace kovir
