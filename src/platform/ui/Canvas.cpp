/*
 * Draws shapes, images and text with QPainter, taking coordinates in points and scaling them to
 * the target's pixels. Drawing calls ask Impl::p() for the painter, which opens at first use and
 * stays open until end(); when there is nothing to draw on, they get null and do nothing.
 * Translation, scaling, clip and opacity stay in force until a matching restore(). Text is broken
 * into lines by layoutText, which also serves font measuring, so measured and drawn text agree.
 */
#include "platform/ui/Canvas.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

#include "platform/ui/internal/QtInterop.h"

namespace platform::ui {

namespace qt {

QImage newImage(int width, int height, QImage::Format format) {
    QImage image(width, height, format);
    image.fill(Qt::transparent);
    // 72 dpi: a point-size font is then measured and drawn in our points.
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    return image;
}

// Font metrics depend on the device's resolution, so measuring uses this one-pixel image instead
// of the screen. It is made at the first call and never freed.
const QPaintDevice* metricsDevice() {
    static const QImage* device = new QImage(newImage(1, 1, QImage::Format_ARGB32_Premultiplied));
    return device;
}

QFont font(const Font& f) {
    QFont q;
    if (!f.family().empty()) q.setFamily(string(f.family()));
    q.setBold(f.isBold());
    // Qt accepts only point sizes above zero, so zero or a negative size becomes 1.
    q.setPointSizeF(f.size() > 0 ? f.size() : 1);
    // Unhinted, so that text measures the same at every scale.
    q.setHintingPreference(QFont::PreferNoHinting);
    return q;
}

namespace {
// The width QTextLayout gives the text on one line. The tail of a "y" or the hook of an "f" may reach past the
// advance; the layout counts that part when it breaks lines, so a box only as wide as the advance drops the last
// letter to a second line.
double oneLineWidth(const QString& text, const QFont& font) {
    QTextLayout layout(text, font, const_cast<QPaintDevice*>(metricsDevice()));
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) line.setLineWidth(1e9);
    layout.endLayout();
    return line.isValid() ? line.naturalTextWidth() : 0;
}
}  // namespace

// Breaks text into lines with their widths; a maxWidth of zero or less means no limit. One line in
// a truncating mode takes a short path: newlines become spaces and the text is elided if too wide.
// Other cases go through QTextLayout line by line.
std::vector<TextLine> layoutText(const std::string& text, const QFont& font, double maxWidth, int numberOfLines,
                                 LineBreakMode mode) {
    std::vector<TextLine> out;
    QFontMetricsF metrics(font, metricsDevice());
    QString all = string(text);
    const double limit = maxWidth > 0 ? maxWidth : 1e9;
    auto cut = [&](const QString& piece) {
        return metrics.elidedText(piece, mode == LineBreakMode::TruncateHead ? Qt::ElideLeft : Qt::ElideRight, limit);
    };
    if (numberOfLines == 1 && mode != LineBreakMode::WordWrap) {
        QString one = all;
        one.replace(QLatin1Char('\n'), QLatin1Char(' '));
        double width = oneLineWidth(one, font);
        if (maxWidth > 0 && width > maxWidth) {
            one = cut(one);
            width = oneLineWidth(one, font);
        }
        out.push_back({one, width});
        return out;
    }
    // QTextLayout breaks at the line separator character, not at a newline.
    all.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(all, font, const_cast<QPaintDevice*>(metricsDevice()));
    QTextOption option;
    // A single word wider than the limit is broken inside the word instead of overflowing.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(limit);
        // With numberOfLines 2, the second pass finds one line in out, and 1 + 1 == 2 marks it as
        // last. Zero never marks a last line.
        const bool last = numberOfLines > 0 && int(out.size()) + 1 == numberOfLines;
        // The last line of a cut text takes the whole rest, cut to fit.
        const bool takesRest = last && mode != LineBreakMode::WordWrap;
        QString piece = all.mid(line.textStart(), takesRest ? -1 : line.textLength());
        // In a line that takes the rest, separators become spaces; elsewhere they become null
        // characters, which the next statement removes.
        piece.replace(QChar::LineSeparator, takesRest ? QChar(' ') : QChar());
        piece.remove(QChar());
        // Asking for one more line only tests whether text remains after this one. If so, the rest
        // is elided; the loop ends just below, so the extra line is not used.
        if (takesRest && layout.createLine().isValid()) piece = cut(piece);
        else while (piece.endsWith(QLatin1Char(' '))) piece.chop(1);
        out.push_back({piece, oneLineWidth(piece, font)});
        if (last) break;
    }
    layout.endLayout();
    // There is at least one line in the result, so callers that multiply by the line count get a
    // height.
    if (out.empty()) out.push_back({QString(), 0});
    return out;
}

}  // namespace qt

// Returns the open painter or opens one. Without a target it first allocates the lazy image, so no
// pixels are reserved until something is drawn. Null means a size of zero or less, or a null
// image.
QPainter* Canvas::Impl::p() {
    if (painter) return painter.get();
    if (!target) {
        if (lazyWidth <= 0 || lazyHeight <= 0) return nullptr;
        lazy = qt::newImage(lazyWidth, lazyHeight, QImage::Format_ARGB32_Premultiplied);
        target = &lazy;
    }
    if (target->isNull()) return nullptr;
    painter = std::make_unique<QPainter>(target);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    // At scale 2 the point (10, 5) lands on pixel (20, 10).
    painter->scale(scale, scale);
    return painter.get();
}

// Painting must end before the image goes away. A later p() would open a fresh painter without the
// earlier clip, translation or opacity.
void Canvas::Impl::end() {
    if (painter) painter->end();
    painter.reset();
}

// Only a pointer to the bitmap's image is kept, so the bitmap must outlive the canvas.
Canvas::Canvas(Bitmap& bitmap) : impl_(std::make_unique<Impl>()) {
    impl_->target = &bitmap.impl().image;
    impl_->scale = bitmap.scale();
    impl_->points = bitmap.size();
}

Canvas::Canvas(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Canvas::~Canvas() { impl_->end(); }

Rect Canvas::bounds() const { return {impl_->origin, impl_->points}; }
double Canvas::scale() const { return impl_->scale; }

void Canvas::save() {
    if (auto* p = impl_->p()) p->save();
}
void Canvas::restore() {
    if (auto* p = impl_->p()) p->restore();
}
void Canvas::translate(double dx, double dy) {
    if (auto* p = impl_->p()) p->translate(dx, dy);
}
void Canvas::scaleBy(double sx, double sy) {
    if (auto* p = impl_->p()) p->scale(sx, sy);
}
void Canvas::clip(const Rect& rect) {
    // The clip can only shrink; going back to a larger one takes a save() before and a restore()
    // after.
    if (auto* p = impl_->p()) p->setClipRect(qt::rect(rect.standardized()), Qt::IntersectClip);
}
void Canvas::setAlpha(double alpha) {
    // Replaces the current opacity instead of multiplying it: 0.5 set twice is still 0.5.
    if (auto* p = impl_->p()) p->setOpacity(std::clamp(alpha, 0.0, 1.0));
}

void Canvas::clear(const Rect& rect) {
    auto* p = impl_->p();
    if (!p) return;
    p->save();
    // Filling with a transparent colour in the normal mode would leave the pixels as they were;
    // Clear mode erases them.
    p->setCompositionMode(QPainter::CompositionMode_Clear);
    p->fillRect(qt::rect(rect.standardized()), Qt::transparent);
    p->restore();
}

void Canvas::fill(const Rect& rect, const Color& color) {
    if (auto* p = impl_->p()) p->fillRect(qt::rect(rect.standardized()), qt::color(color));
}

void Canvas::fillEllipse(const Rect& rect, const Color& color) {
    auto* p = impl_->p();
    if (!p) return;
    p->save();
    p->setPen(Qt::NoPen);
    p->setBrush(qt::color(color));
    p->drawEllipse(qt::rect(rect.standardized()));
    p->restore();
}

void Canvas::stroke(const Rect& rect, const Color& color, double lineWidth) {
    auto* p = impl_->p();
    if (!p) return;
    p->save();
    QPen pen(qt::color(color));
    pen.setWidthF(lineWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    p->setPen(pen);
    p->setBrush(Qt::NoBrush);
    // Centred on the rectangle's edges, as the phone platform strokes.
    p->drawRect(qt::rect(rect.standardized()));
    p->restore();
}

void Canvas::strokeLine(const Point& from, const Point& to, const Color& color, double lineWidth) {
    auto* p = impl_->p();
    if (!p) return;
    p->save();
    QPen pen(qt::color(color));
    pen.setWidthF(lineWidth);
    // Flat caps end the line exactly at its points; Qt's default square cap would add half the
    // line width at each end.
    pen.setCapStyle(Qt::FlatCap);
    p->setPen(pen);
    p->drawLine(qt::point(from), qt::point(to));
    p->restore();
}

void Canvas::drawImage(const Image& image, const Rect& rect) {
    auto* p = impl_->p();
    if (!p) return;
    qt::drawImage(*p, qt::rect(rect), image);
}

// Only the width of rect limits the text; its height is not consulted, so lines can run below it.
void Canvas::drawText(const std::string& text, const Rect& rect, const Font& font, const Color& color,
                      const TextStyle& style) {
    auto* p = impl_->p();
    if (!p || text.empty()) return;
    QFont f = qt::font(font);
    auto lines = qt::layoutText(text, f, rect.width(), style.numberOfLines, style.lineBreakMode);
    QFontMetricsF m(f, qt::metricsDevice());
    p->save();
    p->setFont(f);
    // QPainter places text by its baseline, so the first line starts one ascent below the top.
    double y = rect.y() + m.ascent();
    for (const auto& line : lines) {
        double x = rect.x();
        // For a 60-point line in a rect at x 10 and 100 wide, centring gives x = 30 and right
        // alignment x = 50.
        if (style.alignment == TextAlignment::Center) x += (rect.width() - line.width) / 2;
        else if (style.alignment == TextAlignment::Right) x += rect.width() - line.width;
        // The shadow is drawn first so that the text covers it.
        if (!style.shadowColor.isClear()) {
            p->setPen(qt::color(style.shadowColor));
            p->drawText(QPointF(x + style.shadowOffset.width, y + style.shadowOffset.height), line.text);
        }
        p->setPen(qt::color(color));
        p->drawText(QPointF(x, y), line.text);
        y += m.height();
    }
    p->restore();
}

}  // namespace platform::ui
