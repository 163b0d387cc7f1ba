/*
 * Follows one touch from its start to its lift or cancellation, and turns its moves into event
 * bits that sendActions matches against the registrations. The enabled, highlighted and selected
 * flags combine into state(); a setter that really changes one calls stateDidChange(), where
 * subclasses refresh their look.
 */
#include "platform/ui/Control.h"

#include <algorithm>

#include "platform/ui/Touch.h"

namespace platform::ui {

Control::Control(const Rect& frame) : View(frame) {}

void Control::addTarget(const void* target, Action action, unsigned events) {
    if (!action || events == 0) return;
    actions_.push_back({target, std::move(action), events});
}

// Clears the given bits and erases registrations left with none. One for TouchDown and
// TouchUpInside (1 + 64 = 65) keeps 1 when TouchUpInside is removed.
void Control::removeTarget(const void* target, unsigned events) {
    for (auto& r : actions_)
        if (!target || r.target == target) r.events &= ~events;
    actions_.erase(std::remove_if(actions_.begin(), actions_.end(), [](const auto& r) { return r.events == 0; }),
                   actions_.end());
}

void Control::sendActions(unsigned events) {
    auto keep = weak_from_this().lock();  // an action may remove the control
    auto list = actions_;                 // and change the registrations
    // Going through the copy, a registration removed by an earlier action still runs this time,
    // and one added waits for the next call. Several matching bits still run an action once.
    for (auto& r : list)
        if (r.events & events) r.action(*this);
}

void Control::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is cleared directly, so subclasses get one notification for both changes.
    if (!enabled) highlighted_ = false;
    stateDidChange();
}

void Control::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    stateDidChange();
}

void Control::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    stateDidChange();
}

void Control::setContentHorizontalAlignment(ContentHorizontalAlignment alignment) {
    alignment_ = alignment;
    setNeedsLayout();
}

unsigned Control::state() const {
    unsigned s = ControlStateNormal;
    if (highlighted_) s |= ControlStateHighlighted;
    if (!enabled_) s |= ControlStateDisabled;
    if (selected_) s |= ControlStateSelected;
    return s;
}

bool Control::touchInside(const Touch& touch) const { return bounds().contains(touch.locationInView(this)); }

void Control::touchesBegan(const TouchSet& touches, const Event& event) {
    // While one touch is tracked, further touches on an enabled control are swallowed.
    if (!enabled_ || tracking_) {
        if (!enabled_) View::touchesBegan(touches, event);
        return;
    }
    tracking_ = touches.front();
    inside_ = true;
    setHighlighted(true);
    sendActions(tracking_->tapCount() > 1 ? (ControlEventTouchDown | ControlEventTouchDownRepeat)
                                          : ControlEventTouchDown);
}

void Control::touchesMoved(const TouchSet& touches, const Event& event) {
    if (!tracking_ || std::find(touches.begin(), touches.end(), tracking_) == touches.end()) {
        if (!enabled_) View::touchesMoved(touches, event);
        return;
    }
    const bool inside = touchInside(*tracking_);
    unsigned events = inside ? ControlEventTouchDragInside : ControlEventTouchDragOutside;
    // Crossing the edge adds a second bit: on leaving, DragOutside and DragExit go out together as
    // 8 + 32 = 40.
    if (inside != inside_) events |= inside ? ControlEventTouchDragEnter : ControlEventTouchDragExit;
    inside_ = inside;
    setHighlighted(inside);
    sendActions(events);
}

void Control::touchesEnded(const TouchSet& touches, const Event& event) {
    if (!tracking_ || std::find(touches.begin(), touches.end(), tracking_) == touches.end()) {
        if (!enabled_) View::touchesEnded(touches, event);
        return;
    }
    // Holds the control through the state change and the actions. The position is read before
    // tracking_ is reset, and actions already see isTracking() as false.
    auto keep = weak_from_this().lock();
    const bool inside = touchInside(*tracking_);
    tracking_.reset();
    setHighlighted(false);
    // A control disabled during the touch reports no touch-up.
    if (enabled_) sendActions(inside ? ControlEventTouchUpInside : ControlEventTouchUpOutside);
}

void Control::touchesCancelled(const TouchSet& touches, const Event& event) {
    if (!tracking_ || std::find(touches.begin(), touches.end(), tracking_) == touches.end()) {
        if (!enabled_) View::touchesCancelled(touches, event);
        return;
    }
    tracking_.reset();
    setHighlighted(false);
    sendActions(ControlEventTouchCancel);
}

}  // namespace platform::ui
