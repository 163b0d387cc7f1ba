#pragma once
// A picture that swings like a pendulum about its anchor point (the centre unless moved) and reports
// touches that end on it to a target. beginAnimations() turns it from upright to one end of its swing;
// from there it swings between baseAngle - angle and baseAngle + angle, each way in `duration`
// seconds, easing in and out, without end. Touches reach it only once its user interaction is
// enabled. Make it with std::make_shared.

#include <memory>

#include "core/base/TargetAction.h"
#include "platform/ui/BasicAnimation.h"
#include "platform/ui/ImageView.h"

class BouncingImageView : public platform::ui::ImageView, public platform::ui::AnimationDelegate {
public:
    static constexpr const char* kAnimationKey = "rotateAnimation";

    explicit BouncingImageView(const platform::ui::Rect& frame = {});
    explicit BouncingImageView(std::shared_ptr<platform::ui::Image> image);

    // Seconds of one movement from one end of the swing to the other, and of the first turn.
    float duration() const { return duration_; }
    void setDuration(float seconds) { duration_ = seconds; }
    // Degrees: half the swing's width, and its centre.
    float angle() const { return angle_; }
    void setAngle(float degrees) { angle_ = degrees; }
    float baseAngle() const { return baseAngle_; }
    void setBaseAngle(float degrees) { baseAngle_ = degrees; }

    void beginAnimations();
    // A rotation of the view stopped: the first turn's end, or a removal, starts the endless swing.
    void animationDidStop(const platform::ui::BasicAnimation& animation, bool finished) override;

    // The target is not kept alive; the action gets the view.
    template <class T>
    void setTarget(const std::shared_ptr<T>& target, void (T::*action)(platform::ui::View*)) {
        targetAction_ = TargetAction<platform::ui::View*>(target, action);
    }

    void touchesEnded(const platform::ui::TouchSet& touches, const platform::ui::Event& event) override;

private:
    platform::ui::BasicAnimation rotation(float fromDegrees, float toDegrees);

    float duration_ = 0;
    float angle_ = 0;
    float baseAngle_ = 0;
    TargetAction<platform::ui::View*> targetAction_;
};
