/*
 * Assembles a menu button from stacked parts: plate, text picture, whatever a derived class adds,
 * and a tap view over them. The constructor adds the first two; a derived class must call
 * addTapRecognizer after adding its own parts, or they would cover the tap view. Each later change
 * of frame runs alignSubviews, which can use alignCommonParts for the shared parts.
 */
#include "menu/ConfigMenuButton.h"

#include "core/cards/ImageHelpers.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Image.h"

using namespace platform::ui;

namespace {
// The plate for a place in the column, its middle stretched; nullptr for another place.
std::shared_ptr<Image> plateFor(int type, bool tablet) {
    static const char* const kNames[] = {"main_menu/top_button", "main_menu/middle_button", "main_menu/bottom_button"};
    if (type < 0 || type > 2) {
        platform::Log::line("Menu button: no plate for the place " + std::to_string(type) + " (0 to 2)");
        return nullptr;
    }
    auto image = ImageHelpers::imageWithResourceName(std::string(kNames[type]) + (tablet ? "@2x" : ""));
    if (!image) return nullptr;
    // Caps of half the picture keep the corners unscaled; 41 wide gives a cap of 20.
    return image->stretchable(int(image->size().width / 2), int(image->size().height / 2));
}
}  // namespace

// type_ is declared before background_, so it is already set when plateFor reads it.
ConfigMenuButton::ConfigMenuButton(const platform::Value& entry)
    : ManualLayoutView(entry),
      type_(int(entry[kLayoutUserInfoKey].intValue())),
      background_(std::make_shared<ImageView>(plateFor(type_, isTablet()))),
      text_(std::make_shared<MLImageView>(entry[kMenuButtonSubviewsKey][kMenuButtonTextKey])),
      tapRecognizer_(std::make_shared<TapRecognizingView>()) {
    setBackgroundColor(Color::clear());
    setUserInteractionEnabled(true);
    makeStill(*background_);
    addSubview(background_);
    makeStill(*text_);
    addSubview(text_);
}

const platform::Value& ConfigMenuButton::imageEntry(const platform::Value& entry) {
    return entry[kMenuButtonSubviewsKey][kMenuButtonImageKey];
}

void ConfigMenuButton::addTapRecognizer() {
    tapRecognizer_->setAutoresizingMask(AutoresizingNone);
    addSubview(tapRecognizer_);
}

void ConfigMenuButton::makeStill(View& part) {
    part.setBackgroundColor(Color::clear());
    part.setAutoresizingMask(AutoresizingNone);
    part.setUserInteractionEnabled(false);
}

bool ConfigMenuButton::isTablet() { return platform::Device::current().isTablet(); }

// Subtracts the button's origin: a part at (110, 60) in a button at (100, 50) lands at (10, 10),
// its size unchanged.
Rect ConfigMenuButton::placeOf(const ManualLayoutView& part) const {
    const Rect s = frame();
    const Rect r = part.frameForOrientation(orientation());
    return {r.x() - s.x(), r.y() - s.y(), r.width(), r.height()};
}

void ConfigMenuButton::setFrame(const Rect& frame) {
    // The base must take the frame first, as alignSubviews reads it back.
    ManualLayoutView::setFrame(frame);
    alignSubviews();
}

void ConfigMenuButton::alignCommonParts() {
    const Rect whole(0, 0, frame().width(), frame().height());
    background_->setFrame(whole);
    text_->setFrame(placeOf(*text_));
    tapRecognizer_->setFrame(whole);
}
