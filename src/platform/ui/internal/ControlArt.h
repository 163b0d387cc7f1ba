#pragma once
// Inside the UI layer only: the pictures of the platform's own controls (bar buttons, the back arrow,
// the switch, the spinner, the segmented control, action sheet buttons), drawn at the device's scale
// and kept once made. Main thread only.

#include <memory>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

class QPainter;

namespace platform::ui {

class Image;

namespace art {

constexpr double kBackArrowTip = 14;     // the title starts this far right of the back arrow's tip
constexpr double kBarButtonPadding = 9;  // around a bar button's title
// 30 points on a tablet's bar, 24 on a phone's.
double barButtonHeight();

// The colours of a rounded, bordered button: a gradient from top to bottom, its border and title.
struct Palette {
    Color top, bottom, border, title;
};
extern const Palette kBordered, kDone, kSheetButton, kSheetCancel;

// Stretchable pictures of the given height.
std::shared_ptr<Image> roundedButton(const Palette& palette, double height, double radius, bool pressed);
std::shared_ptr<Image> backArrowButton(double height, bool pressed);

// The switch's sliding strip, 148 x 27: the "on" side, the knob, the "off" side; 54 points of it
// show beside the 40-point knob in the 94-point control.
constexpr double kSwitchWidth = 94, kSwitchHeight = 27, kSwitchKnob = 40;
std::shared_ptr<Image> switchStrip();

// Twelve spokes, the first (pointing up) the brightest; `large` is 37 points across, else 20.
std::shared_ptr<Image> spinner(bool large, const Color& color);

// A row of segments over a rectangle: rounded ends, dividers, the selected one (or none: -1) blue.
void paintSegments(QPainter& painter, const Rect& rect, const std::vector<double>& widths, int selected);
constexpr Color kSegmentTitle{0.33, 0.33, 0.33, 1};

}  // namespace art
}  // namespace platform::ui
