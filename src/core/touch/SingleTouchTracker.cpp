#include "core/touch/SingleTouchTracker.h"

#include <algorithm>

using namespace platform::ui;

void SingleTouchTracker::began(const TouchSet& touches) {
    if (touches.size() != 1) return;
    touch_ = touches.front();
    movement_ = {};
    startTime_ = touch_->timestamp();
}

bool SingleTouchTracker::isAmong(const TouchSet& touches) const {
    return touch_ && std::find(touches.begin(), touches.end(), touch_) != touches.end();
}

void SingleTouchTracker::addStep(const View* view) {
    if (!touch_) return;
    movement_ = movement_ + (touch_->locationInView(view) - touch_->previousLocationInView(view));
}

double SingleTouchTracker::elapsed() const { return touch_ ? touch_->timestamp() - startTime_ : 0; }
