/*
 * Decodes pictures, finds their bundle variants, encodes them again and draws them. Decoding from
 * a file or from bytes ends in qt::imageFromQImage, which settles one pixel format and a positive
 * scale. The methods that alter a picture leave the original alone: withScale and stretchable copy
 * its Impl, and darkened draws a new one. The cache behind Image::named is shared between callers
 * and guarded by a mutex. Caps are kept in points and become pixels only when drawn.
 */
#include "platform/ui/Image.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Device.h"
#include "platform/ui/internal/QtInterop.h"

namespace platform::ui {

namespace {
// "name@2x.png", "name@2x~ipad.png": scale 2.
bool namesDoubleScale(const std::string& path) {
    // The folder part goes first, so that a dot or "~" in a folder name is not taken for the
    // file's own.
    std::string file = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    size_t dot = file.find_last_of('.');
    std::string stem = dot == std::string::npos ? file : file.substr(0, dot);
    size_t tilde = stem.find('~');
    if (tilde != std::string::npos) stem = stem.substr(0, tilde);
    // The length test must come first: for a stem under three characters, size() - 3 would wrap
    // around and compare would throw.
    return stem.size() >= 3 && stem.compare(stem.size() - 3, 3, "@2x") == 0;
}

std::string encoded(const QImage& image, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image)) return {};
    return bytes.toStdString();
}

// Held around each use of the map below.
std::mutex gNamedMutex;
std::map<std::string, std::shared_ptr<Image>>& namedCache() {
    // Never deleted, so the map outlives the static objects destroyed at exit.
    static auto* cache = new std::map<std::string, std::shared_ptr<Image>>;
    return *cache;
}
}  // namespace

Image::Image(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Image::~Image() = default;

namespace qt {
std::shared_ptr<Image> imageFromQImage(const QImage& image, double scale) {
    if (image.isNull()) return nullptr;
    auto impl = std::make_unique<Image::Impl>();
    impl->image = image.format() == QImage::Format_ARGB32_Premultiplied
                      ? image
                      : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Zero, a negative number or NaN becomes 1, because size() divides by the scale.
    impl->scale = scale > 0 ? scale : 1;
    return std::make_shared<Image>(std::move(impl));
}
}  // namespace qt

std::shared_ptr<Image> Image::fromFile(const std::string& path) {
    if (path.empty()) return nullptr;
    QImageReader reader(qt::string(path));
    // An orientation tag in the file is not applied; the pixels stay as stored.
    reader.setAutoTransform(false);
    QImage image = reader.read();
    if (image.isNull()) return nullptr;
    return qt::imageFromQImage(image, namesDoubleScale(path) ? 2 : 1);
}

std::shared_ptr<Image> Image::fromData(const std::string& bytes, double scale) {
    if (bytes.empty()) return nullptr;
    // Bytes that do not decode give a null QImage, which imageFromQImage answers with nullptr.
    QImage image = QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), int(bytes.size()));
    return qt::imageFromQImage(image, scale);
}

std::shared_ptr<Image> Image::named(const std::string& name) {
    if (name.empty()) return nullptr;
    const Device& device = Device::current();
    // The same name can lead to different files, so the device kind and scale are part of the key.
    const std::string key = name + (device.isTablet() ? "|pad|" : "|phone|") + std::to_string(device.scale());
    {
        std::lock_guard<std::mutex> lock(gNamedMutex);
        auto it = namedCache().find(key);
        if (it != namedCache().end()) return it->second;
    }
    std::string base = name, ext = "png";
    size_t slash = name.find_last_of('/');
    size_t dot = name.find_last_of('.');
    // A dot counts only after the last slash: "v1.2/logo" has no extension and is looked up as
    // "v1.2/logo.png".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        base = name.substr(0, dot);
        ext = name.substr(dot + 1);
    }
    const std::string deviceSuffix = device.isTablet() ? "~ipad" : "~iphone";
    const bool explicitVariant = base.find('~', slash == std::string::npos ? 0 : slash) != std::string::npos ||
                                 namesDoubleScale(base);
    std::vector<std::string> candidates;
    if (explicitVariant) {
        candidates.push_back(base + "." + ext);
    } else {
        std::vector<std::string> doubled = {base + "@2x" + deviceSuffix, base + "@2x"};
        std::vector<std::string> plain = {base + deviceSuffix, base};
        // On a scale 2 phone "logo" is tried as logo@2x~iphone, logo@2x, logo~iphone, logo; below
        // scale 2 the last two come first. The other pair remains as a fallback, and fromFile
        // takes the scale from the file found.
        if (device.scale() >= 2) {
            candidates = doubled;
            candidates.insert(candidates.end(), plain.begin(), plain.end());
        } else {
            candidates = plain;
            candidates.insert(candidates.end(), doubled.begin(), doubled.end());
        }
        for (auto& c : candidates) c += "." + ext;
    }
    std::shared_ptr<Image> image;
    for (const auto& c : candidates) {
        std::string path = Bundle::pathForResource(c);
        if (path.empty()) continue;
        image = fromFile(path);
        // A file that exists but does not decode does not end the search.
        if (image) break;
    }
    if (image) {
        // The files were read without the lock, so another thread may have stored this key
        // meanwhile: emplace keeps that entry and this call returns its own copy. A miss is not
        // stored, so the next call searches again.
        std::lock_guard<std::mutex> lock(gNamedMutex);
        namedCache().emplace(key, image);
    }
    return image;
}

Size Image::size() const {
    return {impl_->image.width() / impl_->scale, impl_->image.height() / impl_->scale};
}
double Image::scale() const { return impl_->scale; }
int Image::pixelWidth() const { return impl_->image.width(); }
int Image::pixelHeight() const { return impl_->image.height(); }

std::shared_ptr<Image> Image::darkened() const {
    Size s = size();
    // Fractions of a point are cut off: 5 pixels at scale 2 are 2.5 points and give 2.
    Bitmap bitmap(int(s.width), int(s.height), 1);
    if (bitmap.isEmpty()) return nullptr;
    {
        // The block ends the canvas before the pixels are changed directly.
        Canvas canvas(bitmap);
        canvas.drawImage(*this, Rect(0, 0, int(s.width), int(s.height)));
    }
    uint8_t* row = bitmap.data();
    for (int y = 0; y < bitmap.height(); ++y, row += bitmap.bytesPerRow()) {
        for (int x = 0; x < bitmap.width(); ++x) {
            uint8_t* px = row + 4 * x;
            if (px[3] == 0) continue;
            for (int c = 0; c < 3; ++c) {
                unsigned v = px[c];
                // Divides v * 117 by about 255 with shifts. For 255: 29835 plus 116 is 29951,
                // shifted 116, leaving 139. The result never exceeds v, so a colour within its
                // alpha stays within it.
                px[c] = uint8_t(v - ((v * 117 + ((v * 117) >> 8)) >> 8));
            }
        }
    }
    auto dark = bitmap.makeImage();
    // Caps are in points, so they fit the scale 1 copy unchanged.
    return dark && impl_->isStretchable() ? dark->stretchable(impl_->leftCap, impl_->topCap) : dark;
}

std::string Image::jpegData(double quality) const {
    // A format without alpha, filled white first, so the picture blends onto white.
    QImage flat(impl_->image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter painter(&flat);
        painter.drawImage(0, 0, impl_->image);
    }
    // Quality is clamped before scaling: 0.85 gives 85, and 3 gives 100.
    return encoded(flat, "jpeg", int(std::lround(std::clamp(quality, 0.0, 1.0) * 100)));
}

// A quality of -1 leaves the writer at its default setting.
std::string Image::pngData() const { return encoded(impl_->image, "png", -1); }

std::shared_ptr<Image> Image::stretchable(int leftCap, int topCap) const {
    // Copying the Impl keeps the scale, and the QImage shares its pixels.
    auto impl = std::make_unique<Impl>(*impl_);
    impl->leftCap = std::max(0, leftCap);
    impl->topCap = std::max(0, topCap);
    return std::make_shared<Image>(std::move(impl));
}

int Image::leftCapWidth() const { return impl_->leftCap; }
int Image::topCapHeight() const { return impl_->topCap; }

std::shared_ptr<Image> Image::withScale(double scale) const {
    auto impl = std::make_unique<Impl>(*impl_);  // QImage shares the pixels
    impl->scale = scale > 0 ? scale : 1;
    return std::make_shared<Image>(std::move(impl));
}

namespace qt {
void drawImage(QPainter& p, const QRectF& r, const Image& image) {
    const Image::Impl& im = image.impl();
    if (!im.isStretchable()) {
        p.drawImage(r, im.image);
        return;
    }
    // Stops along one axis, in source points and in the destination: cap, one stretched point, cap.
    struct Axis {
        double src[4], dst[4];
        int parts = 1;
    };
    auto axis = [](int cap, double length, double start, double target) {
        Axis a;
        // One point must remain between the caps; a cap of 10 in a length of 10 leaves none, so
        // the axis is stretched whole.
        if (cap <= 0 || cap + 1 > length) {
            a.src[0] = 0, a.src[1] = length;
            a.dst[0] = start, a.dst[1] = start + target;
            return a;
        }
        double first = cap, last = std::max(0.0, length - cap - 1);
        // With length 30 and cap 10 the ends are 10 and 19. A target of 100 leaves 71 for the
        // middle; a target of 20 scales the ends by 20/29 and leaves the middle nothing.
        if (first + last > std::fabs(target)) {
            const double k = std::fabs(target) / (first + last);
            first *= k;
            last *= k;
        }
        a.parts = 3;
        const double src[4] = {0, double(cap), cap + 1.0, length};
        const double dst[4] = {start, start + first, start + target - last, start + target};
        std::copy(src, src + 4, a.src);
        std::copy(dst, dst + 4, a.dst);
        return a;
    };
    const double s = im.scale;
    const Axis h = axis(im.leftCap, im.image.width() / s, r.x(), r.width());
    const Axis v = axis(im.topCap, im.image.height() / s, r.y(), r.height());
    const bool smooth = p.testRenderHint(QPainter::SmoothPixmapTransform);
    for (int j = 0; j < v.parts; ++j) {
        for (int i = 0; i < h.parts; ++i) {
            // The source stops are in points, while QImage is addressed in pixels, hence the
            // factor s.
            const QRectF from(h.src[i] * s, v.src[j] * s, (h.src[i + 1] - h.src[i]) * s, (v.src[j + 1] - v.src[j]) * s);
            const QRectF to(h.dst[i], v.dst[j], h.dst[i + 1] - h.dst[i], v.dst[j + 1] - v.dst[j]);
            // Skips pieces without area, such as the middle when shrunken caps fill the target.
            if (from.isEmpty() || to.width() == 0 || to.height() == 0) continue;
            // The stretched middle is one colour across: nearest sampling draws it exactly, and fast.
            p.setRenderHint(QPainter::SmoothPixmapTransform, smooth && (h.parts == 1 || i != 1) && (v.parts == 1 || j != 1));
            p.drawImage(to, im.image, from);
        }
    }
    // Gives the caller's painter back its own hint, which the loop changed.
    p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}
}  // namespace qt

}  // namespace platform::ui
