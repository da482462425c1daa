// The live charts of the parameter panel: the mode strip, five separate charts, the common chart
// with its legend strip, the y=F(x) chart, the hand choice of lines and its dialog. The core
// (LiveCharts) decides what is shown; this file builds the widgets and shows its state.
#include <QAction>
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
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QValueAxis>
#include <QVBoxLayout>

#include "chart_views/ui/chart_colours.h"
#include "chart_views/ui/chart_view.h"
#include "diagnostics/window/ui/panel_widgets.h"
#include "diagnostics/window/ui/tform1.h"
#include "diagnostics/window/ui/tform_selparm.h"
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
  // The watcher is a child of the widget it watches, so Qt deletes both together and callers keep
  // no pointer to it. Without the installEventFilter call no event would reach it.
  ResizeWatcher(QWidget* watched, std::function<void()> onResize)
      : QObject(watched), onResize_(std::move(onResize)) {
    watched->installEventFilter(this);
  }
  // The widget already has its new size when the resize event arrives, so onResize_ can read
  // width() and height() directly. The base class returns false, which lets the event go on to the
  // widget's own handler.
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
  // The menu is borrowed: the watched control owns this watcher, but the menu belongs to the
  // window, and one menu serves several controls of the same line.
  PopupWatcher(QWidget* watched, QMenu* menu) : QObject(watched), menu_(menu) { watched->installEventFilter(this); }
  bool eventFilter(QObject* object, QEvent* event) override {
    // A context-menu event ends here: returning true keeps the control and its parents from
    // handling the same right click again. Other events take the base class's path and pass
    // through.
    if (event->type() != QEvent::ContextMenu) return QObject::eventFilter(object, event);
    menu_->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
    return true;
  }

 private:
  QMenu* menu_;
};

const QColor clLime{0x00, 0xFF, 0x00};
const QColor clAqua{0x00, 0xFF, 0xFF};

// LabelColour::Default leaves the switch and gets white, as would a value outside the enumeration.
// There is no default label, so a compiler can warn when a new enumerator is not handled.
QColor ColourOf(LabelColour colour) {
  switch (colour) {
    case LabelColour::Yellow: return colours::clYellow;
    case LabelColour::Green: return colours::clGreen;
    case LabelColour::Red: return colours::clRed;
    case LabelColour::Default: break;
  }
  return colours::clWhite;
}

// Text and style are each compared with what the label already holds and set only on a difference.
// ShowCharts calls this for many labels on each presentation cycle, and setting a style sheet
// makes Qt restyle the widget even when the string is the same.
void ShowLabel(QLabel* label, const std::string& text, const QColor& colour) {
  const QString shown = QString::fromStdString(text);
  if (label->text() != shown) label->setText(shown);
  const QString style = QStringLiteral("color: %1; background: transparent").arg(colour.name());
  if (label->styleSheet() != style) label->setStyleSheet(style);
}

// The label is put into no layout, so it lies over its parent and has no useful place until the
// caller sets its geometry. The parent owns it.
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

struct TForm1::LiveChartsParts {
  LiveChartsParts(SelectedEcu& selected, char decimalSeparator) : core(selected, decimalSeparator) {}

  LiveCharts core;
  std::unique_ptr<Timer> timer11;
  TForm_SelParm* selParm = nullptr;
  QWidget* panelGrSet = nullptr;
  QRadioButton* radioSeparate = nullptr;  // RadioButton3
  QRadioButton* radioCommon = nullptr;    // RadioButton4
  QRadioButton* radioXY = nullptr;        // RadioButton5
  QWidget* panelGraf = nullptr;
  QWidget* panelGrafOne = nullptr;
  QWidget* panelGrafEfx = nullptr;
  QWidget* panelGrafControl = nullptr;
  std::array<QWidget*, SeparateChartCount> separatePanels{};  // Panel51 .. Panel55
  std::array<QLabel*, SeparateChartCount> labelHead{};
  std::array<QLabel*, SeparateChartCount> labelVal{};
  std::array<QLabel*, CommonLineCount> legendCaption{};  // Label_Graf_L1 ..
  std::array<QLabel*, CommonLineCount> legendName{};     // Label_Graf_L1N ..
  std::array<QLabel*, CommonLineCount> legendValue{};    // Label_Graf_L1V ..
  std::array<QCheckBox*, CommonLineCount> rightAxis{};   // CB_GrafAll_1 ..
  QComboBox* efxX = nullptr;  // CB_Graf_efx_x: the vertical axis
  QComboBox* efxY = nullptr;  // CB_Graf_efx_y: the horizontal axis
  // Chart1 .. Chart7; deleted before the models they show.
  std::array<QPointer<ChartView>, 7> views;
};

void TForm1::LiveChartsPartsDeleter::operator()(LiveChartsParts* parts) const {
  // The views are also children of the chart panels, so Qt may have deleted them already. A
  // QPointer is null in that case and the delete does nothing. A view that still exists must go
  // here, because deleting the parts destroys the core and its chart models.
  for (QPointer<ChartView>& view : parts->views) delete view.data();
  delete parts;
}

// Valid only after BuildChartsView has run, since that is where charts_ is filled.
const LiveCharts& TForm1::Charts() const { return charts_->core; }

// Builds the widgets for all three modes at once; later mode changes only show and hide them.
// Panel34, Panel32, the menu bar, timers_ and program_ must exist before the call, as it attaches
// to each of them.
void TForm1::BuildChartsView() {
  // Comes first because the views below take their models from the core, and the handlers
  // connected below reach everything through charts_.
  charts_.reset(new LiveChartsParts(selected_, NumberTextSeparator));
  LiveChartsParts& parts = *charts_;
  LiveCharts& core = parts.core;

  auto* layout = new QVBoxLayout(Panel34);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  // The mode strip.
  parts.panelGrSet = new QWidget(Panel34);
  parts.panelGrSet->setObjectName("Panel_GR_SET");
  auto* strip = new QHBoxLayout(parts.panelGrSet);
  parts.radioSeparate = new QRadioButton(Utf8("Отдельные графики"), parts.panelGrSet);
  parts.radioSeparate->setObjectName("RadioButton3");
  // Checked before the connections are made, so this first change does not run RadioButton3Click
  // while the chart panels are still null. The three buttons share one parent, which makes them
  // exclude each other.
  parts.radioSeparate->setChecked(true);
  parts.radioCommon = new QRadioButton(Utf8("Общий график"), parts.panelGrSet);
  parts.radioCommon->setObjectName("RadioButton4");
  parts.radioXY = new QRadioButton(Utf8("y=F(x)"), parts.panelGrSet);
  parts.radioXY->setObjectName("RadioButton5");
  for (QRadioButton* radio : {parts.radioSeparate, parts.radioCommon, parts.radioXY}) {
    strip->addWidget(radio);
    // A button that becomes checked switches the mode, by a click or by "ГРАФИК"; a click on
    // the checked button changes nothing.
    connect(radio, &QRadioButton::toggled, this, [this](bool checked) {
      if (checked) RadioButton3Click();
    });
  }
  strip->addStretch(1);
  layout->addWidget(parts.panelGrSet);

  // Hand choice: one popup per line.
  std::array<QMenu*, CommonLineCount> menus{};
  static constexpr std::array<const char*, CommonLineCount> ItemNames = {"N21", "N22", "N23", "N24", "N25", "MenuItem1"};
  for (int k = 0; k < CommonLineCount; ++k) {
    menus[k] = new QMenu(this);
    menus[k]->setObjectName(QStringLiteral("PMenu_GR_%1").arg(k + 1));
    QAction* item = menus[k]->addAction(Utf8("Выбор параметра"));
    item->setObjectName(ItemNames[static_cast<std::size_t>(k)]);
    // k is captured by value, so each menu keeps its own line: the first menu passes 1, the last
    // CommonLineCount.
    connect(item, &QAction::triggered, this, [this, k] { ChartLineChoiceClick(k + 1); });
  }
  const auto popupOn = [&menus](QWidget* control, int line) {
    QMenu* menu = menus[static_cast<std::size_t>(line - 1)];
    new PopupWatcher(control, menu);
    // Mouse input on a chart view arrives at its viewport, a separate child widget, so the
    // viewport needs a watcher of its own beside the one on the view.
    if (auto* view = qobject_cast<ChartView*>(control)) new PopupWatcher(view->viewport(), menu);
  };

  // Separate charts: black, a light green line, the name and value drawn over the chart, a time
  // axis without labels.
  parts.panelGraf = new QWidget(Panel34);
  parts.panelGraf->setObjectName("Panel_Graf");
  auto* separate = new QVBoxLayout(parts.panelGraf);
  separate->setContentsMargins(0, 0, 0, 0);
  separate->setSpacing(2);
  for (int k = 0; k < SeparateChartCount; ++k) {
    auto* panel = new QWidget(parts.panelGraf);
    panel->setObjectName(QStringLiteral("Panel5%1").arg(k + 1));
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    // The view draws the core's model and keeps no data of its own, so the core must outlive it.
    // Charts 1 to SeparateChartCount are the separate ones; 6 is the common chart and 7 the y=F(x)
    // chart.
    auto* view = new ChartView(core.Chart(k + 1), panel);
    view->setObjectName(QStringLiteral("Chart%1").arg(k + 1));
    view->SetChartColours(colours::clBlack, colours::clWhite, colours::clGray, colours::clWhite);
    view->SetSeriesStyle(0, clLime, 2);
    view->ValueAxis(AxisSide::Bottom)->setLabelsVisible(false);
    // A low chart has room for three labelled values on its left axis.
    view->ValueAxis(AxisSide::Left)->setTickCount(3);
    view->ValueAxis(AxisSide::Right)->setVisible(false);
    panelLayout->addWidget(view);
    // The temporary byte array lives until the call returns, and setObjectName copies the name, so
    // no pointer to it is left behind.
    QLabel* head = OverlayLabel(QStringLiteral("LabelHead%1").arg(k + 1).toUtf8().constData(), 24, view);
    head->setWordWrap(true);
    head->setStyleSheet(QStringLiteral("color: %1; background: transparent").arg(colours::clGray.name()));
    QLabel* value = OverlayLabel(QStringLiteral("LabelVal%1").arg(k + 1).toUtf8().constData(), 32, view);
    value->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ShowLabel(value, "", colours::clWhite);
    // The labels span the panel less 5 pixels from its left edge, the value centred under the name.
    new ResizeWatcher(view, [view, head, value] {
      // The max keeps the width from going negative while the view is very narrow. A view 400
      // pixels wide gives labels of 395.
      const int width = std::max(0, view->width() - 5);
      head->setGeometry(0, 2, width, 58);
      // The value sits at 60, just below the name, if the view is tall enough, and otherwise moves
      // up over the name to stay inside. A height of 120 gives min(60, 80) = 60, a height of 70
      // gives 30, and a height of 30 gives 0.
      value->setGeometry(0, std::min(60, std::max(0, view->height() - 40)), width, 40);
    });
    parts.separatePanels[k] = panel;
    parts.labelHead[k] = head;
    parts.labelVal[k] = value;
    parts.views[k] = view;
    // Equal stretch makes the visible panels share the height evenly; with two charts shown each
    // gets about half, as hidden panels take no room.
    separate->addWidget(panel, 1);
    // Chart 1 opens its popup from the name label alone, the other charts from the whole view. The
    // casts give both branches of the conditional the same type.
    popupOn(k == 0 ? static_cast<QWidget*>(head) : static_cast<QWidget*>(view), k + 1);
  }
  layout->addWidget(parts.panelGraf, 1);

  // The common chart and its legend strip.
  parts.panelGrafOne = new QWidget(Panel34);
  parts.panelGrafOne->setObjectName("Panel_Graf_One");
  auto* common = new QVBoxLayout(parts.panelGrafOne);
  common->setContentsMargins(0, 0, 0, 0);
  common->setSpacing(0);
  auto* chart6 = new ChartView(core.Chart(6), parts.panelGrafOne);
  chart6->setObjectName("Chart6");
  chart6->SetChartColours(colours::clBlack, colours::clWhite, colours::clWhite, colours::clWhite);
  // Index k is line k + 1. The same array colours the series in the chart and the caption
  // background in the legend, which is how the user matches the two.
  const std::array<QColor, CommonLineCount> lineColours = {colours::clRed, colours::clGreen, colours::clYellow,
                                                           colours::clBlue, clAqua, colours::clGray};
  for (int k = 0; k < CommonLineCount; ++k) chart6->SetSeriesStyle(static_cast<std::size_t>(k), lineColours[k], 4);
  parts.views[5] = chart6;
  common->addWidget(chart6, 1);
  parts.panelGrafControl = new QWidget(parts.panelGrafOne);
  parts.panelGrafControl->setObjectName("Panel_Graf_Control");
  parts.panelGrafControl->setFixedHeight(84);
  parts.panelGrafControl->setAutoFillBackground(true);
  // The #name selector limits the black background to the strip itself; a bare rule would be
  // inherited by the labels and check boxes inside it. It matches through the object name set
  // above.
  parts.panelGrafControl->setStyleSheet(QStringLiteral("#Panel_Graf_Control { background: black }"));
  QFont legendFont = parts.panelGrafControl->font();
  legendFont.setPixelSize(11);
  parts.panelGrafControl->setFont(legendFont);
  for (int k = 0; k < CommonLineCount; ++k) {
    auto* caption = new QLabel(Utf8("Линия %1:").arg(k + 1), parts.panelGrafControl);
    caption->setObjectName(QStringLiteral("Label_Graf_L%1").arg(k + 1));
    const QColor text = k == 2 || k == 4 ? colours::clBlack : colours::clWhite;
    caption->setStyleSheet(QStringLiteral("color: %1; background: %2").arg(text.name(), lineColours[k].name()));
    auto* name = new QLabel(parts.panelGrafControl);
    name->setObjectName(QStringLiteral("Label_Graf_L%1N").arg(k + 1));
    auto* value = new QLabel(parts.panelGrafControl);
    value->setObjectName(QStringLiteral("Label_Graf_L%1V").arg(k + 1));
    auto* box = new QCheckBox(Utf8("Правая ось"), parts.panelGrafControl);
    box->setObjectName(QStringLiteral("CB_GrafAll_%1").arg(k + 1));
    box->setStyleSheet(QStringLiteral("color: white"));
    ShowLabel(name, "", colours::clWhite);
    ShowLabel(value, "", colours::clWhite);
    connect(box, &QCheckBox::toggled, this, [this, k] { CB_GrafAllClick(k + 1); });
    parts.legendCaption[k] = caption;
    parts.legendName[k] = name;
    parts.legendValue[k] = value;
    parts.rightAxis[k] = box;
    // Which controls open the line's popup.
    popupOn(caption, k + 1);
    if (k != 3) popupOn(name, k + 1);
    popupOn(value, k + 1);
    if (k < 3) popupOn(box, k + 1);
  }
  // Installed after the loop because LayOutChartLegend uses all the legend arrays; an earlier
  // resize event would find null pointers.
  new ResizeWatcher(parts.panelGrafControl, [this] { LayOutChartLegend(); });
  common->addWidget(parts.panelGrafControl);
  layout->addWidget(parts.panelGrafOne, 1);

  // y=F(x): the chart and the two axis lists under it.
  parts.panelGrafEfx = new QWidget(Panel34);
  parts.panelGrafEfx->setObjectName("Panel_Graf_efx");
  auto* efx = new QVBoxLayout(parts.panelGrafEfx);
  efx->setContentsMargins(0, 0, 0, 0);
  auto* chart7 = new ChartView(core.Chart(7), parts.panelGrafEfx);
  chart7->setObjectName("Chart7");
  chart7->SetChartColours(colours::clBlack, colours::clWhite, colours::clWhite, colours::clWhite);
  chart7->SetSeriesStyle(0, colours::clYellow, 8);
  chart7->ValueAxis(AxisSide::Right)->setVisible(false);
  parts.views[6] = chart7;
  efx->addWidget(chart7, 1);
  auto* efxControl = new QWidget(parts.panelGrafEfx);
  efxControl->setObjectName("Panel_Graf_efx_Control");
  auto* efxLayout = new QHBoxLayout(efxControl);
  parts.efxY = new QComboBox(efxControl);
  parts.efxY->setObjectName("CB_Graf_efx_y");
  parts.efxX = new QComboBox(efxControl);
  parts.efxX->setObjectName("CB_Graf_efx_x");
  // The names are crossed: the list captioned "Ось X" is efxY, which holds the horizontal row, and
  // "Ось Y" is efxX, which holds the vertical one. Keep this in mind when passing their indexes
  // on.
  efxLayout->addWidget(new QLabel(Utf8("Ось X"), efxControl));
  efxLayout->addWidget(parts.efxY, 1);
  efxLayout->addWidget(new QLabel(Utf8("Ось Y"), efxControl));
  efxLayout->addWidget(parts.efxX, 1);
  for (QComboBox* list : {parts.efxX, parts.efxY}) {
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(12);
    // activated is sent for a choice by the user and not for setCurrentIndex, so filling the lists
    // or moving them from code does not call the handler. Both lists share one handler, which
    // reads both.
    connect(list, &QComboBox::activated, this, &TForm1::CB_Graf_efx_xChange);
  }
  efx->addWidget(efxControl);
  layout->addWidget(parts.panelGrafEfx, 1);
  parts.panelGrafOne->hide();
  parts.panelGrafEfx->hide();

  // The chooser is made with the window and shown only on a hand choice.
  parts.selParm = new TForm_SelParm(this);
  // The chosen row goes to the core at once, an empty one included. The rest of the work waits for
  // Timer11Timer, and switching the timer off and on restarts its period if it was already
  // running.
  parts.selParm->onOk = [this](std::optional<int> row, int chartCount) {
    charts_->core.ChooseLine(row, chartCount);
    charts_->timer11->SetEnabled(false);  // a fresh 100 ms from this "OK"
    charts_->timer11->SetEnabled(true);
  };
  // Created switched off; the chooser's "OK" starts it and Timer11Timer stops it again, so it acts
  // as a one-shot timer.
  parts.timer11 = timers_->CreateTimer([this] { Timer11Timer(); });
  parts.timer11->SetInterval(100);
  parts.timer11->SetEnabled(false);

  connect(Panel32->Key_Grafic, &QPushButton::clicked, this, &TForm1::Key_GraficClick);
  // "График" (Ctrl+G) under "Список" in the "Диагностика" menu.
  for (QAction* menuAction : menuBar()->actions()) {
    QMenu* menu = menuAction->menu();
    if (menu == nullptr || menuAction->text() != Utf8("Диагностика")) continue;
    auto* grafic = new QAction(Utf8("График"), menu);
    grafic->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    connect(grafic, &QAction::triggered, this, &TForm1::Key_GraficClick);
    const QList<QAction*> items = menu->actions();
    // Stays null when "Список" is missing or is the last item, and insertAction then appends at
    // the end. With the items A, "Список", B the loop stops short of B, finds "Список" at i = 1
    // and sets before to B, so the new action lands between them.
    QAction* before = nullptr;
    for (qsizetype i = 0; i + 1 < items.size(); ++i) {
      if (items[i]->text() == Utf8("Список")) before = items[i + 1];
    }
    menu->insertAction(before, grafic);
  }

  // On each run of the section the core advances first and the widgets are then brought in line
  // with it. limitsOn_ is read through this at that moment, so a change takes effect at the next
  // run.
  program_->SetSection(PresentationCycle::Section::Charts, [this] {
    charts_->core.Tick(limitsOn_);
    ShowCharts();
    return PresentationCycle::Outcome::Continue;
  });
  ShowCharts();
}

// Copies the core's state to the widgets and changes nothing in the core, so it can be called
// after any core call, and repeated calls do no harm. Handlers that change the mode or the labels
// rely on it to make the change visible.
void TForm1::ShowCharts() {
  LiveChartsParts& parts = *charts_;
  const LiveCharts& core = parts.core;
  const ChartMode mode = core.Mode();
  parts.panelGraf->setVisible(mode == ChartMode::Separate);
  parts.panelGrafOne->setVisible(mode == ChartMode::Common);
  parts.panelGrafEfx->setVisible(mode == ChartMode::XY);
  for (int k = 1; k <= SeparateChartCount; ++k) {
    const std::size_t i = static_cast<std::size_t>(k - 1);
    // The first panels are shown and the rest hidden: with 3 shown charts, panels 1 to 3 stay and
    // the later ones disappear.
    parts.separatePanels[i]->setVisible(k <= core.ShownSeparateCharts());
    const ChartLabels& labels = core.SeparateLabels(k);
    const QString name = QString::fromStdString(labels.name);
    // ShowLabel is not used here because it would replace the grey style that BuildChartsView gave
    // the name labels.
    if (parts.labelHead[i]->text() != name) parts.labelHead[i]->setText(name);
    ShowLabel(parts.labelVal[i], labels.value, ColourOf(labels.valueColour));
  }
  for (int k = 1; k <= CommonLineCount; ++k) {
    const std::size_t i = static_cast<std::size_t>(k - 1);
    const ChartLabels& labels = core.CommonLabels(k);
    ShowLabel(parts.legendName[i], labels.name, ColourOf(labels.nameColour));
    parts.legendName[i]->setToolTip(parts.legendName[i]->text());  // a long name is cut in the strip
    ShowLabel(parts.legendValue[i], labels.value, ColourOf(labels.valueColour));
  }
  // The core's rows win over whatever the lists show. Blocking the signals keeps this correction
  // from being announced as a change of the lists.
  const QSignalBlocker blockX(parts.efxX);
  const QSignalBlocker blockY(parts.efxY);
  if (parts.efxX->currentIndex() != core.XYVerticalRow()) parts.efxX->setCurrentIndex(core.XYVerticalRow());
  if (parts.efxY->currentIndex() != core.XYHorizontalRow()) parts.efxY->setCurrentIndex(core.XYHorizontalRow());
}

// Places the legend by hand, as the strip has no layout. It runs when the strip is resized and
// again when the common chart comes into view, because showing a strip whose size has not changed
// brings no resize event.
void TForm1::LayOutChartLegend() {
  LiveChartsParts& parts = *charts_;
  // The longest number text a value label shows.
  const int valueWidth =
      parts.legendValue[0]->fontMetrics().horizontalAdvance(QStringLiteral("-0,00000000000000")) + 4;
  // All boxes carry the same text, so the first one's width serves for every line. The value width
  // is likewise measured once, in the strip's font.
  const int boxWidth = parts.rightAxis[0]->sizeHint().width();
  const std::array<LegendPlace, CommonLineCount> places =
      LegendLayout(parts.panelGrafControl->width(), valueWidth, boxWidth);
  for (std::size_t k = 0; k < places.size(); ++k) {
    const LegendPlace& place = places[k];
    const int captionWidth = parts.legendCaption[k]->sizeHint().width();
    parts.legendCaption[k]->setGeometry(place.captionLeft, place.top, captionWidth, 20);
    parts.legendName[k]->setGeometry(place.nameLeft, place.top, place.nameWidth, 20);
    parts.legendValue[k]->setGeometry(place.valueLeft, place.top, place.valueRight - place.valueLeft, 20);
    parts.rightAxis[k]->setGeometry(place.boxLeft, place.top, boxWidth, 20);
  }
}

// Refills both axis lists from the selected ECU's parameters. Both get the same rows in table
// order, so an index in either list is also a row of selected_.params.
void TForm1::FillChartAxisLists() {
  LiveChartsParts& parts = *charts_;
  const QSignalBlocker blockX(parts.efxX);
  const QSignalBlocker blockY(parts.efxY);
  parts.efxX->clear();
  parts.efxY->clear();
  // Keeps the loop inside the parameter table: a negative count gives empty lists, and one above
  // ParamTableSize is cut to it.
  const std::int32_t count = std::clamp<std::int32_t>(selected_.paramCount, 0, ParamTableSize);
  for (QComboBox* list : {parts.efxX, parts.efxY}) {
    for (std::int32_t r = 0; r < count; ++r) list->addItem(QString::fromStdString(selected_.params[r].name));
  }
  // Clearing and refilling loses the lists' current items, and this call sets them back to the
  // rows held by the core.
  ShowCharts();
}

void TForm1::Key_GraficClick() {
  LiveChartsParts& parts = *charts_;
  // If another mode was active, this runs RadioButton3Click at once, so the core is already in
  // separate mode when its own Key_GraficClick follows. If the button was already checked, no
  // signal is sent.
  parts.radioSeparate->setChecked(true);
  const bool anyTicked = parts.core.Key_GraficClick();
  HideMenuPanels();
  Panel3->show();
  HideAll({Panel35, Panel36, Panel37});
  Panel34->show();
  Panel33->hide();
  Panel38->hide();
  // With nothing ticked there is nothing to chart, so the panels are swapped back and Panel33 is
  // shown in place of Panel34.
  if (!anyTicked) {
    Panel34->hide();
    Panel33->show();
  }
  ShowCharts();
}

// Serves all three mode buttons and reads their state instead of asking which one was pressed. If
// neither y=F(x) nor the common chart is checked, the mode is separate.
void TForm1::RadioButton3Click() {
  LiveChartsParts& parts = *charts_;
  const ChartMode mode = parts.radioXY->isChecked()      ? ChartMode::XY
                         : parts.radioCommon->isChecked() ? ChartMode::Common
                                                          : ChartMode::Separate;
  parts.core.RadioButton3Click(mode);
  ShowCharts();
  // Must follow ShowCharts, which makes the common panel visible.
  if (mode == ChartMode::Common) LayOutChartLegend();
}

void TForm1::LayoutParameterViews() {
  charts_->core.LayoutParameterViews();
  ShowCharts();
  if (charts_->core.Mode() == ChartMode::Common) LayOutChartLegend();
}

void TForm1::RelayChartsForSelection() {
  // isHidden() looks at the panel's own flag, so the charts are laid out again even while a parent
  // panel is out of sight. While a hand choice is active the layout is left alone.
  if (!Panel34->isHidden() && !selected_.chartChoiceActive) LayoutParameterViews();
}

void TForm1::ChartLineChoiceClick(int line) {
  LiveChartsParts& parts = *charts_;
  // The core may refuse the choice; nothing has been changed by then, so the handler can simply
  // return.
  if (!parts.core.BeginHandChoice(line)) return;
  Panel33->hide();
  Panel_MainMenu->hide();
  ShowCharts();
  TForm_SelParm& dialog = *parts.selParm;
  // The list is rebuilt on each opening from CheckListBox1, in the same order, so that row numbers
  // in the dialog match those of the parameter list.
  dialog.ListBox1->clear();
  for (int i = 0; i < Panel32->CheckListBox1->count(); ++i)
    dialog.ListBox1->addItem(Panel32->CheckListBox1->item(i)->text());
  const int row = parts.core.ChartLineParam(line);
  // The line's present parameter is preselected; a row outside the list, such as a negative one,
  // selects nothing here. show() returns at once, and the result arrives later through onOk.
  if (row >= 0 && row < dialog.ListBox1->count()) dialog.ListBox1->setCurrentRow(row);
  dialog.show();
  dialog.raise();
}

void TForm1::Timer11Timer() {
  // Stopped before the work is done, so one "OK" leads to one call of the core's handler.
  charts_->timer11->SetEnabled(false);
  charts_->core.Timer11Timer();
  ShowCharts();
}

void TForm1::CB_GrafAllClick(int line) {
  // Lines count from 1 and the array from 0. at() throws on a line outside 1 to CommonLineCount
  // instead of reading past the array.
  const QCheckBox* box = charts_->rightAxis.at(static_cast<std::size_t>(line - 1));
  charts_->core.SetRightAxis(line, box->isChecked());
}

void TForm1::CB_Graf_efx_xChange() {
  // Both rows are passed whichever list changed, the vertical one first. An empty list gives -1.
  charts_->core.CB_Graf_efx_xChange(charts_->efxX->currentIndex(), charts_->efxY->currentIndex());
}

}  // namespace kovir::diagnostics
