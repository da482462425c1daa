#pragma once

#include <string>
#include <vector>

class QWidget;

namespace kovir::testing {

// Whether a user can read every text a window shows: for window tests, offscreen, at the sizes a
// window must be tidy at.
//
// A text is cut when it is wider than the space it is drawn in, measured with the widget's own
// font (QFontMetrics::horizontalAdvance against the rectangle the style gives the text), or when
// what is drawn is an elided form of it. Looked at: every shown label, push button, check box and
// radio button; every section of a shown header; every cell of a shown grid (a cell whose hint
// holds its whole text counts as whole: the user reads it by pointing at it); every title and
// label of a shown chart; the current item of every shown combo box (whole, or whole in its
// hint) and the items of its drop-down list (as wide as the widest). Two texts overlap when the rectangles their texts are drawn in, inside
// one parent or one chart, meet.

// One finding, for the test's failure message: the widget's object name (or its class), where in
// it, and the text.
struct TextFinding {
  std::string widget;
  std::string text;
};

// The cut texts of `window`'s shown widgets, as they are laid out now.
std::vector<TextFinding> CutTexts(const QWidget& window);

// The pairs of sibling texts of `window` that overlap; each finding names both.
std::vector<TextFinding> OverlappingTexts(const QWidget& window);

// The captions of `window`'s shown labels, check boxes and combo boxes whose text colour is too
// close to the colour it is drawn on: their relative luminances (0 for black, 1 for white, as
// sRGB screens show them) differ by less than `MinimumLuminanceDifference`. A caption is drawn
// on the background of the nearest of itself and its parents that fills its own (by palette or
// style sheet), and in the colours of its enabled or disabled state. Each finding names both
// colours after the caption.
inline constexpr double MinimumLuminanceDifference = 0.30;
std::vector<TextFinding> FaintTexts(const QWidget& window);

// "name: text" per finding, one a line, for a test's message.
std::string Describe(const std::vector<TextFinding>& findings);

}  // namespace kovir::testing
