/*
 * Shows up to four parameters in type as large as their quarter of the view allows. Fill assigns
 * the chosen parameters to places and writes their names and first values; after that the section
 * registered with the program rewrites the values and colours on each run. The two share the place
 * index, so Fill has to run again when the choice of parameters changes, or the names no longer
 * match the values. Values are drawn by a label that picks its own font size whenever its text or
 * its size changes.
 */
#include "diagnostics/ui/big_values_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "diagnostics/views/big_values.h"
#include "diagnostics/ui/panel_widgets.h"
#include "platform/number_format.h"

namespace kovir::diagnostics {

namespace {

constexpr int BigValueNamePixels = 24;
constexpr int BigValuePixels = 192;

void SetFontColour(QLabel* label, const QColor& colour) {
  QPalette palette = label->palette();
  // The colours are set again on every refresh, so an unchanged one returns early and spares the
  // label a palette change and a repaint.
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

  void ShowValue(const QString& text) {
    // The fit depends on the text and the label's size alone, so an equal text needs no new
    // measuring.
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
  // Measures at the full 192 pixels every time, not at the current size, so the type can grow
  // again when the text gets shorter or the label larger. The smaller of the two ratios wins and
  // is capped at 1. A text 800 pixels wide in a label 404 wide gives 400 / 800 = 0.5, so 96-pixel
  // type if the height allows it.
  void Fit() {
    QFont face = font();
    face.setPixelSize(BigValuePixels);
    const QFontMetricsF metrics(face);
    // The lower bound of 1 keeps the division below defined for an empty text, whose width is 0.
    const double width = std::max(1.0, metrics.horizontalAdvance(text()));
    const double height = std::max(1.0, metrics.height());
    const double scale = std::min({1.0, (contentsRect().width() - 4) / width,
                                   contentsRect().height() / height});
    // At least 8 pixels, because a label not yet laid out can give a scale of zero or less, and Qt
    // takes only pixel sizes above zero.
    face.setPixelSize(std::max(8, static_cast<int>(BigValuePixels * scale)));
    if (face != font()) setFont(face);
  }
};

}  // namespace

BigValuesPanel::BigValuesPanel(DiagnosticProgram& program, std::function<bool()> limitsOn,
                               QWidget* parent)
    : QWidget(parent), program_(program), limitsOn_(std::move(limitsOn)) {
  setObjectName("Panel37");
  // Two halves of two places each, equal stretches; a place that is not used is hidden but
  // keeps its quarter, so one value fills the top-left quarter only.
  auto* halves = new QVBoxLayout(this);
  halves->setContentsMargins(0, 0, 0, 0);
  halves->setSpacing(0);
  Panel370 = NamedPanel("Panel370", this);
  Panel371 = NamedPanel("Panel371", this);
  static constexpr std::array<const char*, 4> PlaceNames = {"Panel3701", "Panel3702",
                                                            "Panel3711", "Panel3712"};
  static constexpr std::array<char, 4> Letters = {'A', 'B', 'C', 'D'};
  for (QWidget* half : {Panel370, Panel371}) {
    auto* places = new QHBoxLayout(half);
    places->setContentsMargins(0, 0, 0, 0);
    places->setSpacing(0);
    halves->addWidget(half, 1);
    // The top half takes places 0 and 1, the bottom half 2 and 3. Place 2, for example, is
    // Panel3711 with the labels Label37C_N and Label37C_V.
    const std::size_t first = half == Panel370 ? 0 : 2;
    for (std::size_t k = first; k < first + 2; ++k) {
      QWidget* place = NamedPanel(PlaceNames[k], half);
      QSizePolicy policy = place->sizePolicy();
      policy.setRetainSizeWhenHidden(true);
      // With both directions ignored, the stretches alone divide the view, and a long name or
      // value cannot push its neighbours aside.
      policy.setHorizontalPolicy(QSizePolicy::Ignored);
      policy.setVerticalPolicy(QSizePolicy::Ignored);
      place->setSizePolicy(policy);
      auto* column = new QVBoxLayout(place);
      auto* name = new QLabel(place);
      name->setObjectName(QString("Label37%1_N").arg(Letters[k]));
      name->setAlignment(Qt::AlignCenter);
      // A name that wraps takes height from the value below it, which then refits itself in its
      // resize event.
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
      // Stored as a plain QLabel because the header does not know BigValueLabel. The static casts
      // in this class rely on nothing else being put into this array.
      Label37_V[k] = value;
    }
  }
  // The callback holds a bare pointer to this panel, so the program must not run the section once
  // the panel is gone.
  program_.SetSection(PresentationCycle::Section::BigValues,
                      [this] { return BigValueSection(); });
}

bool BigValuesPanel::Fill() {
  // Places hidden by an earlier fill come back first, since the loop below only hides. With three
  // values, places 0 to 2 stay visible and place 3 is hidden.
  for (QWidget* place : Panel37Places) place->show();
  const SelectedEcu& selected = program_.Selection();
  const BigValueFill fill =
      kovir::FillBigValues(selected.params, selected.paramCount, NumberTextSeparator);
  // Returns before a label is touched, so the old names and values remain in the places.
  if (fill.switchToList) return false;
  for (std::size_t k = 0; k < Panel37Places.size(); ++k) {
    if (k >= fill.places.size()) {
      Panel37Places[k]->hide();
      continue;
    }
    Label37_N[k]->setText(QString::fromStdString(fill.places[k].name));
    static_cast<BigValueLabel*>(Label37_V[k])
        ->ShowValue(QString::fromStdString(fill.places[k].value));
  }
  return true;
}

void BigValuesPanel::ShowValuesCleared() {
  // Covers the hidden places too, so none of them holds a value from an earlier session when it is
  // shown again.
  for (QLabel* value : Label37_V) {
    static_cast<BigValueLabel*>(value)->ShowValue(QString::fromUtf8(NoBigValueText));
    SetFontColour(value, LimitFontColour(FontColour::Default));
  }
}

PresentationCycle::Outcome BigValuesPanel::BigValueSection() {
  const SelectedEcu& selected = program_.Selection();
  // The selection and the limits switch are read anew on every run, so a change of either shows at
  // the next one. limitsOn_ must hold a function, as calling an empty std::function throws.
  const std::vector<BigValueRefresh> places =
      RefreshBigValues(selected.params, selected.paramCount, selected.tolerances, limitsOn_(),
                       NumberTextSeparator);
  // Bounded by both sizes: places without a refresh entry keep their text and colours.
  for (std::size_t k = 0; k < places.size() && k < Label37_V.size(); ++k) {
    static_cast<BigValueLabel*>(Label37_V[k])->ShowValue(QString::fromStdString(places[k].value));
    SetFontColour(Label37_N[k], LimitFontColour(places[k].nameColour));
    SetFontColour(Label37_V[k], LimitFontColour(places[k].valueColour));
  }
  return PresentationCycle::Outcome::Continue;
}

}  // namespace kovir::diagnostics
