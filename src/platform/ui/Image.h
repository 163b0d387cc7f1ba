#pragma once
// An immutable picture with a size in points and a scale (pixels per point). Shared between threads.

#include <memory>
#include <string>

#include "platform/ui/Geometry.h"

namespace platform::ui {

class Image {
public:
    // A PNG or JPEG file; nullptr when it is missing or unreadable. A file whose name ends in "@2x"
    // before its extension and device suffix ("card@2x.png", "atlas@2x~ipad.png") has scale 2.
    static std::shared_ptr<Image> fromFile(const std::string& path);
    // Encoded PNG or JPEG bytes (a download); nullptr when they are no picture.
    static std::shared_ptr<Image> fromData(const std::string& bytes, double scale = 1);
    // A bundle picture by name ("backButton.png", "main_menu/logo", "tableBg~ipad.png"), picking the
    // device and scale variant: name@2x~ipad.png, name@2x.png (scale 2 screens), name~ipad.png, name.png
    // ("~iphone" on a phone); without an extension ".png" is assumed. Cached; nullptr when none exists.
    static std::shared_ptr<Image> named(const std::string& name);

    Size size() const;  // points: pixels / scale
    double scale() const;
    int pixelWidth() const;
    int pixelHeight() const;

    // A darkened copy for pressed buttons: drawn at its size in points (whole points) into a scale-1
    // bitmap, then every pixel that is not fully transparent loses about 117/255 of each colour
    // channel (255 becomes 139, 100 becomes 55). It keeps the caps of a stretchable picture.
    std::shared_ptr<Image> darkened() const;

    // Encoded bytes at the picture's pixel size; empty if encoding failed. JPEG has no transparency:
    // transparent parts come out white, as on paper. quality runs from 0 (smallest) to 1 (best).
    std::string jpegData(double quality) const;
    std::string pngData() const;
    // A copy that stretches only its middle when drawn larger or smaller: the left `leftCap` points
    // and the right (width − leftCap − 1) points keep their width, the one-point column between them
    // stretches; the same with `topCap` for the height. A cap of 0 (or one as wide as the picture)
    // stretches that direction whole. Caps shrink in proportion where the space is smaller than both.
    std::shared_ptr<Image> stretchable(int leftCap, int topCap) const;
    int leftCapWidth() const;
    int topCapHeight() const;
    // The same pixels at another scale (pixels per point), so at another size in points.
    std::shared_ptr<Image> withScale(double scale) const;

    struct Impl;
    explicit Image(std::unique_ptr<Impl> impl);
    ~Image();
    const Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::ui
