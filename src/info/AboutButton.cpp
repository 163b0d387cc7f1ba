/*
 * Draws a button from two half pictures and puts a clear platform button over them for the tap and
 * the caption. The type picks the pictures once, in the constructor. Every change of frame goes
 * through restoreView, which lays out the three subviews again.
 */
#include "info/AboutButton.h"

#include "core/cards/ImageHelpers.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace platform::ui;

namespace {

struct Halves {
    const char* left;
    const char* right;
};

// The default case serves type 3, as the constructor has already turned other values into 0 to 3.
Halves halvesOf(int type) {
    switch (type) {
        case 0: return {"about_button_left_edge", "about_button_right_stop"};
        case 1: return {"about_button_left_stop", "about_button_right_stop"};
        case 2: return {"about_button_left_stop", "about_button_right_edge"};
        default: return {"about_button_left_edge", "about_button_right_edge"};
    }
}

// The left half stretches at its last column, the right half at its second, both at mid-height.
std::shared_ptr<Image> stretched(const char* name, bool left) {
    auto image = ImageHelpers::imageWithResourceName(name);
    if (!image) return nullptr;
    Size size = image->size();
    // A picture 20 wide and 44 high gets the caps 19 and 22 as a left half, 1 and 22 as a right
    // half. The rounded outer end thus keeps its shape while the inner part widens.
    return image->stretchable(left ? int(size.width) - 1 : 1, int(size.height / 2));
}

}  // namespace

AboutButton::AboutButton(const Rect& frame, int type) : View(frame), type_(type >= 0 && type <= 2 ? type : 3) {
    Halves halves = halvesOf(type_);
    leftBackground_ = std::make_shared<ImageView>(stretched(halves.left, true));
    rightBackground_ = std::make_shared<ImageView>(stretched(halves.right, false));
    button_ = std::make_shared<Button>(ButtonType::Custom);
    button_->setBackgroundColor(Color::clear());
    button_->setTitle("");
    button_->setTitleColor(Color::black());
    button_->titleLabel().setFont(Font::named("PTSans-Regular", 17));
    for (const auto& view : {std::static_pointer_cast<View>(leftBackground_), std::static_pointer_cast<View>(rightBackground_),
                             std::static_pointer_cast<View>(button_)}) {
        // The subviews do not resize themselves, as restoreView sets their frames. The button
        // comes last in the list and so lies on top of the halves.
        view->setAutoresizingMask(AutoresizingNone);
        addSubview(view);
    }
    restoreView();
}

void AboutButton::restoreView() {
    Size size = frame().size;
    // A frame 100 wide gives two halves of 50 that meet at x = 50.
    leftBackground_->setFrame(Rect(0, 0, size.width / 2, size.height));
    rightBackground_->setFrame(Rect(size.width / 2, 0, size.width / 2, size.height));
    button_->setFrame(Rect(0, 0, size.width, size.height));
}

void AboutButton::setFrame(const Rect& frame) {
    // The base class has to store the frame first, because restoreView reads it back.
    View::setFrame(frame);
    restoreView();
}

void AboutButton::setTarget(const void* target, std::function<void()> action) {
    // The old registration is found by its target pointer, so it has to go before target_ is
    // overwritten.
    if (target_) button_->removeTarget(target_, ControlEventTouchUpInside);
    target_ = target;
    // A null target leaves the button without an action.
    if (!target_) return;
    // An empty action is accepted and does nothing on a tap.
    button_->addTarget(target_, [action = std::move(action)](Control&) { if (action) action(); },
                       ControlEventTouchUpInside);
}

void AboutButton::setText(const std::string& text) {
    caption_ = text;
    button_->setTitle(text);
}
