#pragma once
// A view whose picture is drawn with GL: its owner renders into a framebuffer object whose colour
// renderbuffer gets its storage from the view, and presents it; the frame read back becomes the view's
// contents, composited with the other views, so views above it cover it. Opaque. Main thread only.

#include <memory>

#include "platform/ui/Bitmap.h"
#include "platform/ui/View.h"

namespace platform::gl {

class GLView : public ui::View {
public:
    explicit GLView(const ui::Rect& frame = {});
    ~GLView() override;

    // Pixels per point of the colour buffer.
    double contentScaleFactor() const { return contentScale_; }
    void setContentScaleFactor(double scale);

    // Gives the bound GL_RENDERBUFFER storage of the view's size in pixels (the current context's).
    void renderbufferStorageFromDrawable();
    // Reads the bound framebuffer, the storage's size, and shows it as the view's contents; false when
    // there is no storage yet. A redraw asked for before it is done with: displayLayer() does not run
    // for it.
    bool presentRenderbuffer();

    // The last presented frame, top row first, opaque; empty before the first.
    ui::Bitmap presentedFrame() const;
    int presentedFrameCount() const { return presentedCount_; }

protected:
    // The redraw asked for by setNeedsDisplay(): runs once before the next window frame that shows the
    // view, however often it was asked for.
    virtual void displayLayer() {}

private:
    double contentScale_ = 1;
    int storageWidth_ = 0, storageHeight_ = 0;
    bool displaying_ = false;
    int presentedCount_ = 0;
    struct Backing;  // the read-back pixels, kept between frames
    std::unique_ptr<Backing> backing_;
};

}  // namespace platform::gl
