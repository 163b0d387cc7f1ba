#pragma once
// An on/off switch, always 94 x 27 points: a tap turns it over; the knob can also be slid, and it
// lands on the side it was let go past the middle. Sends value-changed when the user changed it
// (not when code sets it). A disabled switch is dimmed and passes touches on.

#include <memory>

#include "platform/ui/Control.h"

namespace platform::ui {

class ImageView;

class Switch : public Control {
public:
    explicit Switch(const Rect& frame = {});

    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false);

    // The size stays 94 x 27; the frame places it.
    void setFrame(const Rect& frame) override;

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

protected:
    void stateDidChange() override;

private:
    double restingOffset(bool on) const;
    void slideTo(double offset, bool animated);
    bool on_ = false;
    std::shared_ptr<View> track_;
    std::shared_ptr<ImageView> strip_;
    double touchStartX_ = 0, offsetAtStart_ = 0, offset_ = 0;
    bool dragged_ = false;
};

}  // namespace platform::ui
