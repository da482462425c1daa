#pragma once

#include <QColor>

#include <cmath>

namespace kovir::chart_views {

// The colours the views' charts, series and lists are drawn in, by their platform names.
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

// How bright a colour looks on screen, from 0 (black) to 1 (white): its sRGB channels made linear
// and weighted by how bright the eye sees each.
inline double RelativeLuminance(const QColor& colour) {
  const auto linear = [](double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
  };
  const QColor rgb = colour.toRgb();
  return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

// A caption in the colour of a line, on black: the line's colour itself where it reads on black,
// otherwise that colour lightened toward white just as far as reading needs (a blue, red, green
// or gray caption is too dark on black), so that its hue still names the line.
inline QColor ReadableOnBlack(const QColor& colour) {
  constexpr double ReadableLuminance = 0.30;
  const QColor rgb = colour.toRgb();
  QColor lighter = rgb;
  for (int step = 1; RelativeLuminance(lighter) < ReadableLuminance && step <= 255; ++step) {
    const auto towardWhite = [step](int channel) { return channel + (255 - channel) * step / 255; };
    lighter = QColor(towardWhite(rgb.red()), towardWhite(rgb.green()), towardWhite(rgb.blue()));
  }
  return lighter;
}

// Black or white, whichever differs more in brightness from `background`: the text of a caption
// drawn on a coloured strip.
inline QColor ReadableOn(const QColor& background) {
  const double luminance = RelativeLuminance(background);
  return luminance > 1 - luminance ? chart_colours::clBlack : chart_colours::clWhite;
}

}  // namespace kovir::chart_views
