/*
 * Stores the pixels in a QImage held by Impl and converts between pixels and points with the
 * scale. An empty bitmap is a null QImage, which the accessors check before touching memory.
 */
#include "platform/ui/Bitmap.h"

#include <cmath>

#include "platform/ui/internal/QtInterop.h"

namespace platform::ui {

Bitmap::Bitmap(int pixelWidth, int pixelHeight, double scale) : impl_(std::make_unique<Impl>()) {
    // Sizes are divided by the scale, so zero or less becomes 1.
    impl_->scale = scale > 0 ? scale : 1;
    if (pixelWidth > 0 && pixelHeight > 0)
        impl_->image = qt::newImage(pixelWidth, pixelHeight, QImage::Format_RGBA8888_Premultiplied);
}

Bitmap::~Bitmap() = default;
// Moving leaves impl_ null: a moved-from bitmap may only be assigned to or destroyed.
Bitmap::Bitmap(Bitmap&&) noexcept = default;
Bitmap& Bitmap::operator=(Bitmap&&) noexcept = default;

int Bitmap::width() const { return impl_->image.width(); }
int Bitmap::height() const { return impl_->image.height(); }
double Bitmap::scale() const { return impl_->scale; }
Size Bitmap::size() const { return {width() / impl_->scale, height() / impl_->scale}; }
bool Bitmap::isEmpty() const { return impl_->image.isNull(); }

uint8_t* Bitmap::data() { return isEmpty() ? nullptr : impl_->image.bits(); }
const uint8_t* Bitmap::data() const { return isEmpty() ? nullptr : impl_->image.constBits(); }
int Bitmap::bytesPerRow() const { return isEmpty() ? 0 : int(impl_->image.bytesPerLine()); }

Bitmap::Pixel Bitmap::pixel(int x, int y) const {
    if (isEmpty() || x < 0 || y < 0 || x >= width() || y >= height()) return {};
    const uint8_t* p = impl_->image.constScanLine(y) + 4 * x;
    return {p[0], p[1], p[2], p[3]};
}

Bitmap::Pixel Bitmap::pixelAtPoint(const Point& p) const {
    // Rounds down, not toward zero: at scale 2, x = -0.2 becomes pixel -1, which is out of range,
    // instead of pixel 0.
    return pixel(int(std::floor(p.x * impl_->scale)), int(std::floor(p.y * impl_->scale)));
}

std::shared_ptr<Image> Bitmap::makeImage() const {
    if (isEmpty()) return nullptr;
    return qt::imageFromQImage(impl_->image, impl_->scale);
}

}  // namespace platform::ui
