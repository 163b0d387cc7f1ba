#pragma once
// 2-D drawing in points on a Bitmap (or on a view's backing image inside View::draw). The origin is
// the top-left corner, y grows downward; images are drawn upright.

#include <memory>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

namespace platform::ui {

class Bitmap;
class Image;

enum class TextAlignment { Left, Center, Right };

struct TextStyle {
    TextAlignment alignment = TextAlignment::Left;
    int numberOfLines = 1;  // 0: as many as the text needs
    LineBreakMode lineBreakMode = LineBreakMode::TruncateTail;
    Color shadowColor = Color::clear();
    Size shadowOffset{0, -1};
};

class Canvas {
public:
    explicit Canvas(Bitmap& bitmap);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    Rect bounds() const;  // the whole drawing area in points
    double scale() const;

    void save();
    void restore();
    void translate(double dx, double dy);
    void scaleBy(double sx, double sy);
    void clip(const Rect& rect);
    void setAlpha(double alpha);  // for what is drawn next

    void clear(const Rect& rect);  // to transparent
    void fill(const Rect& rect, const Color& color);
    void fillEllipse(const Rect& rect, const Color& color);
    void stroke(const Rect& rect, const Color& color, double lineWidth = 1);
    void strokeLine(const Point& from, const Point& to, const Color& color, double lineWidth = 1);
    void drawImage(const Image& image, const Rect& rect);  // stretched into rect
    // Top-aligned text within rect's width, wrapped by words when more than one line is allowed; what
    // does not fit is left out or cut as the style's line-break mode says.
    void drawText(const std::string& text, const Rect& rect, const Font& font, const Color& color,
                  const TextStyle& style = {});

    struct Impl;
    explicit Canvas(std::unique_ptr<Impl> impl);
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::ui
