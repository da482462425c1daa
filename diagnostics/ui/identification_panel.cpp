/*
 * Keeps an eight-row grid of caption and value labels. The profile sets the captions and decides
 * which rows show, while the values are written to all eight labels, hidden ones included, so
 * neither call depends on the other having run first.
 */
#include "diagnostics/ui/identification_panel.h"

#include <QGridLayout>
#include <QLabel>

#include "diagnostics/engine/ecu_modes.h"

namespace kovir::diagnostics {

IdentificationPanel::IdentificationPanel(QWidget* parent) : QWidget(parent) {
  setObjectName("Panel6");
  auto* layout = new QGridLayout(this);
  for (int i = 0; i < 8; ++i) {
    LabelA[i] = new QLabel(this);
    LabelA[i]->setObjectName(QString("Label6%1A").arg(i + 1));
    LabelA[i]->setWordWrap(true);
    LabelB[i] = new QLabel(this);
    LabelB[i]->setObjectName(QString("Label6%1B").arg(i + 1));
    LabelB[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(LabelA[i], i, 0);
    layout->addWidget(LabelB[i], i, 1);
  }
  layout->setColumnStretch(1, 1);
  // Row 8 lies below the last pair and takes the spare height, which keeps the pairs together at
  // the top.
  layout->setRowStretch(8, 1);
}

void IdentificationPanel::ApplyProfile(const EcuModeProfile& profile) {
  for (int i = 0; i < 8; ++i) {
    // With identificationRows at 3, rows 0 to 2 show and rows 3 to 7 are hidden.
    const bool shown = i < profile.identificationRows;
    LabelA[i]->setText(QString::fromStdString(profile.identificationCaptions[i]));
    LabelA[i]->setVisible(shown);
    LabelB[i]->setVisible(shown);
  }
}

void IdentificationPanel::ShowIdentification(const std::array<std::string, 8>& values) {
  for (int i = 0; i < 8; ++i) LabelB[i]->setText(QString::fromStdString(values[i]));
}

}  // namespace kovir::diagnostics
