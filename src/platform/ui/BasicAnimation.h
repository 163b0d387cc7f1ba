#pragma once
// A keyed layer animation of one number from a value to another (Layer::addAnimation). The key path
// "transform.rotation.z" (also "transform.rotation") turns the view about its anchor point, in
// radians, in place of its transform's own turn. Steps on the platform clock.

#include <limits>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace platform::ui {

class BasicAnimation;

// Hears that an animation stopped: finished is false when it was removed or replaced before its
// end. Never called inside the call that added, removed or replaced it.
class AnimationDelegate {
public:
    virtual ~AnimationDelegate() = default;
    virtual void animationDidStop(const BasicAnimation& animation, bool finished) = 0;
};

class BasicAnimation {
public:
    static constexpr double kRepeatForever = std::numeric_limits<double>::infinity();
    enum class FillMode { Removed, Forwards };

    explicit BasicAnimation(std::string keyPath = "transform.rotation.z") : keyPath_(std::move(keyPath)) {}

    const std::string& keyPath() const { return keyPath_; }
    void setKeyPath(const std::string& keyPath) { keyPath_ = keyPath; }
    double fromValue() const { return from_; }
    void setFromValue(double value) { from_ = value; }
    double toValue() const { return to_; }
    void setToValue(double value) { to_ = value; }
    double duration() const { return duration_; }
    void setDuration(double seconds) { duration_ = seconds; }
    // Ease-in-ease-out is the cubic timing (0.42, 0, 0.58, 1).
    AnimationCurve timingFunction() const { return curve_; }
    void setTimingFunction(AnimationCurve curve) { curve_ = curve; }
    // Each repeat runs forward and then back.
    bool autoreverses() const { return autoreverses_; }
    void setAutoreverses(bool autoreverses) { autoreverses_ = autoreverses; }
    // Runs, counting each forward (and back) pass; 0 means once, kRepeatForever never ends.
    double repeatCount() const { return repeatCount_; }
    void setRepeatCount(double count) { repeatCount_ = count; }
    // Removed from its layer when it ends (the default); otherwise it stays, and with the forward
    // fill it holds its end value.
    bool isRemovedOnCompletion() const { return removedOnCompletion_; }
    void setRemovedOnCompletion(bool removed) { removedOnCompletion_ = removed; }
    FillMode fillMode() const { return fillMode_; }
    void setFillMode(FillMode mode) { fillMode_ = mode; }
    // Not owned: a delegate that is gone hears nothing.
    const std::weak_ptr<AnimationDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<AnimationDelegate> delegate) { delegate_ = std::move(delegate); }

    // Seconds from the start to the end of every repeat (infinite when it repeats forever).
    double totalDuration() const;
    // The value at a time since the start (its end value once past the end).
    double valueAt(double elapsed) const;

private:
    std::string keyPath_;
    double from_ = 0, to_ = 0, duration_ = 0.25;
    AnimationCurve curve_ = AnimationCurve::Linear;
    bool autoreverses_ = false;
    double repeatCount_ = 0;
    bool removedOnCompletion_ = true;
    FillMode fillMode_ = FillMode::Removed;
    std::weak_ptr<AnimationDelegate> delegate_;
};

}  // namespace platform::ui
