#include "chart_views/ui/combo_box_fit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QVariant>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace kovir::chart_views {

namespace {

// Keeps one box's hint and drop-down width in step with its items and width. It remembers the
// hint it gave, so that a hint the window set itself is left alone.
class ComboBoxFitter : public QObject {
 public:
  explicit ComboBoxFitter(QComboBox* box) : QObject(box), box_(box) {
    box->installEventFilter(this);
    connect(box, &QComboBox::currentTextChanged, this, &ComboBoxFitter::Update);
    QAbstractItemModel* model = box->model();
    connect(model, &QAbstractItemModel::rowsInserted, this, &ComboBoxFitter::Update);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &ComboBoxFitter::Update);
    connect(model, &QAbstractItemModel::modelReset, this, &ComboBoxFitter::Update);
    connect(model, &QAbstractItemModel::dataChanged, this, &ComboBoxFitter::Update);
    Update();
  }

  // Windows often choose an item with the box's signals blocked: the box's own painting and the
  // moment its hint is asked for catch those changes too.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == box_) {
      switch (event->type()) {
        case QEvent::Resize:
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::Show:
        case QEvent::Paint:
        case QEvent::ToolTip:
          Update();
          break;
        default:
          break;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void Update() {
    const QString hint = CurrentItemFits(*box_) ? QString() : box_->currentText();
    if (box_->toolTip() == givenHint_ && hint != givenHint_) {
      box_->setToolTip(hint);
      givenHint_ = hint;
    }
    const QAbstractItemView* view = box_->view();
    // The list's frame and a vertical scroll bar, which a long list shows.
    const int listWidth = WidestItemWidth(*box_) + 2 * view->frameWidth() +
                          box_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, box_) + 8;
    if (box_->view()->minimumWidth() != listWidth) box_->view()->setMinimumWidth(listWidth);
  }

  QComboBox* box_;
  QString givenHint_;
};

// The rectangle the box draws its current item's text in.
QRect TextArea(const QComboBox& box) {
  QStyleOptionComboBox option;
  option.initFrom(&box);
  option.editable = box.isEditable();
  option.frame = box.hasFrame();
  option.currentText = box.currentText();
  option.subControls = QStyle::SC_All;
  return box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box);
}

}  // namespace

bool CurrentItemFits(const QComboBox& box) {
  const QString text = box.currentText();
  if (text.isEmpty()) return true;
  // The label is drawn a pixel in from each side of the field.
  return box.fontMetrics().horizontalAdvance(text) <= TextArea(box).width() - 2;
}

int WidestItemWidth(const QComboBox& box) {
  const QFontMetrics metrics(box.view()->font());
  int widest = 0;
  for (int item = 0; item < box.count(); ++item) widest = std::max(widest, metrics.horizontalAdvance(box.itemText(item)));
  // The item's own margins in the list.
  return widest + 2 * (box.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &box) + 1);
}

void FitComboBox(QComboBox& box) {
  static constexpr const char* Fitted = "kovirComboBoxFitted";
  if (box.property(Fitted).toBool()) return;
  box.setProperty(Fitted, true);
  new ComboBoxFitter(&box);
}

void FitComboBoxes(QWidget& window) {
  for (QComboBox* box : window.findChildren<QComboBox*>()) FitComboBox(*box);
}

}  // namespace kovir::chart_views
