#pragma once
// One letter card of the alphabet tables: draws its picture, grows by 15 points on every side while a
// finger rests on it (brought to the front), shrinks back when the finger lifts, and reports a tap
// (lifted within 1 s of touching, wherever and however far it moved) to its target. While enlarged
// and pressed it polls its touch every 0.1 s and finishes the press itself when the touch ended or
// was cancelled without the card being told. Its handlers pass every touch on first, so the views
// behind it see it too. The poll stops when the card goes away. Main thread only.

#include <memory>
#include <string>

#include "core/layout/ManualLayoutView.h"
#include "core/base/TargetAction.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/Touch.h"

class MLCardView : public ManualLayoutView {
public:
    static constexpr double kGrowth = 15;
    static constexpr double kPollInterval = 0.1;
    static constexpr double kTapDuration = 1.0;

    explicit MLCardView(const platform::Value& entry);
    ~MLCardView() override;

    void draw(platform::ui::Canvas& canvas) override;
    void didMoveToSuperview() override;

    // The target is not kept alive.
    template <class T>
    void setTarget(const std::shared_ptr<T>& target, void (T::*action)(MLCardView*)) {
        targetAction_ = TargetAction<MLCardView*>(target, action);
    }

    const std::string& cardLetter() const { return userInfo(); }
    // Its place among its superview's subviews when it was first added to one.
    int subviewIndex() const { return subviewIndex_; }
    bool isAnimating() const { return isAnimating_; }
    void setIsAnimating(bool animating);
    bool sizeShouldBeIncreased() const { return sizeShouldBeIncreased_; }
    void setSizeShouldBeIncreased(bool increase);
    bool isSizeIncreased() const { return sizeIsIncreased_; }
    bool isPolling() const { return hackTimer_ != nullptr; }
    // The frame of the current orientation, and that frame grown on every side.
    platform::ui::Rect storedFrame() const { return frameForOrientation(orientation()); }
    platform::ui::Rect enlargedFrame() const;

    void correctFrame();
    void increaseSize();
    void decreaseSize();
    void checkTouch();

    void touchesBegan(const platform::ui::TouchSet& touches, const platform::ui::Event& event) override;
    void touchesMoved(const platform::ui::TouchSet& touches, const platform::ui::Event& event) override;
    void touchesEnded(const platform::ui::TouchSet& touches, const platform::ui::Event& event) override;
    void touchesCancelled(const platform::ui::TouchSet& touches, const platform::ui::Event& event) override;

private:
    void growAnimationDidStop();
    void shrinkAnimationDidStop();
    bool touchIsOver() const;
    // The tap test: a touch is still held and it began less than 1 s ago.
    bool tapTestHolds() const;
    void reportTap();
    void releaseTouch();
    void stopPoll();

    std::shared_ptr<platform::ui::Touch> touch_;
    double touchStartTime_ = 0;
    int subviewIndex_ = 0;
    bool sizeIsIncreased_ = false;
    bool subviewIndexSet_ = false;
    bool sizeShouldBeIncreased_ = false;
    bool isAnimating_ = false;
    std::shared_ptr<platform::Timer> hackTimer_;
    TargetAction<MLCardView*> targetAction_;
};
