/*
 * Swings the picture with two chained layer animations under one key: beginAnimations starts a
 * single opening turn, and its finished report in animationDidStop replaces it with the endless
 * swing. isAnimating_ tells reports that still matter from those arriving after a stop.
 */
#include "menu/MLBouncingView.h"

#include <numbers>

#include "platform/ui/Layer.h"

using namespace platform::ui;

namespace {
double radians(double degrees) { return degrees * std::numbers::pi / 180; }
}  // namespace

MLBouncingView::MLBouncingView(const platform::Value& entry) : ManualLayoutView(entry) {
    setOpaque(false);
    layer().setEdgeAntialiasingMask(EdgeAntialiasingLeft | EdgeAntialiasingRight | EdgeAntialiasingBottom |
                                    EdgeAntialiasingTop);
}

void MLBouncingView::draw(Canvas& canvas) { drawImage(canvas); }

void MLBouncingView::addTurn(double fromDegrees, double toDegrees, bool endless) {
    BasicAnimation turn("transform.rotation.z");
    turn.setFromValue(radians(fromDegrees));
    turn.setToValue(radians(toDegrees));
    turn.setDuration(duration_);
    turn.setTimingFunction(AnimationCurve::EaseInOut);
    turn.setAutoreverses(endless);
    turn.setRepeatCount(endless ? BasicAnimation::kRepeatForever : 0);
    // Kept with its end angle showing, so the picture does not snap back to 0 before the swing
    // takes over.
    turn.setRemovedOnCompletion(false);
    turn.setFillMode(BasicAnimation::FillMode::Forwards);
    turn.setDelegate(std::static_pointer_cast<MLBouncingView>(shared_from_this()));
    layer().addAnimation(turn, kAnimationKey);
}

void MLBouncingView::beginAnimations() {
    isAnimating_ = true;
    layer().removeAnimation(kAnimationKey);
    addTurn(0, baseAngle_ - angle_, false);
}

void MLBouncingView::animationDidStop(const BasicAnimation&, bool finished) {
    // A turn that was taken away (by a new start or a stop) reports later, unfinished: the new
    // opening turn must stay.
    if (!isAnimating_ || !finished) return;
    layer().removeAnimation(kAnimationKey);
    // Starts where the opening ended: base 10 and angle 5 turn 0 to 5, then swing between 5 and
    // 15.
    addTurn(baseAngle_ - angle_, baseAngle_ + angle_, true);
}

void MLBouncingView::stopAnimations() {
    // Cleared first, so a report caused by the removal installs no new swing.
    isAnimating_ = false;
    layer().removeAllAnimations();
}

void MLBouncingView::touchesEnded(const TouchSet& touches, const Event& event) {
    ManualLayoutView::touchesEnded(touches, event);
    auto keep = weak_from_this().lock();  // the action may take the view away
    targetAction_.send(this);
}
