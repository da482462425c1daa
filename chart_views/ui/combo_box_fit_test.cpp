#include "chart_views/ui/combo_box_fit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

#include "testing/event_wait.h"

namespace kovir::chart_views {
namespace {

using kovir::testing::ProcessEventsUntil;

const QString Speed = QStringLiteral("ДАТА1: Обороты двигателя, об/мин");
const QString Throttle = QStringLiteral("Положение дроссельной заслонки (механическая), %");

// A row of a caption and two lists, as the views' list panels have them.
struct ListsOfARow {
  QWidget window;
  QComboBox* first = new QComboBox(&window);
  QComboBox* second = new QComboBox(&window);
  ListsOfARow() {
    auto* layout = new QHBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Ось X"), &window));
    layout->addWidget(first);
    layout->addWidget(second);
    for (QComboBox* box : {first, second}) {
      box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
      box->setMinimumContentsLength(8);
    }
  }
};

// A narrow list shows its whole current item as its hint and opens a list as wide as its longest
// item; given room, the current item reads whole and needs no hint.
TEST(ComboBoxFit, ACutCurrentItemBecomesTheHintAndTheListIsAsWideAsItsLongestItem) {
  ListsOfARow row;
  FitComboBoxes(row.window);
  row.first->addItems({Speed, Throttle});
  row.second->addItems({QStringLiteral("MIN"), QStringLiteral("MAX")});
  row.window.resize(300, 40);
  row.window.show();
  ASSERT_TRUE(ProcessEventsUntil([&] { return row.window.width() == 300 && row.first->width() > 0; }));
  ASSERT_TRUE(ProcessEventsUntil([&] { return row.first->toolTip() == Speed; }));
  EXPECT_FALSE(CurrentItemFits(*row.first));
  const int widest = QFontMetrics(row.first->view()->font()).horizontalAdvance(Throttle);
  EXPECT_GE(row.first->view()->minimumWidth(), widest);
  EXPECT_EQ(row.second->toolTip(), QString());
  row.first->setCurrentIndex(1);
  EXPECT_EQ(row.first->toolTip(), Throttle);

  // A wide window gives the list the room it needs: the item whole, no hint.
  row.window.resize(1600, 40);
  ASSERT_TRUE(ProcessEventsUntil([&] { return CurrentItemFits(*row.first); }));
  EXPECT_EQ(row.first->toolTip(), QString());
}

// A hint the window keeps on a list itself stays.
TEST(ComboBoxFit, AHintOfTheWindowsOwnStays) {
  ListsOfARow row;
  row.first->addItems({Speed, Throttle});
  row.first->setToolTip(QStringLiteral("Исполнительный механизм"));
  row.window.resize(1600, 40);
  row.window.show();
  FitComboBoxes(row.window);
  ASSERT_TRUE(ProcessEventsUntil([&] { return CurrentItemFits(*row.first); }));
  EXPECT_EQ(row.first->toolTip(), QStringLiteral("Исполнительный механизм"));
}

}  // namespace
}  // namespace kovir::chart_views
