/*
 * Draws an optional picture under a translucent red layer and turns a two-finger landing into one
 * call on the stored target.
 */
#include "core/layout/PatternBackground.h"

#include "platform/ui/Canvas.h"

using namespace platform::ui;

namespace {
Rect frameFor(const std::shared_ptr<Image>& image) {
    const Size s = image ? image->size() : Size{};
    return Rect(0, 0, s.width, s.height);
}
}  // namespace

PatternBackground::PatternBackground(std::shared_ptr<Image> image) : View(frameFor(image)), image_(std::move(image)) {
    setUserInteractionEnabled(true);
    // Without this a second finger would not be delivered, and touchesBegan could not see two
    // touches.
    setMultipleTouchEnabled(true);
    setRedrawsOnResize(true);
}

void PatternBackground::setImage(std::shared_ptr<Image> image) {
    // Compares pointers, so setting the same picture object again causes no redraw.
    if (image == image_) return;
    image_ = std::move(image);
    setNeedsDisplay();
}

void PatternBackground::draw(Canvas& canvas) {
    const Rect r = canvas.bounds();
    if (image_) canvas.drawImage(*image_, r);
    canvas.fill(r, Color::rgb(1, 0, 0, 0.25));
}

void PatternBackground::touchesBegan(const TouchSet& touches, const Event&) {
    if (touches.size() == 2) targetAction_.send();
}
