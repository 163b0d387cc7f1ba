/*
 * Builds the icon and divider on top of the configured button and places both whenever the button
 * is aligned.
 */
#include "menu/SimpleMainMenuButton.h"

using namespace platform::ui;

SimpleMainMenuButton::SimpleMainMenuButton(const platform::Value& entry)
    : ConfigMenuButton(entry),
      icon_(std::make_shared<MLImageView>(imageEntry(entry))),
      delimeter_(std::make_shared<View>()) {
    makeStill(*icon_);
    addSubview(icon_);
    delimeter_->setBackgroundColor(Color::rgb255(90, 146, 188));
    addSubview(delimeter_);
    addTapRecognizer();
    // Both subviews must exist by now. A virtual call in a constructor runs this class's version,
    // even under a subclass.
    alignSubviews();
}

void SimpleMainMenuButton::alignSubviews() {
    alignCommonParts();
    icon_->setFrame(placeOf(*icon_));
    const bool tablet = isTablet();
    // The top and bottom buttons keep the divider off their rounded ends.
    const double top = type() == 0 ? (tablet ? 4 : 2) : 0;
    const double bottom = type() == 2 ? (tablet ? 10 : 5) : 0;
    // On a tablet, a type 2 button 100 high gets a divider 90 high from y 0.
    delimeter_->setFrame(Rect(tablet ? 136 : 68, top, 2, frame().height() - top - bottom));
}
