#pragma once
// A view that reports a tap of the one touch it follows: lifted without a move event having found it
// older than 1 s or more than 30 points away on either axis, so a touch that does not move is a tap
// however long it is held. A tap goes to the target and action first, then to the prepared call.
// It can show an image that always fills it. Its handlers pass every touch on to the base view
// first. Main thread only.

#include <functional>
#include <memory>

#include "core/touch/SingleTouchTracker.h"
#include "core/base/TargetAction.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

class TapRecognizingView : public platform::ui::View {
public:
    // initWithFrame:
    explicit TapRecognizingView(const platform::ui::Rect& frame = {});
    // initWithImage: framed (0, 0, image width, image height), the image in a subview.
    static std::shared_ptr<TapRecognizingView> initWithImage(std::shared_ptr<platform::ui::Image> image);

    // The image shown; nullptr, and setting it does nothing, for a view made without one.
    std::shared_ptr<platform::ui::Image> image() const;
    void setImage(std::shared_ptr<platform::ui::Image> image);
    const std::shared_ptr<platform::ui::ImageView>& imageView() const { return imageView_; }

    void setFrame(const platform::ui::Rect& frame) override;

    // The target is not kept alive.
    template <class T>
    void setTarget(const std::shared_ptr<T>& target, void (T::*action)(platform::ui::View*)) {
        targetAction_ = TargetAction<platform::ui::View*>(target, action);
    }
    // A prepared call run on every tap; what it captures it keeps.
    void setTapAction(std::function<void()> tapCommand) { tapCommand_ = std::move(tapCommand); }

    bool isTracking() const { return tracker_.isTracking(); }

    void touchesBegan(const platform::ui::TouchSet& touches, const platform::ui::Event& event) override;
    void touchesMoved(const platform::ui::TouchSet& touches, const platform::ui::Event& event) override;
    void touchesEnded(const platform::ui::TouchSet& touches, const platform::ui::Event& event) override;
    void touchesCancelled(const platform::ui::TouchSet& touches, const platform::ui::Event& event) override;

private:
    std::shared_ptr<platform::ui::ImageView> imageView_;
    SingleTouchTracker tracker_;
    TargetAction<platform::ui::View*> targetAction_;
    std::function<void()> tapCommand_;
};
