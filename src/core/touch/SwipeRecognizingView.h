#pragma once
// A view that turns the one touch it follows into a horizontal swipe (more than 100 points across
// with less than 50 points of vertical drift) or a tap (lifted within 1 s), reported to its target.
// Its handlers pass every touch on to the base view first. In an interface file its outlet "target"
// names the target. Main thread only.

#include <memory>

#include "core/touch/SingleTouchTracker.h"
#include "core/touch/SwipeRecognizingViewTarget.h"
#include "platform/ui/InterfaceConnectable.h"
#include "platform/ui/View.h"

class SwipeRecognizingView : public platform::ui::View, public platform::ui::InterfaceConnectable {
public:
    using View::View;

    std::shared_ptr<SwipeRecognizingViewTarget> target() const { return target_.lock(); }
    // Not kept alive.
    void setTarget(std::weak_ptr<SwipeRecognizingViewTarget> target) { target_ = std::move(target); }

    bool isTracking() const { return tracker_.isTracking(); }

    bool setOutlet(const std::string& name, const Reference& object) override;

    void touchesBegan(const platform::ui::TouchSet& touches, const platform::ui::Event& event) override;
    void touchesMoved(const platform::ui::TouchSet& touches, const platform::ui::Event& event) override;
    void touchesEnded(const platform::ui::TouchSet& touches, const platform::ui::Event& event) override;
    void touchesCancelled(const platform::ui::TouchSet& touches, const platform::ui::Event& event) override;

private:
    std::weak_ptr<SwipeRecognizingViewTarget> target_;
    SingleTouchTracker tracker_;
};
