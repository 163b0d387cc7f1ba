#include "info/BouncingImageView.h"

#include <numbers>

#include "platform/ui/Layer.h"

using platform::ui::BasicAnimation;

namespace {
float radians(float degrees) { return float(double(degrees) * std::numbers::pi / 180); }
}  // namespace

BouncingImageView::BouncingImageView(const platform::ui::Rect& frame) : ImageView(frame) {}

BouncingImageView::BouncingImageView(std::shared_ptr<platform::ui::Image> image) : ImageView(std::move(image)) {}

BasicAnimation BouncingImageView::rotation(float fromDegrees, float toDegrees) {
    BasicAnimation animation("transform.rotation.z");
    animation.setFromValue(radians(fromDegrees));
    animation.setToValue(radians(toDegrees));
    animation.setDuration(duration_);
    animation.setTimingFunction(platform::ui::AnimationCurve::EaseInOut);
    animation.setRemovedOnCompletion(false);
    animation.setFillMode(BasicAnimation::FillMode::Forwards);
    animation.setDelegate(std::static_pointer_cast<BouncingImageView>(shared_from_this()));
    return animation;
}

void BouncingImageView::beginAnimations() {
    layer().removeAnimation(kAnimationKey);
    layer().addAnimation(rotation(0, baseAngle_ + angle_), kAnimationKey);
}

void BouncingImageView::animationDidStop(const BasicAnimation&, bool finished) {
    // A rotation replaced by a newer one under the key (a second beginAnimations(), or this call's
    // own swing) leaves that one running; restarting the swing then would replace it in turn, every
    // frame, and the picture would never move.
    if (!finished && layer().animation(kAnimationKey)) return;
    layer().removeAnimation(kAnimationKey);
    // From the end the first turn reached, so the swing goes on from where the picture is.
    BasicAnimation swing = rotation(baseAngle_ + angle_, baseAngle_ - angle_);
    swing.setAutoreverses(true);
    swing.setRepeatCount(BasicAnimation::kRepeatForever);
    layer().addAnimation(swing, kAnimationKey);
}

void BouncingImageView::touchesEnded(const platform::ui::TouchSet& touches, const platform::ui::Event& event) {
    ImageView::touchesEnded(touches, event);
    targetAction_.send(this);
}
