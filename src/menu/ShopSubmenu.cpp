/*
 * Stacks buttons on a background picture chosen by their count and slides that picture inside a
 * clipping panel of the same size. show() and hide() drop the calls that the two flags rule out
 * and leave the rest to move(), which sets the target state before it moves anything.
 * layoutSubviews() derives the background's place from that same state, then spreads the buttons
 * and spinners over it. Spinners are made on demand, in a list parallel to the buttons.
 */
#include "menu/ShopSubmenu.h"

#include "core/cards/ExactNameImage.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

using namespace platform::ui;

ShopSubmenu::ShopSubmenu(std::vector<std::shared_ptr<Button>> buttons) : buttons_(std::move(buttons)) {
    setBackgroundColor(Color::clear());
    setClipsToBounds(true);
    const std::string name = backgroundNameFor(buttons_.size());
    auto background = ExactNameImage::named(name);
    if (!background) platform::Log::line("share popup: no picture " + ExactNameImage::nameFor(name));
    backgroundView_ = std::make_shared<ImageView>(background);
    backgroundView_->setUserInteractionEnabled(true);
    addSubview(backgroundView_);
    if (background) backgroundSize_ = ExactNameImage::sizeOf(*background);
    backgroundView_->setFrame(Rect(0, 0, backgroundSize_.width, backgroundSize_.height));
    for (const auto& button : buttons_) backgroundView_->addSubview(button);
    // One empty slot per button, so an index valid for buttons_ is valid here too.
    indicators_.resize(buttons_.size());
}

std::string ShopSubmenu::backgroundNameFor(size_t buttonCount) {
    return "popup_button/popup_background_" + std::to_string(buttonCount) + "%@.png";
}

void ShopSubmenu::placeWithView(const View& view) {
    const Rect f = view.frame();
    // A view at x 100 and 60 wide, with a picture 200 wide, gives 100 + (60 - 200) / 2 = 30: the
    // panel overhangs the view by 70 on both sides.
    setFrame(Rect(f.x() + (f.width() - backgroundSize_.width) / 2, view.center().y - backgroundSize_.height,
                  backgroundSize_.width, backgroundSize_.height));
}

void ShopSubmenu::show(bool animated) {
    if (animating_ || visible_) return;
    move(true, animated);
}

void ShopSubmenu::hide(bool animated) {
    if (animating_ || !visible_) return;
    move(false, animated);
}

void ShopSubmenu::move(bool show, bool animated) {
    visible_ = show;
    const Rect place = backgroundPlace(show);
    if (!animated) {
        backgroundView_->setFrame(place);
        return;
    }
    animating_ = true;
    // Held weakly, so a slide in progress does not keep a discarded panel alive. Until the
    // completion clears the flag, show() and hide() do nothing.
    std::weak_ptr<View> weak = weak_from_this();
    View::animate(
        kDefaultAnimationDuration, [&] { backgroundView_->setFrame(place); },
        [weak](bool) {
            if (auto self = std::static_pointer_cast<ShopSubmenu>(weak.lock())) self->animating_ = false;
        });
}

Rect ShopSubmenu::backgroundPlace(bool shown) const {
    const Rect b = bounds();
    return Rect((b.width() - backgroundSize_.width) / 2, shown ? 0 : b.height(), backgroundSize_.width,
                backgroundSize_.height);
}

std::shared_ptr<ActivityIndicatorView> ShopSubmenu::indicator(size_t index) const {
    return index < indicators_.size() ? indicators_[index] : nullptr;
}

void ShopSubmenu::setButtonAtIndex(size_t index, bool loading) {
    if (index >= buttons_.size()) return;
    auto& spinner = indicators_[index];
    if (!spinner) {
        spinner = std::make_shared<ActivityIndicatorView>(ActivityIndicatorViewStyle::WhiteLarge);
        spinner->setHidesWhenStopped(true);
        backgroundView_->addSubview(spinner);
        // A spinner made between layout passes needs a place at once; later passes place it again.
        spinner->setCenter(buttons_[index]->center());
    }
    if (loading) spinner->startAnimating();
    else spinner->stopAnimating();
    buttons_[index]->setHidden(loading);
}

void ShopSubmenu::layoutSubviews() {
    // A pass during a slide leaves it running: the place it goes to is already the frame.
    const Rect place = backgroundPlace(visible_);
    if (!(backgroundView_->frame() == place)) backgroundView_->setFrame(place);
    const double k = platform::Device::current().isTablet() ? 2 : 1;
    const double width = backgroundSize_.width;
    // Three buttons on a picture 400 high get steps of 100, at 100, 200 and 300.
    const double step = backgroundSize_.height / double(buttons_.size() + 1);
    for (size_t n = 0; n < buttons_.size(); ++n) {
        const double i = double(n + 1);
        auto picture = buttons_[n]->image(ControlStateNormal);
        const Size size = picture ? ExactNameImage::sizeOf(*picture) : Size{};
        // The insets take back the extra height and width, leaving the picture its own size. On a
        // phone, with i * step 100 and a picture 40 high, the button spans 70 to 130, the picture
        // 80 to 120, and the spinner's centre is 100 - 20 + 20 = 100.
        buttons_[n]->setFrame(Rect(0, i * step - 30 * k, width, size.height + 20 * k));
        const double side = (width - size.width) / 2;
        buttons_[n]->setImageEdgeInsets(EdgeInsets{10 * k, side, 10 * k, side});
        if (indicators_[n]) indicators_[n]->setCenter(Point{width / 2, i * step - 20 * k + size.height / 2});
    }
}
