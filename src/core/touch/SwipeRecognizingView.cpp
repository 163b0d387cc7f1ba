/*
 * Passes touch events to a tracker and turns its sums into calls on the target. A swipe is
 * reported during the move, as soon as it is long enough, while a tap is decided when the touch
 * lifts.
 */
#include "core/touch/SwipeRecognizingView.h"

#include <cmath>

using namespace platform::ui;

namespace {
constexpr double kMaxDuration = 1.0;
constexpr double kMinDistance = 100;
constexpr double kMaxDrift = 50;
}  // namespace

bool SwipeRecognizingView::setOutlet(const std::string& name, const Reference& object) {
    if (name != "target") return false;
    setTarget(object.as<SwipeRecognizingViewTarget>());
    return true;
}

void SwipeRecognizingView::touchesBegan(const TouchSet& touches, const Event& event) {
    View::touchesBegan(touches, event);
    tracker_.began(touches, this);
}

void SwipeRecognizingView::touchesMoved(const TouchSet& touches, const Event& event) {
    View::touchesMoved(touches, event);
    if (!tracker_.isAmong(touches)) return;
    tracker_.addStep(this);
    const double elapsed = tracker_.elapsed();
    const Point m = tracker_.movement();
    // A slow touch stops being followed, but the event that finds it late still counts.
    if (elapsed > kMaxDuration) tracker_.drop();
    // Too much drift only skips this event; the touch stays followed and may still swipe if it
    // comes back within 50 points.
    if (std::fabs(m.y) >= kMaxDrift) return;
    if (m.x > kMinDistance) {
        // Dropped before the call, so one touch gives at most one swipe and its lift is not taken
        // for a tap.
        tracker_.drop();
        if (auto t = target()) t->goPrev(this);
    } else if (m.x < -kMinDistance) {
        tracker_.drop();
        if (auto t = target()) t->goNext(this);
    }
}

void SwipeRecognizingView::touchesEnded(const TouchSet& touches, const Event& event) {
    View::touchesEnded(touches, event);
    if (!tracker_.isAmong(touches)) return;
    // Worked out before the drop, because elapsed() is 0 without a touch.
    const bool tap = tracker_.touch()->tapCount() == 1 && tracker_.elapsed() < kMaxDuration;
    tracker_.drop();
    if (tap)
        if (auto t = target()) t->proceedTap(this);
}

void SwipeRecognizingView::touchesCancelled(const TouchSet& touches, const Event& event) {
    View::touchesCancelled(touches, event);
    if (tracker_.isAmong(touches)) tracker_.drop();
}
