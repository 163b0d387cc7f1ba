#pragma once
// Inside the UI layer only: the Qt objects behind our types, and conversions. Application code never
// includes this header.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

namespace platform::ui {

// Pixels in the fast format for compositing.
struct Image::Impl {
    QImage image;  // Format_ARGB32_Premultiplied, or Format_RGB32 for opaque frames
    double scale = 1;
    int leftCap = 0, topCap = 0;  // points; a stretchable picture has one of them
    bool isStretchable() const { return leftCap > 0 || topCap > 0; }
};

struct Bitmap::Impl {
    QImage image;  // Format_RGBA8888_Premultiplied, 72 dpi so that a point-size font is sized in points
    double scale = 1;
};

struct Canvas::Impl {
    QImage* target = nullptr;  // a bitmap's image, or `lazy` once made
    QImage lazy;               // a view's backing, made on the first drawing call
    int lazyWidth = 0, lazyHeight = 0;
    Point origin;  // of the drawing area: a view's bounds origin
    Size points;
    double scale = 1;
    std::unique_ptr<QPainter> painter;

    QPainter* p();  // nullptr when there is nothing to draw on
    bool began() const { return painter != nullptr; }
    void end();
};

namespace qt {

inline QColor color(const Color& c) {
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha));
}
inline QRectF rect(const Rect& r) { return QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height); }
inline QPointF point(const Point& p) { return QPointF(p.x, p.y); }
inline QString string(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

QFont font(const Font& f);
// A 72-dpi image for measuring and drawing text: a font's point size is then its size in points.
QImage newImage(int width, int height, QImage::Format format);
const QPaintDevice* metricsDevice();

struct TextLine {
    QString text;
    double width = 0;  // as QTextLayout measures it: the last glyph's overhang included
};
// Lays text out as Canvas::drawText and Font::sizeOfText do.
std::vector<TextLine> layoutText(const std::string& text, const QFont& font, double maxWidth, int numberOfLines,
                                 LineBreakMode mode);

std::shared_ptr<Image> imageFromQImage(const QImage& image, double scale);
// Draws a picture over a rectangle in the painter's coordinates: stretched whole, or by its caps.
void drawImage(QPainter& painter, const QRectF& rect, const Image& image);

}  // namespace qt
}  // namespace platform::ui
