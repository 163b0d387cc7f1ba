/*
 * Shows the switch as a picture strip that slides sideways inside a clipping track, at offset 0
 * for on and -kTravel for off. A touch notes where the finger and the strip began, and movement
 * past the slop drags the strip along. Lifting the finger settles the value, slides the strip to
 * its resting place and reports a difference.
 */
#include "platform/ui/Switch.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Touch.h"
#include "platform/ui/internal/ControlArt.h"

namespace platform::ui {

namespace {
constexpr double kTravel = art::kSwitchWidth - art::kSwitchKnob;  // how far the knob goes
constexpr double kSlideDuration = 0.2;
constexpr double kDragSlop = 3;  // a finger that moves less than this taps
}  // namespace

Switch::Switch(const Rect& frame) : Control(Rect(frame.x(), frame.y(), art::kSwitchWidth, art::kSwitchHeight)) {
    setOpaque(false);
    track_ = std::make_shared<View>(Rect(0, 0, art::kSwitchWidth, art::kSwitchHeight));
    track_->setUserInteractionEnabled(false);
    track_->setClipsToBounds(true);
    track_->layer().setCornerRadius(6);
    track_->layer().setBorderWidth(1);
    track_->layer().setBorderColor(Color::rgb255(120, 120, 120));
    strip_ = std::make_shared<ImageView>(art::switchStrip());
    track_->addSubview(strip_);
    addSubview(track_);
    slideTo(restingOffset(false), false);
}

void Switch::setFrame(const Rect& frame) {
    Control::setFrame(Rect(frame.x(), frame.y(), art::kSwitchWidth, art::kSwitchHeight));
}

double Switch::restingOffset(bool on) const { return on ? 0 : -kTravel; }

void Switch::slideTo(double offset, bool animated) {
    // Takes the target at once, even when animated, so a touch during a slide counts from where
    // the strip will rest.
    offset_ = offset;
    const Rect to(offset, 0, strip_->frame().width(), strip_->frame().height());
    if (animated) View::animate(kSlideDuration, [&] { strip_->setFrame(to); });
    else strip_->setFrame(to);
}

void Switch::setOn(bool on, bool animated) {
    on_ = on;
    slideTo(restingOffset(on), animated);
}

void Switch::stateDidChange() { track_->setAlpha(isEnabled() ? 1.0 : 0.5); }

void Switch::touchesBegan(const TouchSet& touches, const Event& event) {
    const bool wasTracking = isTracking();
    Control::touchesBegan(touches, event);
    // Start values are taken only when this call began the tracking; a further finger must not
    // reset them.
    if (wasTracking || !isTracking()) return;
    touchStartX_ = touches.front()->locationInView(this).x;
    offsetAtStart_ = offset_;
    dragged_ = false;
}

void Switch::touchesMoved(const TouchSet& touches, const Event& event) {
    Control::touchesMoved(touches, event);
    if (!isTracking()) return;
    const double dx = touches.front()->locationInView(this).x - touchStartX_;
    // Stays set for the rest of the touch, so a finger that returns to its start still counts as a
    // drag and does not flip the switch.
    if (std::fabs(dx) > kDragSlop) dragged_ = true;
    if (dragged_) slideTo(std::clamp(offsetAtStart_ + dx, -kTravel, 0.0), false);
}

void Switch::touchesEnded(const TouchSet& touches, const Event& event) {
    if (!isTracking()) {
        Control::touchesEnded(touches, event);
        return;
    }
    auto keep = weak_from_this().lock();  // an action may remove the switch
    const bool was = on_;
    // A drag goes by the strip's place, and exactly halfway counts as off; a tap flips the value.
    const bool now = dragged_ ? offset_ > -kTravel / 2 : !on_;
    setOn(now, true);
    if (now != was) sendActions(ControlEventValueChanged);
    Control::touchesEnded(touches, event);
}

void Switch::touchesCancelled(const TouchSet& touches, const Event& event) {
    // Read before the base call, which may end the tracking. A drag never changes on_, so it is
    // still the value to slide back to.
    const bool tracked = isTracking();
    Control::touchesCancelled(touches, event);
    if (tracked) setOn(on_, true);
}

}  // namespace platform::ui
