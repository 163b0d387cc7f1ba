/*
 * Draws the controls' pictures in code instead of loading them from files. Each function that
 * returns a picture builds a text key and a paint callback that works in points; `picture` looks
 * the key up, and only on a miss renders the callback at the device's scale and stores the result.
 * The two button functions then derive a stretchable image from the stored one. `paintSegments`
 * stands apart: it draws straight into its caller's painter and keeps nothing. The cache is plain
 * shared state without a lock, so calls must stay on one thread.
 */
#include "platform/ui/internal/ControlArt.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <cmath>
#include <map>
#include <numbers>
#include <string>

#include "platform/foundation/Device.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/ui/Image.h"
#include "platform/ui/internal/QtInterop.h"

namespace platform::ui::art {

// The order is top, bottom, border, title. `backArrowButton` takes no palette and paints with this
// one, so a change here recolours the back arrow as well.
const Palette kBordered{Color::rgb255(131, 152, 180), Color::rgb255(84, 108, 140), Color::rgb255(48, 64, 88),
                        Color::white()};
const Palette kDone{Color::rgb255(92, 146, 238), Color::rgb255(36, 96, 212), Color::rgb255(22, 52, 120),
                    Color::white()};
const Palette kSheetButton{Color::rgb255(255, 255, 255), Color::rgb255(222, 224, 230), Color::rgb255(70, 76, 90),
                           Color::rgb255(38, 42, 54)};
const Palette kSheetCancel{Color::rgb255(118, 124, 136), Color::rgb255(62, 66, 76), Color::rgb255(30, 32, 38),
                           Color::white()};

namespace {

// Allocated once and never freed, so no picture is destroyed while static objects are torn down at
// exit. Entries are never removed either: each new key, such as a new height or colour, keeps its
// picture until the process ends.
std::map<std::string, std::shared_ptr<Image>>& cache() {
    static auto* c = new std::map<std::string, std::shared_ptr<Image>>;
    return *c;
}

double deviceScale() { return Device::current().scale(); }

// Paints a picture of w x h points at the device's scale, or takes it from the cache.
template <typename Paint>
std::shared_ptr<Image> picture(const std::string& key, double w, double h, Paint paint) {
    const double scale = deviceScale();
    const std::string full = key + "@" + std::to_string(scale);
    auto it = cache().find(full);
    if (it != cache().end()) return it->second;
    // An empty size gives null and is not stored, which is why the button functions test the
    // result before they call `stretchable`.
    if (w <= 0 || h <= 0) return nullptr;
    // Rounded up so that a fraction of a pixel still gets a whole one: 11 points at scale 1.5 are
    // 16.5 pixels, so the image is 17 wide.
    QImage image = qt::newImage(int(std::ceil(w * scale)), int(std::ceil(h * scale)), QImage::Format_ARGB32_Premultiplied);
    {
        // The inner block ends the painter before the image is handed on; a QImage should not be
        // passed along while a painter is still active on it.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.scale(scale, scale);
        paint(p);
    }
    auto made = qt::imageFromQImage(image, scale);
    cache()[full] = made;
    return made;
}

// Scales the three colour channels and leaves alpha alone. With k = 0.72 a blue of 238 becomes
// about 171; k = 1 leaves the colour as it is.
QColor darker(const Color& c, double k) { return qt::color(Color::rgb(c.red * k, c.green * k, c.blue * k, c.alpha)); }

// The stops lie at painter coordinates, not relative to the shape being filled, so `top` and
// `bottom` must be the shape's own y range. Beyond them QLinearGradient goes on with the end
// colours.
QLinearGradient vertical(double top, double bottom, const QColor& a, const QColor& b) {
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

// A shape filled with the palette's gradient, a light line along its top inside, and its border.
void paintBody(QPainter& p, const QPainterPath& shape, const Palette& palette, double height, bool pressed) {
    // Pressing darkens the gradient and weakens the light line; the border keeps its colour.
    const double k = pressed ? 0.72 : 1.0;
    p.fillPath(shape, vertical(0, height, darker(palette.top, k), darker(palette.bottom, k)));
    p.save();
    // The clip cuts the overlong light line to the shape. It has to be lifted before the border is
    // drawn, since half of the border's width lies outside the path and would be cut off.
    p.setClipPath(shape);
    p.setPen(QPen(QColor(255, 255, 255, pressed ? 30 : 70), 1));
    // A one-point pen at y = 1.5 covers 1 to 2, just below the top border, which covers 0 to 1.
    // The 1000 only has to exceed the picture's width.
    p.drawLine(QPointF(0, 1.5), QPointF(1000, 1.5));
    p.restore();
    p.setPen(QPen(qt::color(palette.border), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

}  // namespace

double barButtonHeight() { return Device::current().isTablet() ? 30 : 24; }

std::shared_ptr<Image> roundedButton(const Palette& palette, double height, double radius, bool pressed) {
    // Two corners and one point between them to stretch: a radius of 5 gives a picture 11 points
    // wide.
    const double w = 2 * radius + 1;
    const std::string key = "button:" + std::to_string(qt::color(palette.top).rgba()) + ":" +
                            std::to_string(qt::color(palette.bottom).rgba()) + ":" + std::to_string(height) + ":" +
                            std::to_string(radius) + (pressed ? ":down" : "");
    auto image = picture(key, w, height, [&](QPainter& p) {
        QPainterPath shape;
        // The half-point inset keeps the one-point border, centred on the path, wholly inside the
        // picture.
        shape.addRoundedRect(QRectF(0.5, 0.5, w - 1, height - 1), radius, radius);
        paintBody(p, shape, palette, height, pressed);
    });
    // The caps end just before the middle: radius 5 and height 30 give 5 and 15. The cache holds
    // the plain picture; the stretchable one is asked for anew on each call.
    return image ? image->stretchable(int(radius), int(std::floor(height / 2))) : nullptr;
}

std::shared_ptr<Image> backArrowButton(double height, bool pressed) {
    // The point's depth follows the height: 30 gives a tip of 11 and a width of 22, 24 gives 9 and
    // 20.
    const double tip = std::round(height * 0.36), radius = 5, w = tip + 2 * radius + 1;
    auto image = picture("back:" + std::to_string(height) + (pressed ? ":down" : ""), w, height, [&](QPainter& p) {
        QPainterPath shape;
        const double top = 0.5, bottom = height - 0.5, mid = height / 2, right = w - 0.5;
        // The outline runs clockwise from the point at the left. Qt counts arc angles
        // anticlockwise from three o'clock, so both right corners need a sweep of -90: from 90 to
        // 0 at the top, then from 0 to -90 at the bottom.
        shape.moveTo(1, mid);
        shape.lineTo(tip, top);
        shape.lineTo(right - radius, top);
        shape.arcTo(QRectF(right - 2 * radius, top, 2 * radius, 2 * radius), 90, -90);
        shape.lineTo(right, bottom - radius);
        shape.arcTo(QRectF(right - 2 * radius, bottom - 2 * radius, 2 * radius, 2 * radius), 0, -90);
        shape.lineTo(tip, bottom);
        shape.closeSubpath();
        paintBody(p, shape, kBordered, height, pressed);
    });
    // The left cap takes in the whole slanted point, 11 + 5 = 16 for a height of 30, so stretching
    // does not change its slope.
    return image ? image->stretchable(int(tip + radius), int(std::floor(height / 2))) : nullptr;
}

std::shared_ptr<Image> switchStrip() {
    // Both words go into the key, so other texts get a strip of their own instead of the one
    // already stored.
    const std::string on = LocalizedStrings::get("PLATFORM_SWITCH_ON"), off = LocalizedStrings::get("PLATFORM_SWITCH_OFF");
    // The side is 94 - 40 = 54. A 94-point window at x = 0 shows the "on" side and the knob; moved
    // to x = 54 it shows the knob and the "off" side.
    const double side = kSwitchWidth - kSwitchKnob, h = kSwitchHeight, w = 2 * side + kSwitchKnob;
    return picture("switch:" + on + ":" + off, w, h, [&](QPainter& p) {
        // The "on" side, blue, and the "off" side, light grey, each under its word.
        p.fillRect(QRectF(0, 0, side + kSwitchKnob / 2, h),
                   vertical(0, h, QColor(0, 96, 214), QColor(58, 150, 250)));
        // The two colours meet at x = 54 + 20 = 74, the knob's middle. The knob is drawn last and
        // hides the seam, while each side's colour still shows around its rounded corners.
        p.fillRect(QRectF(side + kSwitchKnob / 2, 0, side + kSwitchKnob / 2, h),
                   vertical(0, h, QColor(206, 206, 206), QColor(252, 252, 252)));
        // A shadow under the top edge, as if the strip lay in a groove.
        p.fillRect(QRectF(0, 0, w, 4), vertical(0, 4, QColor(0, 0, 0, 60), QColor(0, 0, 0, 0)));
        auto word = [&](const std::string& text, const QRectF& box, const QColor& color, const QColor& shadow) {
            QFont font = qt::font(Font::boldSystem(17));
            const double fits = QFontMetricsF(font, qt::metricsDevice()).horizontalAdvance(qt::string(text));
            // Shrinks a long word in proportion, leaving 6 points free in its box: in a box of 54,
            // a word measuring 60 is set at 48/60 = 0.8 of the size. Shorter words keep the full
            // size.
            if (fits > box.width() - 6) font.setPointSizeF(font.pointSizeF() * (box.width() - 6) / fits);
            p.setFont(font);
            p.setPen(shadow);
            // The shadow lies one point above the word and must be drawn first, or it would cover
            // the letters.
            p.drawText(box.translated(0, -1), Qt::AlignCenter, qt::string(text));
            p.setPen(color);
            p.drawText(box, Qt::AlignCenter, qt::string(text));
        };
        word(on, QRectF(0, 0, side, h), Qt::white, QColor(0, 40, 110, 150));
        word(off, QRectF(side + kSwitchKnob, 0, side, h), QColor(122, 122, 122), QColor(255, 255, 255, 200));
        // The knob: a raised, rounded white key.
        QPainterPath knob;
        knob.addRoundedRect(QRectF(side + 0.5, 0.5, kSwitchKnob - 1, h - 1), 5.5, 5.5);
        p.fillPath(knob, vertical(0, h, QColor(252, 252, 252), QColor(214, 214, 214)));
        p.setPen(QPen(QColor(142, 142, 142), 1));
        p.drawPath(knob);
    });
}

std::shared_ptr<Image> spinner(bool large, const Color& color) {
    const double size = large ? 37 : 20;
    const std::string key = std::string("spinner:") + (large ? "large:" : "small:") + std::to_string(qt::color(color).rgba());
    return picture(key, size, size, [&](QPainter& p) {
        const double inner = large ? 9 : 4.8, outer = large ? 17 : 9.2, width = large ? 3.6 : 2.1;
        // Puts the origin at the centre, so each spoke runs from the inner to the outer radius
        // along its angle.
        p.translate(size / 2, size / 2);
        for (int i = 0; i < 12; ++i) {
            // Spoke 0 points up; the ones behind it, anticlockwise, fade.
            QColor c = qt::color(color);
            // Alpha falls evenly from 1 at spoke 0 to 0.22 at spoke 11. It is set outright, so the
            // given colour's own alpha plays no part.
            c.setAlphaF(float(1.0 - 0.78 * (i / 11.0)));
            QPen pen(c, width, Qt::SolidLine, Qt::RoundCap);
            p.setPen(pen);
            // Steps of 30 degrees. As y grows downwards, a falling angle turns anticlockwise:
            // spoke 3 is at -180 degrees and points left.
            const double a = -std::numbers::pi / 2 - i * std::numbers::pi / 6;
            p.drawLine(QPointF(inner * std::cos(a), inner * std::sin(a)), QPointF(outer * std::cos(a), outer * std::sin(a)));
        }
    });
}

// The caller's painter is used as it comes, so smooth edges depend on its render hints. The widths
// should add up to the rectangle's width; they are neither checked nor scaled.
void paintSegments(QPainter& p, const Rect& rect, const std::vector<double>& widths, int selected) {
    const QRectF r = qt::rect(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = std::min(8.0, r.height() / 2);
    QPainterPath shape;
    shape.addRoundedRect(r, radius, radius);
    p.save();
    p.fillPath(shape, vertical(r.top(), r.bottom(), QColor(255, 255, 255), QColor(224, 224, 228)));
    p.setClipPath(shape);
    // Starts at the rectangle's own edge, not the inset one; the clip trims the outer segments to
    // the rounded ends. Widths of 60, 80 and 60 from x = 10 put dividers at 70 and 150.
    double x = rect.x();
    for (size_t i = 0; i < widths.size(); ++i) {
        if (int(i) == selected)
            p.fillRect(QRectF(x, r.top(), widths[i], r.height()),
                       vertical(r.top(), r.bottom(), QColor(82, 140, 232), QColor(28, 90, 206)));
        // Drawn after this segment's fill, so a selected segment does not cover the divider on its
        // left. The first segment has none.
        if (i > 0) {
            p.setPen(QPen(QColor(140, 140, 146), 1));
            p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
        }
        x += widths[i];
    }
    p.restore();
    // Outside the save and restore, so this pen and the empty brush stay set on the caller's
    // painter.
    p.setPen(QPen(QColor(128, 128, 134), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

}  // namespace platform::ui::art
