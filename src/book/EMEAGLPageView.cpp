#include "book/EMEAGLPageView.h"

#include <cstdlib>

#include "book/EMEAGLBookView.h"
#include "core/base/Globals.h"
#include "platform/foundation/Log.h"
#include "platform/gl/GLFunctions.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

using platform::gl::Functions;
using namespace platform::ui;

namespace {
// The page's length in texture pixels: itself when it is 1 or a power of two, else the next power of two.
unsigned textureLength(float pageLength) {
    const auto length = static_cast<unsigned>(pageLength);
    if (length == 1 || (length != 0 && (length & (length - 1)) == 0)) return length;
    unsigned power = 1;
    while (power < length) power <<= 1;
    return power;
}

// The picture's frame on a page that is not its size, in points: left, top, width, height.
struct PictureFrame {
    float left, top, width, height;
};
PictureFrame pictureFrame(bool tablet, bool portrait) {
    if (tablet) return portrait ? PictureFrame{64, 85, 640, 854} : PictureFrame{152, 114, 720, 540};
    return portrait ? PictureFrame{0, 26, 320, 427} : PictureFrame{60, 25, 360, 270};
}
}  // namespace

EMEAGLPageView::EMEAGLPageView(EMEAGLBookView* bookView, const RectF& pageRect)
    : bookView_(bookView), pageRect_(pageRect) {
    width_ = textureLength(pageRect.size.width);
    height_ = textureLength(pageRect.size.height);
    maxS_ = pageRect.size.width / (float(width_) + 0.5f);
    maxT_ = pageRect.size.height / (float(height_) + 0.5f);
}

EMEAGLPageView::~EMEAGLPageView() {
    if (openGLFinalized_) return;
    // A page's texture lives in its book's context: the owner must clean it up there first.
    platform::Log::line("Assertion failed: openGLFinalized == YES");
    std::abort();
}

void EMEAGLPageView::initCoordsForActiveSide(int side) {
    bended_ = false;
    activeSide_ = side;
    const float sigma = side == 0 ? 1.0f : -1.0f;
    const float w = pageRect_.size.width, h = pageRect_.size.height;
    for (int i = 0; i <= 2; ++i) {
        for (int j = 0; j <= 2; ++j) {
            setGridElement(vertexCoordinates_, i, j, vc(sigma * w * float(i) / 2, h * float(j) / 2, 0));
            setGridTexture(textureCoordinates_, i, j, tc(float(i) / 2 * maxS_, 1 - float(j) / 2 * maxT_));
        }
    }
}

RectF EMEAGLPageView::drawingRectForImageSize(const SizeF& imageSize) const {
    const SizeF page = pageRect_.size;
    if (imageSize.width == page.width && imageSize.height == page.height) return {{0, 0}, page};
    const PictureFrame f = pictureFrame(isIpad, page.width < page.height);
    const float s = displayScale;
    return {{f.left * s, page.height - f.top * s - f.height * s}, {f.width * s, f.height * s}};
}

void EMEAGLPageView::setImage(const std::shared_ptr<Image>& image) {
    if (openGLFinalized_) return;
    Bitmap bitmap(int(width_), int(height_), 1);
    {
        Canvas canvas(bitmap);
        canvas.fill(Rect(0, 0, width_, height_), Color::white());
        if (image) {
            const Size size = image->size();
            const RectF r = drawingRectForImageSize({float(size.width), float(size.height)});
            // The rectangle's origin is the lower-left corner; the canvas counts from the top row, which
            // is also the texture's first row.
            canvas.drawImage(*image, Rect(r.origin.x, float(height_) - r.origin.y - r.size.height, r.size.width,
                                          r.size.height));
        }
    }
    const Functions& gl = Functions::current();
    if (texture_ != 0) gl.DeleteTextures(1, &texture_);
    gl.GenTextures(1, &texture_);
    gl.BindTexture(GL_TEXTURE_2D, texture_);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, GLsizei(width_), GLsizei(height_), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                  bitmap.data());
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    if (bookView_) bookView_->setNeedsDisplay();
}

void EMEAGLPageView::drawView() {
    const Functions& gl = Functions::current();
    auto drawStrip = [&] {
        gl.VertexPointer(3, GL_FLOAT, 0, vertexCoordinates_.data());
        gl.TexCoordPointer(2, GL_FLOAT, 0, textureCoordinates_.data());
        gl.DrawArrays(GL_TRIANGLE_STRIP, 0, kPageGridSlots);
    };
    // Front: only the triangles that face the viewer (counter-clockwise on screen).
    gl.BindTexture(GL_TEXTURE_2D, texture_);
    gl.FrontFace(GL_CCW);
    drawStrip();
    // Back: the turned-over parts, the picture mirrored.
    gl.BindTexture(GL_TEXTURE_2D, texture_);
    gl.FrontFace(GL_CW);
    drawStrip();
    // The veil over the back: 75 % white.
    const auto& c = precomputedBlendingColor_;
    gl.Disable(GL_TEXTURE_2D);
    gl.Color4f(c[0], c[1], c[2], c[3]);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.FrontFace(GL_CW);
    drawStrip();
    gl.Enable(GL_TEXTURE_2D);
    gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.Color4f(1, 1, 1, 1);
}

void EMEAGLPageView::cleanGLContext() {
    if (texture_ != 0) {
        Functions::current().DeleteTextures(1, &texture_);
        texture_ = 0;
    }
    openGLFinalized_ = true;
}

float EMEAGLPageView::immobileLineX() const { return activeSide_ == 0 ? 0 : pageRect_.size.width; }

RectF EMEAGLPageView::inversePageRect(const RectF& rect) const {
    return {{rect.origin.x, pageRect_.size.height - rect.origin.y}, rect.size};
}
