#pragma once
// The one touch that a gesture view follows: taken when exactly one touch begins (with several at
// once the followed touch stays), with its start time and place and its movement summed over its
// move events.

#include <memory>

#include "platform/ui/Touch.h"

class SingleTouchTracker {
public:
    // The start place is taken in the view's coordinates.
    void began(const platform::ui::TouchSet& touches, const platform::ui::View* view);
    // Whether the followed touch is among these (events passed up from subviews carry other touches).
    bool isAmong(const platform::ui::TouchSet& touches) const;
    // Adds the followed touch's last step, in the view's coordinates, to the movement.
    void addStep(const platform::ui::View* view);
    // addStep(), then the touch is dropped once it can no longer be a tap: older than 1 s, or more
    // than 30 points from its start on either axis.
    void addTapStep(const platform::ui::View* view);
    // Seconds from the touch's start to its last change.
    double elapsed() const;
    const platform::ui::Point& movement() const { return movement_; }
    const platform::ui::Point& startLocation() const { return startLocation_; }
    const std::shared_ptr<platform::ui::Touch>& touch() const { return touch_; }
    bool isTracking() const { return touch_ != nullptr; }
    void drop() { touch_.reset(); }

private:
    std::shared_ptr<platform::ui::Touch> touch_;
    double startTime_ = 0;
    platform::ui::Point startLocation_;
    platform::ui::Point movement_;
};
