/*
 * Shows the selected ECU's caption above four large keys, one for each working mode. A click goes
 * straight to the matching call on the program, and the panel itself keeps no record of the
 * current mode. ApplyProfile sets which keys show and which can be pressed, so it has to run again
 * when another ECU's profile applies.
 */
#include "diagnostics/ui/mode_menu_panel.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "diagnostics/program/diagnostic_program.h"
#include "diagnostics/ui/panel_widgets.h"

namespace kovir::diagnostics {

namespace {

// Adds to a named button the look shared by the four mode keys: at least 56 pixels high, with a
// bold caption.
QPushButton* ModeButton(const char* name, const char* caption, QWidget* parent) {
  QPushButton* button = NamedButton(name, caption, parent);
  button->setMinimumHeight(56);
  // font() gives a copy, so the bold setting takes effect only once the font is set back on the
  // button.
  QFont font = button->font();
  font.setBold(true);
  button->setFont(font);
  return button;
}

}  // namespace

ModeMenuPanel::ModeMenuPanel(DiagnosticProgram& program, QWidget* parent)
    : QWidget(parent), program_(program) {
  setObjectName("Panel_MainMenu");
  auto* layout = new QVBoxLayout(this);
  Label3 = new QLabel(this);
  Label3->setObjectName("Label3");
  Label3->setWordWrap(true);
  Label2 = new QLabel(Utf8("Label2"), this);
  Label2->setObjectName("Label2");
  Key_ReadErrors = ModeButton("Key_ReadErrors", "ЧТЕНИЕ И СТИРАНИЕ КОДОВ НЕИСПРАВНОСТЕЙ", this);
  Key_ReadParametrs = ModeButton("Key_ReadParametrs", "ПРОСМОТР ПАРАМЕТРОВ", this);
  Key_ReadIdentificator = ModeButton("Key_ReadIdentificator", "ЧТЕНИЕ ИДЕНТИФИКАТОРОВ", this);
  Key_DopMode = ModeButton("Key_DopMode", "ДОПОЛНИТЕЛЬНЫЕ РЕЖИМЫ", this);
  layout->addWidget(Label3);
  layout->addWidget(Label2);
  for (QPushButton* button :
       {Key_ReadErrors, Key_ReadParametrs, Key_ReadIdentificator, Key_DopMode}) {
    layout->addWidget(button);
  }
  // The stretch takes the height left over, so the labels and keys stay at the top.
  layout->addStretch();
  connect(Key_ReadErrors, &QPushButton::clicked, this, &ModeMenuPanel::Key_ReadErrorsClick);
  connect(Key_ReadParametrs, &QPushButton::clicked, this, &ModeMenuPanel::Key_ReadParametrsClick);
  connect(Key_ReadIdentificator, &QPushButton::clicked, this,
          &ModeMenuPanel::Key_ReadIdentificatorClick);
  connect(Key_DopMode, &QPushButton::clicked, this, &ModeMenuPanel::Key_DopModeClick);
}

void ModeMenuPanel::Key_ReadErrorsClick() { program_.ShowTroubleCodes(); }

void ModeMenuPanel::Key_ReadParametrsClick() { program_.ShowParameters(); }

void ModeMenuPanel::Key_ReadIdentificatorClick() { program_.ShowIdentification(); }

void ModeMenuPanel::Key_DopModeClick() { program_.ShowConfiguration(); }

// The identification and additional mode keys have separate visible and enabled flags, so either
// can be shown greyed: visible true with enabled false does that. The trouble code and parameter
// keys are only shown or hidden here.
void ModeMenuPanel::ApplyProfile(const EcuModeProfile& profile) {
  Key_ReadErrors->setVisible(profile.readErrorsVisible);
  Key_ReadParametrs->setVisible(profile.readParametersVisible);
  Key_ReadIdentificator->setVisible(profile.readIdentificationVisible);
  Key_ReadIdentificator->setEnabled(profile.readIdentificationEnabled);
  Key_DopMode->setVisible(profile.additionalModesVisible);
  Key_DopMode->setEnabled(profile.additionalModesEnabled);
  Label3->setText(QString::fromStdString(profile.ecuCaption));
}

}  // namespace kovir::diagnostics
