/*
 * Builds one window of captions in known colours and checks which of them FaintTexts names.
 * Coloured strips supply the backgrounds, and captions placed in them set their own text colours,
 * so each pair has a known luminance difference to hold against MinimumLuminanceDifference. The
 * window must be shown before the check, because FaintTexts skips widgets that are not visible.
 */
#include "testing/window_tidiness.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <set>
#include <string>

namespace kovir::testing {
namespace {

// A strip that fills its own background, in `window`'s layout.
QWidget* Strip(QWidget& window, const QColor& background) {
  auto* strip = new QWidget(&window);
  strip->setAutoFillBackground(true);
  QPalette palette = strip->palette();
  palette.setColor(QPalette::Window, background);
  strip->setPalette(palette);
  // The layout installs itself on the strip; Caption relies on finding it through strip->layout().
  new QVBoxLayout(strip);
  window.layout()->addWidget(strip);
  return strip;
}

template <class Widget>
Widget* Caption(QWidget* strip, const char* name, const QColor& text, Widget* widget) {
  widget->setObjectName(QString::fromLatin1(name));
  QPalette palette = widget->palette();
  // Without a colour group this sets the active, inactive and disabled colours alike, so a
  // separate disabled colour has to be set afterwards.
  palette.setColor(QPalette::WindowText, text);
  widget->setPalette(palette);
  // Adding to the layout makes the strip the widget's parent, which is how BackgroundOf climbs
  // from the caption to the strip's colour.
  strip->layout()->addWidget(widget);
  return widget;
}

TEST(FaintTexts, CaptionsTooCloseToTheirBackgroundAreNamed) {
  QWidget window;
  new QVBoxLayout(&window);
  QWidget* black = Strip(window, Qt::black);
  QWidget* yellow = Strip(window, QColor(0xFF, 0xFF, 0x00));
  // Relative luminances: black 0, blue 0.07, red 0.21, gray #C0C0C0 0.53, white 1, yellow 0.93.
  Caption(black, "BlueOnBlack", QColor(0x00, 0x00, 0xFF), new QLabel("Линия 1"));
  Caption(black, "RedOnBlack", QColor(0xFF, 0x00, 0x00), new QLabel("Линия 2"));
  Caption(black, "BlackOnBlack", Qt::black, new QCheckBox("Auto"));
  Caption(black, "WhiteOnBlack", Qt::white, new QLabel("Линия 3"));
  Caption(black, "SilverOnBlack", QColor(0xC0, 0xC0, 0xC0), new QCheckBox("Auto"));
  // Light on light: 1 - 0.93 = 0.07, below 0.30, so white is named here though it passes on black.
  Caption(yellow, "WhiteOnYellow", Qt::white, new QLabel("Линия 4"));
  Caption(yellow, "BlackOnYellow", Qt::black, new QLabel("Линия 5"));
  // A disabled box is read in its disabled colour: dark gray on black.
  QCheckBox* disabled = Caption(black, "DisabledOnBlack", Qt::white, new QCheckBox("Auto"));
  QPalette dim = disabled->palette();
  dim.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x40, 0x40, 0x40));
  disabled->setPalette(dim);
  disabled->setEnabled(false);
  // A list colours its own box, here by style sheet.
  auto* blueList = new QComboBox(black);
  blueList->setObjectName("BlueList");
  blueList->addItem("ДАТА1");
  // The list is not editable, so its ButtonText and Button palette colours are compared, not the
  // strip's.
  blueList->setStyleSheet("QComboBox { background-color: black; color: #0000ff; }");
  black->layout()->addWidget(blueList);
  auto* yellowList = new QComboBox(black);
  yellowList->setObjectName("YellowList");
  yellowList->addItem("ДАТА1");
  yellowList->setStyleSheet("QComboBox { background-color: black; color: #ffff00; }");
  black->layout()->addWidget(yellowList);
  // Hidden captions are not read.
  Caption(black, "HiddenBlueOnBlack", QColor(0x00, 0x00, 0xFF), new QLabel("Линия 6"))->hide();
  window.show();

  std::set<std::string> named;
  for (const TextFinding& finding : FaintTexts(window)) named.insert(finding.widget);
  // Comparing whole sets also fails the test when a readable or hidden caption is named.
  EXPECT_EQ(named, (std::set<std::string>{"BlueOnBlack", "RedOnBlack", "BlackOnBlack", "WhiteOnYellow",
                                          "DisabledOnBlack", "BlueList"}));
}

}  // namespace
}  // namespace kovir::testing
