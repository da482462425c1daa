#include "platform/qt/message_box.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/event_wait.h"

namespace kovir {
namespace {

using testing::ProcessEventsUntil;

// A window's modeless boxes: a box shown while others of its window are open comes where none of
// them lies, however alike their words, so that each box told is seen as a new one; with none
// open, a box comes where the first one did.
TEST(ModelessBoxes, EachBoxShownWhileOthersAreOpenComesWhereNoneOfThemLies) {
  QWidget window;
  window.resize(900, 700);
  window.show();
  ASSERT_TRUE(ProcessEventsUntil([&] { return window.isVisible(); }));
  const std::string told = "Команда не выполнена, нет ответа от ЭБУ: Указатель поворотов левого "
                           "борта (Включить устройство)";
  const auto show = [&](const std::string& text) {
    QMessageBox* box = ShowMessageModeless(&window, text);
    EXPECT_TRUE(ProcessEventsUntil([&] { return box->isVisible(); }));
    return box;
  };
  // The same word three times, then another word, every box left open.
  std::vector<QMessageBox*> boxes;
  for (const std::string& text : {told, told, told, std::string("ЭБУ не ответил на команду")}) {
    boxes.push_back(show(text));
    for (std::size_t k = 0; k + 1 < boxes.size(); ++k) {
      EXPECT_NE(boxes.back()->pos(), boxes[k]->pos())
          << "box " << boxes.size() << " lies over box " << k + 1;
    }
  }
  const QPoint first = boxes.front()->pos();
  // The second and third closed: the next one is told beside the first, not over it.
  const QPointer<QMessageBox> last = boxes[3];
  CloseMessage(boxes[1]);
  CloseMessage(boxes[2]);
  CloseMessage(boxes[3]);
  ASSERT_TRUE(ProcessEventsUntil([&] { return last.isNull() || !last->isVisible(); }));
  QMessageBox* beside = show(told);
  EXPECT_NE(beside->pos(), first);
  // None open: the box comes where the first one came.
  const QPointer<QMessageBox> gone = beside;
  CloseMessage(boxes[0]);
  CloseMessage(beside);
  ASSERT_TRUE(ProcessEventsUntil([&] { return gone.isNull() || !gone->isVisible(); }));
  QMessageBox* alone = show(told);
  EXPECT_EQ(alone->pos(), first);
  CloseMessage(alone);
}

}  // namespace
}  // namespace kovir
