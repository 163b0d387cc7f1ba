#pragma once
// A layout entry's picture (its "imageName") that swings about its layer's anchor point: from 0 it
// turns to baseAngle − angle, then swings without end between baseAngle − angle and
// baseAngle + angle, `duration` seconds each way, eased. Any touch that ends on it runs its target's
// action with the view. Made only from a layout entry. Main thread only.

#include <memory>

#include "core/base/TargetAction.h"
#include "core/layout/ManualLayoutView.h"
#include "platform/ui/BasicAnimation.h"

class MLBouncingView : public ManualLayoutView, public platform::ui::AnimationDelegate {
public:
    static constexpr const char* kAnimationKey = "rotateAnimation";

    explicit MLBouncingView(const platform::Value& entry);

    void draw(platform::ui::Canvas& canvas) override;

    // Starts the swing again from 0, also on a swinging view.
    void beginAnimations();
    // The view stands still, upright.
    void stopAnimations();
    bool isAnimating() const { return isAnimating_; }
    // Installs the endless swing once the opening turn has finished.
    void animationDidStop(const platform::ui::BasicAnimation& animation, bool finished) override;

    double duration() const { return duration_; }
    void setDuration(double seconds) { duration_ = seconds; }
    // Degrees.
    double angle() const { return angle_; }
    void setAngle(double degrees) { angle_ = degrees; }
    double baseAngle() const { return baseAngle_; }
    void setBaseAngle(double degrees) { baseAngle_ = degrees; }

    // The target is not kept alive.
    template <class T>
    void setTarget(const std::shared_ptr<T>& target, void (T::*action)(platform::ui::View*)) {
        targetAction_ = TargetAction<platform::ui::View*>(target, action);
    }
    void touchesEnded(const platform::ui::TouchSet& touches, const platform::ui::Event& event) override;

private:
    void addTurn(double fromDegrees, double toDegrees, bool endless);

    double duration_ = 0;
    double angle_ = 0;
    double baseAngle_ = 0;
    TargetAction<platform::ui::View*> targetAction_;
    bool isAnimating_ = false;
};
