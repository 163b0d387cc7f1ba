#pragma once
// One link button of the about screen: a pill drawn from two stretchable half pictures, with a
// transparent button over the whole of it that takes the tap and draws the caption.
//
//   type 0: round left end, straight right end (first of a row)
//   type 1: both ends straight (middle)
//   type 2: straight left end, round right end (last of a row)
//   type 3: both ends round (a button on its own)
// Make it with std::make_shared. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace platform::ui {
class Button;
class ImageView;
}  // namespace platform::ui

class AboutButton : public platform::ui::View {
public:
    // initWithFrame:type: (type 0 to 3; anything else counts as 3).
    AboutButton(const platform::ui::Rect& frame, int type);

    int type() const { return type_; }
    // Replaces the earlier target and action, if any, for a tap (touch-up inside). The target only
    // names the registration; it is not kept alive.
    void setTarget(const void* target, std::function<void()> action);
    void setText(const std::string& text);
    const std::string& caption() const { return caption_; }

    // The halves and the button from the current frame.
    void restoreView();
    void setFrame(const platform::ui::Rect& frame) override;

    platform::ui::ImageView& leftBackground() const { return *leftBackground_; }
    platform::ui::ImageView& rightBackground() const { return *rightBackground_; }
    platform::ui::Button& button() const { return *button_; }

private:
    int type_;
    const void* target_ = nullptr;
    std::string caption_;
    std::shared_ptr<platform::ui::ImageView> leftBackground_, rightBackground_;
    std::shared_ptr<platform::ui::Button> button_;
};
