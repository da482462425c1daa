#pragma once

#include <QColor>

namespace kovir::chart_views {

// The colours the analysers' charts, series and lists are drawn in, by their platform names.
namespace chart_colours {
inline const QColor clBlack{0x00, 0x00, 0x00};
inline const QColor clWhite{0xFF, 0xFF, 0xFF};
inline const QColor clRed{0xFF, 0x00, 0x00};
inline const QColor clGreen{0x00, 0x80, 0x00};
inline const QColor clYellow{0xFF, 0xFF, 0x00};
inline const QColor clBlue{0x00, 0x00, 0xFF};
inline const QColor clGray{0x80, 0x80, 0x80};
inline const QColor clTeal{0x00, 0x80, 0x80};
inline const QColor clSilver{0xC0, 0xC0, 0xC0};
}  // namespace chart_colours

}  // namespace kovir::chart_views
