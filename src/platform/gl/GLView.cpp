#include "platform/gl/GLView.h"

#include <QImage>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/gl/GLFunctions.h"
#include "platform/ui/internal/QtInterop.h"
#include "platform/ui/internal/ViewInternal.h"

namespace platform::gl {

struct GLView::Backing {
    std::vector<uint32_t> read;  // bottom row first, as GL gives it
    QImage frame;                // top row first; shared with the shown image
};

GLView::GLView(const ui::Rect& frame) : View(frame), backing_(std::make_unique<Backing>()) {
    setOpaque(true);
    impl().display = [this] {
        displaying_ = true;
        displayLayer();
        displaying_ = false;
    };
}

GLView::~GLView() = default;

void GLView::setContentScaleFactor(double scale) {
    if (scale > 0) contentScale_ = scale;
}

void GLView::renderbufferStorageFromDrawable() {
    const ui::Size size = bounds().size;
    storageWidth_ = std::max(0, int(std::lround(size.width * contentScale_)));
    storageHeight_ = std::max(0, int(std::lround(size.height * contentScale_)));
    Functions::current().RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, storageWidth_, storageHeight_);
}

bool GLView::presentRenderbuffer() {
    const int w = storageWidth_, h = storageHeight_;
    if (w <= 0 || h <= 0) return false;
    // GL's rows run bottom to top; BGRA bytes are Qt's 32-bit pixel layout on a little-endian machine.
    backing_->read.resize(size_t(w) * size_t(h));
    const Functions& gl = Functions::current();
    gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl.ReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, backing_->read.data());

    // The shown image shares backing_->frame's pixels; once it is dropped they are written in place.
    impl().contents.reset();
    if (backing_->frame.size() != QSize(w, h)) backing_->frame = QImage(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        const uint32_t* src = backing_->read.data() + size_t(h - 1 - y) * size_t(w);
        auto* dst = reinterpret_cast<uint32_t*>(backing_->frame.scanLine(y));
        // The layer is opaque: what alpha the drawing left is not shown.
        for (int x = 0; x < w; ++x) dst[x] = src[x] | 0xff000000u;
    }
    auto image = std::make_unique<ui::Image::Impl>();
    image->image = backing_->frame;
    image->scale = contentScale_;
    auto shown = std::make_shared<ui::Image>(std::move(image));
    ++presentedCount_;
    if (displaying_) {
        // Inside the window's paint: the view is painted next, nothing to ask for.
        impl().contents = std::move(shown);
        impl().contentsFromDraw = false;
    } else {
        // The frame answers the redraw asked for before it: the window does not draw it again.
        impl().needsDisplay = false;
        setContents(std::move(shown));
    }
    return true;
}

ui::Bitmap GLView::presentedFrame() const {
    const auto& contents = impl().contents;
    if (!contents) return ui::Bitmap(0, 0);
    const QImage& frame = contents->impl().image;
    ui::Bitmap bitmap(frame.width(), frame.height(), contentScale_);
    bitmap.impl().image = frame.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    return bitmap;
}

}  // namespace platform::gl
