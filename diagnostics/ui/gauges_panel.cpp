/*
 * Drives a fixed set of dial gauges from the selected ECU's parameters. The constructor creates
 * the dials and registers a refresh callback with the program; SetUp gives them captions, units,
 * scales and limits, and the callback then changes only values and font colours. Both passes match
 * entries to dials by index, so the two lists must keep the same order. Placement is separate and
 * is redone on every resize.
 */
#include "diagnostics/ui/gauges_panel.h"

#include "diagnostics/views/gauge_layout.h"
#include "diagnostics/views/gauge_settings.h"
#include "diagnostics/ui/dial_gauge.h"
#include "diagnostics/ui/panel_widgets.h"
#include "platform/number_format.h"

namespace kovir::diagnostics {

GaugesPanel::GaugesPanel(DiagnosticProgram& program, std::function<bool()> limitsOn,
                         QWidget* parent)
    : QWidget(parent), program_(program), limitsOn_(std::move(limitsOn)) {
  setObjectName("Panel35");
  // Object names count from 1, so index 0 becomes "Ab270Meter1". The panel is each dial's Qt
  // parent and deletes it.
  for (std::size_t k = 0; k < Ab270Meter.size(); ++k) {
    auto* gauge = new DialGauge(this);
    gauge->setObjectName(QString("Ab270Meter%1").arg(k + 1));
    gauge->setGeometry(0, 0, GaugeMaxWidth, GaugeMaxHeight);
    gauge->SetDecimalSeparator(NumberTextSeparator);
    Ab270Meter[k] = gauge;
  }
  // The callback captures this panel, so the panel must outlive any run of the section.
  program_.SetSection(PresentationCycle::Section::Gauges, [this] { return GaugeSection(); });
}

// Returns false when the parameters call for the list instead; by then every dial has been shown,
// still with its earlier settings.
bool GaugesPanel::SetUp() {
  for (DialGauge* gauge : Ab270Meter) gauge->show();
  const SelectedEcu& selected = program_.Selection();
  const GaugeSetUp setUp = kovir::SetUpGauges(selected.params, selected.paramCount);
  if (setUp.switchToList) return false;
  for (std::size_t k = 0; k < Ab270Meter.size(); ++k) {
    DialGauge* gauge = Ab270Meter[k];
    // With three entries, dials 0 to 2 are filled and those from index 3 on are hidden.
    if (k >= setUp.gauges.size()) {
      gauge->hide();
      continue;
    }
    const GaugeSettings& settings = setUp.gauges[k];
    gauge->SetCaption(QString::fromStdString(settings.caption));
    gauge->SetUnit(QString::fromStdString(settings.unit));
    gauge->SetScale(settings.scaleMin, settings.scaleMax);
    gauge->SetLimits(settings.lowerLimit, settings.upperLimit);
    if (settings.read) {
      gauge->SetValue(settings.value);
    } else {
      gauge->ClearValue();
    }
    gauge->SetRemembered(settings.rememberedMax, settings.rememberedMin);
  }
  return true;
}

void GaugesPanel::LayOut() {
  std::array<GaugePlace, GaugeCount> current{};
  for (std::size_t k = 0; k < GaugeCount; ++k) {
    const QRect geometry = Ab270Meter[k]->geometry();
    current[k] = {geometry.left(), geometry.top(), geometry.width(), geometry.height()};
  }
  const QRect client = contentsRect();
  const auto places = LayOutGauges(client.width(), client.height(), current);
  for (std::size_t k = 0; k < GaugeCount; ++k) {
    const GaugePlace& place = places[k];
    // Places are relative to the contents area: a left of 10 in an area starting at 2 gives x =
    // 12.
    Ab270Meter[k]->setGeometry(client.left() + place.left, client.top() + place.top, place.width,
                               place.height);
  }
}

void GaugesPanel::HideGauges() {
  for (DialGauge* gauge : Ab270Meter) gauge->hide();
}

void GaugesPanel::ShowValuesCleared() {
  for (DialGauge* gauge : Ab270Meter) {
    gauge->ClearValue();
    gauge->SetFontColour(DialGauge::DefaultFontColour());
  }
}

void GaugesPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOut();
}

PresentationCycle::Outcome GaugesPanel::GaugeSection() {
  const SelectedEcu& selected = program_.Selection();
  const std::vector<GaugeRefresh> gauges =
      RefreshGauges(selected.params, selected.paramCount, selected.tolerances, limitsOn_());
  for (std::size_t k = 0; k < gauges.size() && k < Ab270Meter.size(); ++k) {
    // An entry that is read but carries no value leaves the dial's reading as it was.
    if (!gauges[k].read) Ab270Meter[k]->ClearValue();
    if (gauges[k].value) Ab270Meter[k]->SetValue(*gauges[k].value);
    const FontColour colour = gauges[k].fontColour;
    Ab270Meter[k]->SetFontColour(colour == FontColour::Default ? DialGauge::DefaultFontColour()
                                                               : LimitFontColour(colour));
  }
  return PresentationCycle::Outcome::Continue;
}

}  // namespace kovir::diagnostics
