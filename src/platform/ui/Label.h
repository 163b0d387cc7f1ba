#pragma once
// A line (or lines) of text, centred vertically in the bounds. Transparent background and no
// touches by default.

#include <string>

#include "platform/ui/Canvas.h"
#include "platform/ui/View.h"

namespace platform::ui {

class Label : public View {
public:
    explicit Label(const Rect& frame = {});

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    Color textColor() const { return color_; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return style_.alignment; }
    void setTextAlignment(TextAlignment alignment);
    Color shadowColor() const { return style_.shadowColor; }
    void setShadowColor(const Color& color);  // clear: no shadow
    Size shadowOffset() const { return style_.shadowOffset; }
    void setShadowOffset(const Size& offset);
    int numberOfLines() const { return style_.numberOfLines; }
    void setNumberOfLines(int lines);  // 0: as many as fit
    LineBreakMode lineBreakMode() const { return style_.lineBreakMode; }
    void setLineBreakMode(LineBreakMode mode);  // cut at the tail by default
    // A one-line text too wide for the label is drawn smaller, down to the minimum font size (then
    // cut as the line-break mode says).
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    double minimumFontSize() const { return minimumFontSize_; }
    void setMinimumFontSize(double size);

    // The size the text needs within a width (0: no limit).
    Size textSize(double maxWidth = 0) const;

    void draw(Canvas& canvas) override;

private:
    int linesThatFit(const Font& font, double height) const;
    Font fittedFont(double width) const;
    std::string text_;
    Font font_ = Font::system(17);
    Color color_ = Color::black();
    TextStyle style_;
    bool adjustsFontSize_ = false;
    double minimumFontSize_ = 0;
};

}  // namespace platform::ui
