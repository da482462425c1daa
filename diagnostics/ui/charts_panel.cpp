#include "diagnostics/ui/charts_panel.h"

#include <QAction>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QValueAxis>
#include <QVBoxLayout>

#include "chart_views/axis_model.h"
#include "chart_views/ui/chart_colours.h"
#include "chart_views/ui/chart_view.h"
#include "diagnostics/ui/panel_widgets.h"
#include "diagnostics/ui/parameter_choice_dialog.h"
#include "platform/number_format.h"

namespace kovir::diagnostics {

using chart_views::AxisSide;
using chart_views::ChartView;
namespace colours = chart_views::chart_colours;

namespace {

// Runs a function whenever the watched widget changes its size: the label overlays and the
// legend strip follow their panels.
class ResizeWatcher : public QObject {
 public:
  ResizeWatcher(QWidget* watched, std::function<void()> onResize)
      : QObject(watched), onResize_(std::move(onResize)) {
    watched->installEventFilter(this);
  }
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Resize) onResize_();
    return QObject::eventFilter(object, event);
  }

 private:
  std::function<void()> onResize_;
};

// Opens a line's popup on a right click on the watched control (for a chart, on the chart and on
// what is drawn over it).
class PopupWatcher : public QObject {
 public:
  PopupWatcher(QWidget* watched, QMenu* menu) : QObject(watched), menu_(menu) { watched->installEventFilter(this); }
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() != QEvent::ContextMenu) return QObject::eventFilter(object, event);
    menu_->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
    return true;
  }

 private:
  QMenu* menu_;
};

const QColor clLime{0x00, 0xFF, 0x00};
const QColor clAqua{0x00, 0xFF, 0xFF};

QColor ColourOf(LabelColour colour) {
  switch (colour) {
    case LabelColour::Yellow: return colours::clYellow;
    case LabelColour::Green: return colours::clGreen;
    case LabelColour::Red: return colours::clRed;
    case LabelColour::Default: break;
  }
  return colours::clWhite;
}

void ShowLabel(QLabel* label, const std::string& text, const QColor& colour) {
  const QString shown = QString::fromStdString(text);
  if (label->text() != shown) label->setText(shown);
  const QString style = QStringLiteral("color: %1; background: transparent").arg(colour.name());
  if (label->styleSheet() != style) label->setStyleSheet(style);
}

QLabel* OverlayLabel(const char* name, int pixelSize, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  QFont font = label->font();
  font.setBold(true);
  font.setPixelSize(pixelSize);
  label->setFont(font);
  return label;
}

}  // namespace

ChartsPanel::ChartsPanel(DiagnosticProgram& program, Hooks hooks, QWidget* parent)
    : QWidget(parent), program_(program), hooks_(std::move(hooks)), charts_(program.MakeLiveCharts()), core_(*charts_) {
  setObjectName("Panel34");
  LiveCharts& core = core_;

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  // The mode strip.
  Panel_GR_SET = new QWidget(this);
  Panel_GR_SET->setObjectName("Panel_GR_SET");
  auto* strip = new QHBoxLayout(Panel_GR_SET);
  RadioButton3 = new QRadioButton(Utf8("Отдельные графики"), Panel_GR_SET);
  RadioButton3->setObjectName("RadioButton3");
  RadioButton3->setChecked(true);
  RadioButton4 = new QRadioButton(Utf8("Общий график"), Panel_GR_SET);
  RadioButton4->setObjectName("RadioButton4");
  RadioButton5 = new QRadioButton(Utf8("y=F(x)"), Panel_GR_SET);
  RadioButton5->setObjectName("RadioButton5");
  for (QRadioButton* radio : {RadioButton3, RadioButton4, RadioButton5}) {
    strip->addWidget(radio);
    // A button that becomes checked switches the mode, by a click or by "ГРАФИК"; a click on
    // the checked button changes nothing.
    connect(radio, &QRadioButton::toggled, this, [this](bool checked) {
      if (checked) RadioButton3Click();
    });
  }
  strip->addStretch(1);
  layout->addWidget(Panel_GR_SET);

  // Hand choice: one popup per line.
  std::array<QMenu*, CommonLineCount> menus{};
  static constexpr std::array<const char*, CommonLineCount> ItemNames = {"N21", "N22", "N23", "N24", "N25", "MenuItem1"};
  for (int k = 0; k < CommonLineCount; ++k) {
    menus[k] = new QMenu(this);
    menus[k]->setObjectName(QStringLiteral("PMenu_GR_%1").arg(k + 1));
    QAction* item = menus[k]->addAction(Utf8("Выбор параметра"));
    item->setObjectName(ItemNames[static_cast<std::size_t>(k)]);
    connect(item, &QAction::triggered, this, [this, k] { ChartLineChoiceClick(k + 1); });
  }
  const auto popupOn = [&menus](QWidget* control, int line) {
    QMenu* menu = menus[static_cast<std::size_t>(line - 1)];
    new PopupWatcher(control, menu);
    if (auto* view = qobject_cast<ChartView*>(control)) new PopupWatcher(view->viewport(), menu);
  };

  // Separate charts: black, a light green line, the name and value drawn over the chart, a time
  // axis without labels.
  Panel_Graf = new QWidget(this);
  Panel_Graf->setObjectName("Panel_Graf");
  auto* separate = new QVBoxLayout(Panel_Graf);
  separate->setContentsMargins(0, 0, 0, 0);
  separate->setSpacing(2);
  for (int k = 0; k < SeparateChartCount; ++k) {
    auto* panel = new QWidget(Panel_Graf);
    panel->setObjectName(QStringLiteral("Panel5%1").arg(k + 1));
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    auto* view = new ChartView(core.Chart(k + 1), panel);
    view->setObjectName(QStringLiteral("Chart%1").arg(k + 1));
    view->SetChartColours(colours::clBlack, colours::clWhite, colours::clGray, colours::clWhite);
    view->SetSeriesStyle(0, clLime, 2);
    // Black to the view's edges: the name above the plot reads on black.
    view->setBackgroundBrush(colours::clBlack);
    view->chart()->setBackgroundRoundness(0);
    view->ValueAxis(AxisSide::Bottom)->setLabelsVisible(false);
    // A low chart has room for three labelled values on its left axis, written with only the
    // decimals they need, so that the labels of a scale such as -40..120 keep their room whole.
    QValueAxis* left = view->ValueAxis(AxisSide::Left);
    left->setTickCount(3);
    const auto fitLabels = [left](qreal minimum, qreal maximum) {
      const QString format = QStringLiteral("%.%1f").arg(chart_views::TickLabelDecimals(minimum, maximum, left->tickCount()));
      if (left->labelFormat() != format) left->setLabelFormat(format);
    };
    fitLabels(left->min(), left->max());
    connect(left, &QValueAxis::rangeChanged, left, fitLabels);
    view->ValueAxis(AxisSide::Right)->setVisible(false);
    panelLayout->addWidget(view);
    // One line: a second line of the name would take the plot's height (and with it the room of
    // its axis labels); a name too long for its room is shortened, whole in the label's hint.
    QLabel* head = OverlayLabel(QStringLiteral("LabelHead%1").arg(k + 1).toUtf8().constData(), 24, view);
    // Grey, as light as reading on the black chart needs.
    head->setStyleSheet(QStringLiteral("color: %1; background: transparent")
                            .arg(chart_views::ReadableOnBlack(colours::clGray).name()));
    QLabel* value = OverlayLabel(QStringLiteral("LabelVal%1").arg(k + 1).toUtf8().constData(), 32, view);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ShowLabel(value, "", colours::clWhite);
    new ResizeWatcher(view, [this, k] { LayOutSeparateChart(k); });
    Panel5[k] = panel;
    LabelHead[k] = head;
    LabelVal[k] = value;
    Chart[k] = view;
    separate->addWidget(panel, 1);
    popupOn(k == 0 ? static_cast<QWidget*>(head) : static_cast<QWidget*>(view), k + 1);
  }
  layout->addWidget(Panel_Graf, 1);

  // The common chart and its legend strip.
  Panel_Graf_One = new QWidget(this);
  Panel_Graf_One->setObjectName("Panel_Graf_One");
  auto* common = new QVBoxLayout(Panel_Graf_One);
  common->setContentsMargins(0, 0, 0, 0);
  common->setSpacing(0);
  auto* chart6 = new ChartView(core.Chart(6), Panel_Graf_One);
  chart6->setObjectName("Chart6");
  chart6->SetChartColours(colours::clBlack, colours::clWhite, colours::clWhite, colours::clWhite);
  const std::array<QColor, CommonLineCount> lineColours = {colours::clRed, colours::clGreen, colours::clYellow,
                                                           colours::clBlue, clAqua, colours::clGray};
  for (int k = 0; k < CommonLineCount; ++k) chart6->SetSeriesStyle(static_cast<std::size_t>(k), lineColours[k], 4);
  Chart[5] = chart6;
  common->addWidget(chart6, 1);
  Panel_Graf_Control = new QWidget(Panel_Graf_One);
  Panel_Graf_Control->setObjectName("Panel_Graf_Control");
  Panel_Graf_Control->setFixedHeight(LegendHeight);
  Panel_Graf_Control->setAutoFillBackground(true);
  Panel_Graf_Control->setStyleSheet(QStringLiteral("#Panel_Graf_Control { background: black }"));
  QFont legendFont = Panel_Graf_Control->font();
  legendFont.setPixelSize(11);
  Panel_Graf_Control->setFont(legendFont);
  for (int k = 0; k < CommonLineCount; ++k) {
    auto* caption = new QLabel(Utf8("Линия %1:").arg(k + 1), Panel_Graf_Control);
    caption->setObjectName(QStringLiteral("Label_Graf_L%1").arg(k + 1));
    // Black or white, whichever reads on the line's colour.
    const QColor text = chart_views::ReadableOn(lineColours[k]);
    caption->setStyleSheet(QStringLiteral("color: %1; background: %2").arg(text.name(), lineColours[k].name()));
    auto* name = new QLabel(Panel_Graf_Control);
    name->setObjectName(QStringLiteral("Label_Graf_L%1N").arg(k + 1));
    auto* value = new QLabel(Panel_Graf_Control);
    value->setObjectName(QStringLiteral("Label_Graf_L%1V").arg(k + 1));
    auto* box = new QCheckBox(Utf8("Правая ось"), Panel_Graf_Control);
    box->setObjectName(QStringLiteral("CB_GrafAll_%1").arg(k + 1));
    box->setStyleSheet(QStringLiteral("color: white"));
    ShowLabel(name, "", colours::clWhite);
    ShowLabel(value, "", colours::clWhite);
    connect(box, &QCheckBox::toggled, this, [this, k] { CB_GrafAllClick(k + 1); });
    Label_Graf_L[k] = caption;
    Label_Graf_LN[k] = name;
    Label_Graf_LV[k] = value;
    CB_GrafAll[k] = box;
    // Which controls open the line's popup.
    popupOn(caption, k + 1);
    if (k != 3) popupOn(name, k + 1);
    popupOn(value, k + 1);
    if (k < 3) popupOn(box, k + 1);
  }
  new ResizeWatcher(Panel_Graf_Control, [this] { LayOutChartLegend(); });
  common->addWidget(Panel_Graf_Control);
  layout->addWidget(Panel_Graf_One, 1);

  // y=F(x): the chart and the two axis lists under it.
  Panel_Graf_efx = new QWidget(this);
  Panel_Graf_efx->setObjectName("Panel_Graf_efx");
  auto* efx = new QVBoxLayout(Panel_Graf_efx);
  efx->setContentsMargins(0, 0, 0, 0);
  auto* chart7 = new ChartView(core.Chart(7), Panel_Graf_efx);
  chart7->setObjectName("Chart7");
  chart7->SetChartColours(colours::clBlack, colours::clWhite, colours::clWhite, colours::clWhite);
  chart7->SetSeriesStyle(0, colours::clYellow, 8);
  chart7->ValueAxis(AxisSide::Right)->setVisible(false);
  Chart[6] = chart7;
  efx->addWidget(chart7, 1);
  auto* efxControl = new QWidget(Panel_Graf_efx);
  efxControl->setObjectName("Panel_Graf_efx_Control");
  auto* efxLayout = new QHBoxLayout(efxControl);
  CB_Graf_efx_y = new QComboBox(efxControl);
  CB_Graf_efx_y->setObjectName("CB_Graf_efx_y");
  CB_Graf_efx_x = new QComboBox(efxControl);
  CB_Graf_efx_x->setObjectName("CB_Graf_efx_x");
  efxLayout->addWidget(new QLabel(Utf8("Ось X"), efxControl));
  efxLayout->addWidget(CB_Graf_efx_y, 1);
  efxLayout->addWidget(new QLabel(Utf8("Ось Y"), efxControl));
  efxLayout->addWidget(CB_Graf_efx_x, 1);
  for (QComboBox* list : {CB_Graf_efx_x, CB_Graf_efx_y}) {
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(12);
    connect(list, &QComboBox::activated, this, &ChartsPanel::CB_Graf_efx_xChange);
  }
  efx->addWidget(efxControl);
  layout->addWidget(Panel_Graf_efx, 1);
  Panel_Graf_One->hide();
  Panel_Graf_efx->hide();

  // The chooser is made with the window and shown only on a hand choice.
  selParm_ = new ParameterChoiceDialog(this);
  selParm_->onOk = [this](std::optional<int> row, int chartCount) {
    core_.ChooseLine(row, chartCount);
    timer11_->SetEnabled(false);  // a fresh 100 ms from this "OK"
    timer11_->SetEnabled(true);
  };
  timer11_ = program_.MakeViewTimer([this] { Timer11Timer(); });
  timer11_->SetInterval(100);
  timer11_->SetEnabled(false);

  program_.SetSection(PresentationCycle::Section::Charts, [this] {
    core_.Tick(hooks_.limitsOn());
    ShowCharts();
    return PresentationCycle::Outcome::Continue;
  });
  ShowCharts();
}

void ChartsPanel::ShowCharts() {
  const LiveCharts& core = core_;
  const ChartMode mode = core.Mode();
  Panel_Graf->setVisible(mode == ChartMode::Separate);
  Panel_Graf_One->setVisible(mode == ChartMode::Common);
  Panel_Graf_efx->setVisible(mode == ChartMode::XY);
  for (int k = 1; k <= SeparateChartCount; ++k) {
    const std::size_t i = static_cast<std::size_t>(k - 1);
    Panel5[i]->setVisible(k <= core.ShownSeparateCharts());
    const ChartLabels& labels = core.SeparateLabels(k);
    const QString name = QString::fromStdString(labels.name);
    bool layOut = false;
    if (LabelHead[i]->toolTip() != name) {
      LabelHead[i]->setToolTip(name);
      valueWidth_[i] = 0;  // another parameter: its own values make the room
      layOut = true;
    }
    ShowLabel(LabelVal[i], labels.value, ColourOf(labels.valueColour));
    if (ValueTextWidth(static_cast<int>(i)) > valueWidth_[i]) layOut = true;
    if (layOut) LayOutSeparateChart(static_cast<int>(i));
  }
  for (int k = 1; k <= CommonLineCount; ++k) {
    const std::size_t i = static_cast<std::size_t>(k - 1);
    const ChartLabels& labels = core.CommonLabels(k);
    ShowLabel(Label_Graf_LN[i], labels.name, ColourOf(labels.nameColour));
    Label_Graf_LN[i]->setToolTip(Label_Graf_LN[i]->text());  // a long name is cut in the strip
    ShowLabel(Label_Graf_LV[i], labels.value, ColourOf(labels.valueColour));
  }
  const QSignalBlocker blockX(CB_Graf_efx_x);
  const QSignalBlocker blockY(CB_Graf_efx_y);
  if (CB_Graf_efx_x->currentIndex() != core.XYVerticalRow()) CB_Graf_efx_x->setCurrentIndex(core.XYVerticalRow());
  if (CB_Graf_efx_y->currentIndex() != core.XYHorizontalRow()) CB_Graf_efx_y->setCurrentIndex(core.XYHorizontalRow());
}

int ChartsPanel::ValueTextWidth(int index) const {
  const QLabel* value = LabelVal[static_cast<std::size_t>(index)];
  return value->text().isEmpty() ? 0 : value->fontMetrics().horizontalAdvance(value->text()) + 8;
}

void ChartsPanel::LayOutSeparateChart(int index) {
  const std::size_t k = static_cast<std::size_t>(index);
  ChartView* view = Chart[k];
  QLabel* head = LabelHead[k];
  QLabel* value = LabelVal[k];
  // The labels span the panel less 5 pixels from its left edge. The name and the current value
  // share a band above the plot, one line high, kept free for them, so that no axis label lies
  // under them and the value hides no point of the line: the name on the left, shortened with
  // "…" when it is longer than its room, the value on the right in the widest room its texts
  // have needed since the chart took its parameter, so that the band keeps its height while the
  // value changes.
  const int width = std::max(0, view->width() - 5);
  valueWidth_[k] = std::min(std::max(valueWidth_[k], ValueTextWidth(index)), width / 2);
  const int nameWidth = std::max(0, width - valueWidth_[k]);
  const QString shownName = head->fontMetrics().elidedText(head->toolTip(), Qt::ElideRight, nameWidth);
  if (head->text() != shownName) head->setText(shownName);
  const int bandHeight = std::max(head->fontMetrics().height(), value->fontMetrics().height());
  head->setGeometry(0, 2, nameWidth, bandHeight);
  value->setGeometry(nameWidth, 2, valueWidth_[k], bandHeight);
  view->chart()->setMargins(QMargins(4, 2 + bandHeight, 4, 4));
}

void ChartsPanel::LayOutChartLegend() {
  // The widest number texts a value label shows: 15 significant digits after "-0,0000", or in
  // scientific notation.
  const QFontMetrics valueMetrics = Label_Graf_LV[0]->fontMetrics();
  const int valueWidth = std::max(valueMetrics.horizontalAdvance(QStringLiteral("-0,0000888888888888888")),
                                  valueMetrics.horizontalAdvance(QStringLiteral("-8,88888888888888E-308"))) +
                         4;
  const int boxWidth = CB_GrafAll[0]->sizeHint().width();
  int captionWidth = 0;
  for (const QLabel* caption : Label_Graf_L) captionWidth = std::max(captionWidth, caption->sizeHint().width());
  const std::array<LegendPlace, CommonLineCount> places =
      LegendLayout(Panel_Graf_Control->width(), valueWidth, boxWidth, captionWidth);
  for (std::size_t k = 0; k < places.size(); ++k) {
    const LegendPlace& place = places[k];
    Label_Graf_L[k]->setGeometry(place.captionLeft, place.top, captionWidth, LegendRowHeight);
    Label_Graf_LN[k]->setGeometry(place.nameLeft, place.top, place.nameWidth, LegendRowHeight);
    Label_Graf_LV[k]->setGeometry(place.valueLeft, place.valueTop, place.valueRight - place.valueLeft,
                                  LegendRowHeight);
    CB_GrafAll[k]->setGeometry(place.boxLeft, place.valueTop, boxWidth, LegendRowHeight);
  }
}

void ChartsPanel::FillAxisLists() {
  const SelectedEcu& selected = program_.Selection();
  const QSignalBlocker blockX(CB_Graf_efx_x);
  const QSignalBlocker blockY(CB_Graf_efx_y);
  CB_Graf_efx_x->clear();
  CB_Graf_efx_y->clear();
  const std::int32_t count = std::clamp<std::int32_t>(selected.paramCount, 0, ParamTableSize);
  for (QComboBox* list : {CB_Graf_efx_x, CB_Graf_efx_y}) {
    for (std::int32_t r = 0; r < count; ++r) list->addItem(QString::fromStdString(selected.params[r].name));
  }
  ShowCharts();
}

ChartsPanel::~ChartsPanel() {
  for (QPointer<ChartView>& view : Chart) delete view.data();
}

bool ChartsPanel::Key_GraficClick() {
  RadioButton3->setChecked(true);
  const bool anyTicked = core_.ShowCharts();
  ShowCharts();
  return anyTicked;
}

void ChartsPanel::RadioButton3Click() {
  const ChartMode mode = RadioButton5->isChecked()   ? ChartMode::XY
                         : RadioButton4->isChecked() ? ChartMode::Common
                                                     : ChartMode::Separate;
  core_.SwitchMode(mode);
  ShowCharts();
  if (mode == ChartMode::Common) LayOutChartLegend();
}

void ChartsPanel::LayoutParameterViews() {
  core_.LayoutParameterViews();
  ShowCharts();
  if (core_.Mode() == ChartMode::Common) LayOutChartLegend();
}

void ChartsPanel::ShowValuesCleared() {
  core_.ClearValues();
  ShowCharts();
}

void ChartsPanel::RelayForSelection() {
  if (program_.Shown().charts && !program_.Selection().chartChoiceActive) LayoutParameterViews();
}

void ChartsPanel::ChartLineChoiceClick(int line) {
  if (!core_.BeginHandChoice(line)) return;
  hooks_.beginHandChoice();
  ShowCharts();
  ParameterChoiceDialog& dialog = *selParm_;
  dialog.ListBox1->clear();
  dialog.ListBox1->addItems(hooks_.parameterNames());
  const int row = core_.ChartLineParam(line);
  if (row >= 0 && row < dialog.ListBox1->count()) dialog.ListBox1->setCurrentRow(row);
  dialog.show();
  dialog.raise();
}

void ChartsPanel::Timer11Timer() {
  timer11_->SetEnabled(false);
  core_.ApplyChosenLines();
  ShowCharts();
}

void ChartsPanel::CB_GrafAllClick(int line) {
  const QCheckBox* box = CB_GrafAll.at(static_cast<std::size_t>(line - 1));
  core_.SetRightAxis(line, box->isChecked());
}

void ChartsPanel::CB_Graf_efx_xChange() {
  core_.ChooseXYRows(CB_Graf_efx_x->currentIndex(), CB_Graf_efx_y->currentIndex());
}

}  // namespace kovir::diagnostics
