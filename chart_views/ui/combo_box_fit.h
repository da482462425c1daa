#pragma once

class QComboBox;
class QWidget;

namespace kovir::chart_views {

// The parameter lists of a window read whole: each combo box of `window` (those it holds when
// called) shows its whole current item as its hint when the room its layout gives it is too
// narrow for it, and opens a drop-down list as wide as its longest item. Kept up to date as the
// box's items, current item and width change.
void FitComboBoxes(QWidget& window);

// The same for one box.
void FitComboBox(QComboBox& box);

// Whether `box` draws its current item whole in its text area.
bool CurrentItemFits(const QComboBox& box);

// The width of `box`'s widest item, drawn in its drop-down list.
int WidestItemWidth(const QComboBox& box);

}  // namespace kovir::chart_views
