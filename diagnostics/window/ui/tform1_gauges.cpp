// The big-value view and the gauge view of the parameter panel, and the keys and menu items of
// those two views and the measurements: their widgets and what the presentation cycle does with
// them. What they show is decided in the core (big_values, gauge_settings, gauge_layout).
#include <algorithm>
#include <functional>

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "diagnostics/window/big_values.h"
#include "diagnostics/window/gauge_layout.h"
#include "diagnostics/window/gauge_settings.h"
#include "diagnostics/window/ui/dial_gauge.h"
#include "diagnostics/window/ui/panel_widgets.h"
#include "diagnostics/window/ui/tform1.h"
#include "platform/number_format.h"

namespace kovir::diagnostics {

namespace {

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

constexpr int BigValueNamePixels = 24;
constexpr int BigValuePixels = 192;
const QColor LimitGreen(0, 128, 0);

// Green and red come from here for labels and gauges alike; Default leaves the switch and ends as
// black.
QColor LabelColour(FontColour colour) {
  switch (colour) {
    case FontColour::Green:
      return LimitGreen;
    case FontColour::Red:
      return Qt::red;
    case FontColour::Default:
      break;
  }
  return Qt::black;
}

// Default goes to the dial's own colour instead of the labels' black, so only green and red are
// shared between the two views.
QColor GaugeColour(FontColour colour) {
  return colour == FontColour::Default ? DialGauge::DefaultFontColour() : LabelColour(colour);
}

// The presentation cycle calls this for every refreshed place, so a colour already in force
// returns early and causes no palette change or repaint.
void SetFontColour(QLabel* label, const QColor& colour) {
  QPalette palette = label->palette();
  if (palette.color(QPalette::WindowText) == colour) return;
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
}

// A big value in 192-pixel type; a text too wide or too tall for its quarter is drawn smaller
// rather than cut off, so a long number stays readable whole.
class BigValueLabel : public QLabel {
 public:
  explicit BigValueLabel(QWidget* parent) : QLabel(parent) {
    QFont face(QStringLiteral("Times New Roman"));
    face.setStyleHint(QFont::Serif);
    face.setBold(true);
    face.setPixelSize(BigValuePixels);
    setFont(face);
    setAlignment(Qt::AlignCenter);
    // The type is far larger than a quarter may be: the label takes the room it is given.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  }

  // The type size depends on the text, so a new text has to come through here: a bare setText
  // would keep the size fitted to the previous one. An unchanged text returns early, which spares
  // the cycle the measuring.
  void ShowValue(const QString& text) {
    if (text == this->text()) return;
    setText(text);
    Fit();
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    Fit();
  }

 private:
  // Measures the text at the full 192 pixels each time, not at the current size, so a value that
  // was shrunk grows again when its text gets shorter or its place larger. Both measures are held
  // at 1 or more, so an empty text does not divide by zero.
  void Fit() {
    QFont face = font();
    face.setPixelSize(BigValuePixels);
    const QFontMetricsF metrics(face);
    const double width = std::max(1.0, metrics.horizontalAdvance(text()));
    const double height = std::max(1.0, metrics.height());
    // The smallest factor wins, and 1.0 caps it so that nothing is drawn above 192 pixels. A text
    // 800 pixels wide in a label 404 wide gives (404 - 4) / 800 = 0.5, hence 96-pixel type if the
    // height allows it.
    const double scale = std::min({1.0, (contentsRect().width() - 4) / width,
                                   contentsRect().height() / height});
    // A label narrower than 4 pixels makes the scale negative; the floor of 8 keeps the size
    // valid, since Qt accepts only pixel sizes above zero.
    face.setPixelSize(std::max(8, static_cast<int>(BigValuePixels * scale)));
    if (face != font()) setFont(face);
  }
};

// Lays the gauges out again whenever the gauge panel changes size.
class ResizeWatcher : public QObject {
 public:
  // The watcher is a child of the widget it watches and is deleted with it, so what the callback
  // captures must stay valid as long as that widget.
  ResizeWatcher(QWidget* watched, std::function<void()> onResize)
      : QObject(watched), onResize_(std::move(onResize)) {
    watched->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The filter runs before the widget handles the event, but the widget already has its new size
    // by then, so the callback can read it. The event is passed on, not consumed.
    if (event->type() == QEvent::Resize) onResize_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> onResize_;
};

}  // namespace

// Fills Panel37Places, Label37_N, Label37_V and Ab270Meter, which the other methods of these views
// use without a null check; it must therefore run before any of them, and after Panel35 and
// Panel37 exist.
void TForm1::BuildGaugeViews() {
  // Big values: two halves of two places each, equal stretches; a place that is not used is
  // hidden but keeps its quarter, so one value fills the top-left quarter only.
  auto* halves = new QVBoxLayout(Panel37);
  halves->setContentsMargins(0, 0, 0, 0);
  halves->setSpacing(0);
  Panel370 = NamedPanel("Panel370", Panel37);
  Panel371 = NamedPanel("Panel371", Panel37);
  static constexpr std::array<const char*, 4> PlaceNames = {"Panel3701", "Panel3702",
                                                            "Panel3711", "Panel3712"};
  static constexpr std::array<char, 4> Letters = {'A', 'B', 'C', 'D'};
  for (QWidget* half : {Panel370, Panel371}) {
    auto* places = new QHBoxLayout(half);
    places->setContentsMargins(0, 0, 0, 0);
    places->setSpacing(0);
    halves->addWidget(half, 1);
    // The upper half takes places 0 and 1, the lower half 2 and 3; k = 2 gives Panel3711 with
    // Label37C_N and Label37C_V.
    const std::size_t first = half == Panel370 ? 0 : 2;
    for (std::size_t k = first; k < first + 2; ++k) {
      QWidget* place = NamedPanel(PlaceNames[k], half);
      QSizePolicy policy = place->sizePolicy();
      policy.setRetainSizeWhenHidden(true);
      // With the size hints ignored, the equal stretches alone divide the room, and a long name
      // cannot widen its quarter at its neighbour's cost.
      policy.setHorizontalPolicy(QSizePolicy::Ignored);
      policy.setVerticalPolicy(QSizePolicy::Ignored);
      place->setSizePolicy(policy);
      auto* column = new QVBoxLayout(place);
      auto* name = new QLabel(place);
      name->setObjectName(QString("Label37%1_N").arg(Letters[k]));
      name->setAlignment(Qt::AlignCenter);
      name->setWordWrap(true);
      QFont nameFont = name->font();
      nameFont.setBold(true);
      nameFont.setPixelSize(BigValueNamePixels);
      name->setFont(nameFont);
      auto* value = new BigValueLabel(place);
      value->setObjectName(QString("Label37%1_V").arg(Letters[k]));
      column->addWidget(name);
      column->addWidget(value, 1);
      places->addWidget(place, 1);
      Panel37Places[k] = place;
      Label37_N[k] = name;
      // Each entry is a BigValueLabel; the static_casts in FillBigValues and BigValueSection
      // depend on that.
      Label37_V[k] = value;
    }
  }

  // Gauges: placed by the gauge layout, not by a Qt layout, so that a narrow panel can move
  // gauges 10-12 out of sight.
  for (std::size_t k = 0; k < Ab270Meter.size(); ++k) {
    auto* gauge = new DialGauge(Panel35);
    gauge->setObjectName(QString("Ab270Meter%1").arg(k + 1));
    // LayOutGaugePanel hands the present geometry to the layout, so each gauge needs a sensible
    // one from the start.
    gauge->setGeometry(0, 0, GaugeMaxWidth, GaugeMaxHeight);
    gauge->SetDecimalSeparator(NumberTextSeparator);
    Ab270Meter[k] = gauge;
  }
  // Installed after the loop because the callback reads every entry of Ab270Meter. Panel35 owns
  // the watcher, so no pointer is kept.
  new ResizeWatcher(Panel35, [this] { LayOutGaugePanel(); });
}

// Key_Izmer is only connected here, so it must have been created before this call.
void TForm1::AddGaugeViewKeys(QGridLayout* keys) {
  Key_Value = new QPushButton(Utf8("ЗНАЧЕНИЯ"), Panel32);
  Key_Value->setObjectName("Key_Value");
  Key_Monitor = new QPushButton(Utf8("МОНИТОР"), Panel32);
  Key_Monitor->setObjectName("Key_Monitor");
  keys->addWidget(Key_Value, 1, 0);
  keys->addWidget(Key_Monitor, 0, 1);
  connect(Key_Value, &QPushButton::clicked, this, &TForm1::Key_ValueClick);
  connect(Key_Monitor, &QPushButton::clicked, this, &TForm1::Key_MonitorClick);
  connect(Key_Izmer, &QPushButton::clicked, this, &TForm1::Key_IzmerClick);
}

// The items lead to the same slots as the keys, so a view opens in the same way by key, menu or
// shortcut.
void TForm1::AddGaugeMenuItems(QMenu* diagnosticsMenu) {
  N_Value = diagnosticsMenu->addAction(Utf8("Значения"));
  N_Value->setObjectName("N_Value");
  N_Value->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
  connect(N_Value, &QAction::triggered, this, &TForm1::Key_ValueClick);
  N_Monitor = diagnosticsMenu->addAction(Utf8("Монитор"));
  N_Monitor->setObjectName("N_Monitor");
  N_Monitor->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
  connect(N_Monitor, &QAction::triggered, this, &TForm1::Key_MonitorClick);
}

// The handlers capture this window, so the cycle must not run them once the window is gone.
void TForm1::SetGaugeSections() {
  program_->SetSection(PresentationCycle::Section::BigValues,
                       [this] { return BigValueSection(); });
  program_->SetSection(PresentationCycle::Section::Gauges, [this] { return GaugeSection(); });
}

void TForm1::Key_ValueClick() {
  HideMenuPanels();
  Panel3->show();
  Panel37->show();
  HideAll({Panel36, Panel35, Panel34, Panel38, Panel33});
  // Must come last: if the values cannot be shown as big ones, it hides Panel37 and shows Panel33,
  // which the HideAll above would otherwise undo.
  FillBigValues();
}

void TForm1::FillBigValues() {
  // An earlier fill may have hidden places, so all four are shown before the unused ones are
  // hidden again.
  for (QWidget* place : Panel37Places) place->show();
  // The qualification is needed: inside the class the plain name finds this method, not the core
  // function.
  const BigValueFill fill =
      kovir::FillBigValues(selected_.params, selected_.paramCount, NumberTextSeparator);
  if (fill.switchToList) {
    Panel37->hide();
    Panel33->show();
    Panel_MainMenu->hide();
    return;
  }
  for (std::size_t k = 0; k < Panel37Places.size(); ++k) {
    // With three values, k = 3 is hidden and the bottom-right quarter stays blank. The names are
    // set only in this method; the cycle later changes values and colours.
    if (k >= fill.places.size()) {
      Panel37Places[k]->hide();
      continue;
    }
    Label37_N[k]->setText(Text(fill.places[k].name));
    static_cast<BigValueLabel*>(Label37_V[k])->ShowValue(Text(fill.places[k].value));
  }
}

void TForm1::Key_MonitorClick() {
  HideMenuPanels();
  HideAll({Panel37, Panel36, Panel35, Panel38});
  Panel3->show();
  // On false, SetUpGauges has already put the list in Panel33, and going on would hide it again.
  if (!SetUpGauges()) return;
  Panel35->show();
  HideAll({Panel33, Panel34, Panel36, Panel37});
  // Showing a panel whose size has not changed need not bring a resize event, so the watcher alone
  // would not be enough here.
  LayOutGaugePanel();
}

// Gives each gauge its caption, scale, limits and values from the selected parameters and hides
// those left over. Returns false after switching to the list, so that a caller does not open the
// gauge panel on top of it.
bool TForm1::SetUpGauges() {
  for (DialGauge* gauge : Ab270Meter) gauge->show();
  const GaugeSetUp setUp = kovir::SetUpGauges(selected_.params, selected_.paramCount);
  if (setUp.switchToList) {
    Panel35->hide();
    Panel33->show();
    Panel_MainMenu->hide();
    return false;
  }
  for (std::size_t k = 0; k < Ab270Meter.size(); ++k) {
    DialGauge* gauge = Ab270Meter[k];
    if (k >= setUp.gauges.size()) {
      gauge->hide();
      continue;
    }
    const GaugeSettings& settings = setUp.gauges[k];
    gauge->SetCaption(Text(settings.caption));
    gauge->SetUnit(Text(settings.unit));
    gauge->SetScale(settings.scaleMin, settings.scaleMax);
    gauge->SetLimits(settings.lowerLimit, settings.upperLimit);
    gauge->SetValue(settings.value);
    gauge->SetRemembered(settings.rememberedMax, settings.rememberedMin);
  }
  return true;
}

void TForm1::LayOutGaugePanel() {
  std::array<GaugePlace, GaugeCount> current{};
  for (std::size_t k = 0; k < GaugeCount; ++k) {
    const QRect geometry = Ab270Meter[k]->geometry();
    current[k] = {geometry.left(), geometry.top(), geometry.width(), geometry.height()};
  }
  const QRect client = Panel35->contentsRect();
  const auto places = LayOutGauges(client.width(), client.height(), current);
  for (std::size_t k = 0; k < GaugeCount; ++k) {
    const GaugePlace& place = places[k];
    // The layout counts from the corner of the panel's contents; inside a frame 2 pixels wide, a
    // place at left 10 lands at x = 12.
    Ab270Meter[k]->setGeometry(client.left() + place.left, client.top() + place.top, place.width,
                               place.height);
  }
}

// isHidden tells whether the panel itself was hidden, not whether it is on screen, so an open view
// is refreshed even while its window is not visible. The result of SetUpGauges can be dropped, as
// it has already made any switch to the list.
void TForm1::RefreshGaugeViewsForSelection() {
  if (!Panel37->isHidden()) FillBigValues();
  if (!Panel35->isHidden()) SetUpGauges();
}

// FillBigValues reads selected_, so the selection must be emptied before this call. The gauges are
// hidden directly because SetUpGauges could switch to the list; it shows them again when next
// called.
void TForm1::EmptyGaugeViews() {
  // The big values give way to the (empty) list; the gauge panel stays, empty.
  if (!Panel37->isHidden()) FillBigValues();
  if (!Panel35->isHidden()) {
    for (DialGauge* gauge : Ab270Meter) gauge->hide();
  }
}

void TForm1::Key_IzmerClick() {
  HideAll({Panel35, Panel36, Panel37, Panel34, Panel33});
  Panel38->show();
}

PresentationCycle::Outcome TForm1::BigValueSection() {
  const std::vector<BigValueRefresh> places =
      RefreshBigValues(selected_.params, selected_.paramCount, selected_.tolerances, limitsOn_,
                       NumberTextSeparator);
  // Bounded by both sizes: places without a result keep their last text and colours.
  for (std::size_t k = 0; k < places.size() && k < Label37_V.size(); ++k) {
    static_cast<BigValueLabel*>(Label37_V[k])->ShowValue(Text(places[k].value));
    SetFontColour(Label37_N[k], LabelColour(places[k].nameColour));
    SetFontColour(Label37_V[k], LabelColour(places[k].valueColour));
  }
  return PresentationCycle::Outcome::Continue;
}

PresentationCycle::Outcome TForm1::GaugeSection() {
  const std::vector<GaugeRefresh> gauges =
      RefreshGauges(selected_.params, selected_.paramCount, selected_.tolerances, limitsOn_);
  for (std::size_t k = 0; k < gauges.size() && k < Ab270Meter.size(); ++k) {
    // A gauge without a new value keeps the one it shows, while its font colour is still updated.
    if (gauges[k].value) Ab270Meter[k]->SetValue(*gauges[k].value);
    Ab270Meter[k]->SetFontColour(GaugeColour(gauges[k].fontColour));
  }
  return PresentationCycle::Outcome::Continue;
}

}  // namespace kovir::diagnostics
