#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

Label::Label(const Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
    setOpaque(false);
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

Size Label::textSize(double maxWidth) const { return font_.sizeOfText(text_, maxWidth, style_.numberOfLines); }

int Label::linesThatFit(double height) const {
    const int fit = std::max(1, int(std::floor(height / font_.lineHeight() + 1e-6)));
    return style_.numberOfLines == 0 ? fit : std::min(style_.numberOfLines, fit);
}

void Label::draw(Canvas& canvas) {
    const Rect b = canvas.bounds();
    if (text_.empty()) return;
    TextStyle style = style_;
    style.numberOfLines = linesThatFit(b.height());
    const Size need = font_.sizeOfText(text_, b.width(), style.numberOfLines);
    const double y = b.y() + (b.height() - need.height) / 2;
    canvas.drawText(text_, Rect(b.x(), y, b.width(), need.height), font_, color_, style);
}

}  // namespace platform::ui
