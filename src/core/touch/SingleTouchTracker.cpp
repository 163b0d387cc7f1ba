/*
 * Follows one touch from its beginning and adds up its steps, so that the views can judge distance
 * and duration. A new single touch replaces the followed one and resets the sums.
 */
#include "core/touch/SingleTouchTracker.h"

#include <algorithm>
#include <cmath>

using namespace platform::ui;

namespace {
constexpr double kMaxTapDuration = 1.0;
constexpr double kMaxTapDistance = 30;
}  // namespace

void SingleTouchTracker::began(const TouchSet& touches, const View* view) {
    if (touches.size() != 1) return;
    touch_ = touches.front();
    startLocation_ = touch_->locationInView(view);
    movement_ = {};
    startTime_ = touch_->timestamp();
}

bool SingleTouchTracker::isAmong(const TouchSet& touches) const {
    return touch_ && std::find(touches.begin(), touches.end(), touch_) != touches.end();
}

void SingleTouchTracker::addStep(const View* view) {
    if (!touch_) return;
    // Steps are signed and cancel out: 20 right and 20 left give 0.
    movement_ = movement_ + (touch_->locationInView(view) - touch_->previousLocationInView(view));
}

void SingleTouchTracker::addTapStep(const View* view) {
    addStep(view);
    // The limits are exclusive, so exactly 30 points still passes.
    if (elapsed() > kMaxTapDuration || std::fabs(movement_.x) > kMaxTapDistance ||
        std::fabs(movement_.y) > kMaxTapDistance)
        drop();
}

double SingleTouchTracker::elapsed() const { return touch_ ? touch_->timestamp() - startTime_ : 0; }
