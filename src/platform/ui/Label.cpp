/*
 * Keeps a text with its font, colour and style and draws it centred vertically. The setters store
 * a value and ask for a redraw; nothing measured is kept, so draw() works it out afresh: first the
 * font that fits the width, then the lines of that font that fit the height, then the block's
 * height.
 */
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

Label::Label(const Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
    setOpaque(false);
    // The fitted font, line count and vertical position all depend on the bounds, so a new size
    // needs a new drawing.
    setRedrawsOnResize(true);
}

void Label::setText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    setNeedsDisplay();
}

void Label::setFont(const Font& font) {
    font_ = font;
    setNeedsDisplay();
}

void Label::setTextColor(const Color& color) {
    color_ = color;
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment) {
    style_.alignment = alignment;
    setNeedsDisplay();
}

void Label::setShadowColor(const Color& color) {
    style_.shadowColor = color;
    setNeedsDisplay();
}

void Label::setShadowOffset(const Size& offset) {
    style_.shadowOffset = offset;
    setNeedsDisplay();
}

void Label::setNumberOfLines(int lines) {
    style_.numberOfLines = std::max(0, lines);
    setNeedsDisplay();
}

void Label::setLineBreakMode(LineBreakMode mode) {
    style_.lineBreakMode = mode;
    setNeedsDisplay();
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts) {
    adjustsFontSize_ = adjusts;
    setNeedsDisplay();
}

void Label::setMinimumFontSize(double size) {
    minimumFontSize_ = std::max(0.0, size);
    setNeedsDisplay();
}

Size Label::textSize(double maxWidth) const {
    return font_.sizeOfText(text_, maxWidth, style_.numberOfLines, style_.lineBreakMode);
}

int Label::linesThatFit(const Font& font, double height) const {
    // The small addition keeps a quotient such as 2.9999999 from losing its third line. A label
    // lower than one line still gets one.
    const int fit = std::max(1, int(std::floor(height / font.lineHeight() + 1e-6)));
    return style_.numberOfLines == 0 ? fit : std::min(style_.numberOfLines, fit);
}

Font Label::fittedFont(double width) const {
    if (!adjustsFontSize_ || style_.numberOfLines != 1 || width <= 0) return font_;
    const double natural = font_.sizeOfText(text_).width;
    if (natural <= width) return font_;
    // Text widths grow about in proportion to the size: start there and step down until it fits.
    const double smallest = std::max(1.0, minimumFontSize_);
    // Rounded down to a half point: size 17, natural width 200 and room 150 give 12.75, so the
    // search starts at 12.5 and goes on with 12, 11.5 and so on, not below the smallest size.
    double size = std::max(smallest, std::floor(font_.size() * width / natural * 2) / 2);
    while (size > smallest && font_.withSize(size).sizeOfText(text_).width > width) size = std::max(smallest, size - 0.5);
    return font_.withSize(size);
}

void Label::draw(Canvas& canvas) {
    const Rect b = canvas.bounds();
    if (text_.empty()) return;
    const Font font = fittedFont(b.width());
    // A copy, so the line count worked out for these bounds does not overwrite the numberOfLines
    // that was set.
    TextStyle style = style_;
    style.numberOfLines = linesThatFit(font, b.height());
    const Size need = font.sizeOfText(text_, b.width(), style.numberOfLines, style.lineBreakMode);
    const double y = b.y() + (b.height() - need.height) / 2;
    canvas.drawText(text_, Rect(b.x(), y, b.width(), need.height), font, color_, style);
}

}  // namespace platform::ui
