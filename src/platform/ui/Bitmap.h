#pragma once
// An offscreen bitmap: RGBA bytes with premultiplied alpha, rows of 4 x width bytes, top row first,
// zero-filled (transparent black) when made. Draw into it with a Canvas; make an Image of it.

#include <cstdint>
#include <memory>

#include "platform/ui/Geometry.h"

namespace platform::ui {

class Image;

class Bitmap {
public:
    struct Pixel {
        uint8_t red = 0, green = 0, blue = 0, alpha = 0;
        bool operator==(const Pixel&) const = default;
    };

    // A size of zero or less gives an empty bitmap that ignores drawing.
    Bitmap(int pixelWidth, int pixelHeight, double scale = 1);
    ~Bitmap();
    Bitmap(Bitmap&&) noexcept;
    Bitmap& operator=(Bitmap&&) noexcept;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    int width() const;   // pixels
    int height() const;  // pixels
    double scale() const;
    Size size() const;  // points
    bool isEmpty() const;

    uint8_t* data();
    const uint8_t* data() const;
    int bytesPerRow() const;

    // Out-of-range coordinates give a transparent pixel.
    Pixel pixel(int x, int y) const;
    Pixel pixelAtPoint(const Point& p) const;  // the pixel under a point

    std::shared_ptr<Image> makeImage() const;

    struct Impl;
    Impl& impl() { return *impl_; }
    const Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::ui
