/*
 * Gives figures their picture, their parent's frame and the repeating timer that drives move().
 */
#include "menu/movingObject.h"

#include "platform/foundation/Device.h"
#include "platform/ui/Image.h"

using namespace platform::ui;

namespace {
constexpr double kTick = 1.0 / 60;
}  // namespace

movingObject::movingObject(const std::string& imageName) : ImageView(Image::named(imageName)) { setCenter({-1, -1}); }

movingObject::~movingObject() {
    if (myTimer_) myTimer_->invalidate();
}

Rect movingObject::parentFrame() const { return superview() ? superview()->frame() : Rect(); }

void movingObject::startTicking() {
    // A restart must drop the old timer, or two would run and the figure would take two steps per
    // tick.
    if (myTimer_) myTimer_->invalidate();
    myTimer_ = schedule(kTick, true, &movingObject::move);
}

bool movingObject::isTablet() { return platform::Device::current().isTablet(); }
