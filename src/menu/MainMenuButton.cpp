#include "menu/MainMenuButton.h"

#include <algorithm>

#include "platform/ui/Layer.h"

using namespace platform::ui;

namespace {
// How far the clip reaches beyond the animal on the left, the right and the top.
constexpr double kReach = 50;
}  // namespace

MainMenuButton::MainMenuButton(const platform::Value& entry)
    : ConfigMenuButton(entry),
      animalClipContainer_(std::make_shared<View>()),
      animal_(std::make_shared<MLBouncingView>(imageEntry(entry))) {
    animalClipContainer_->setBackgroundColor(Color::clear());
    animalClipContainer_->setAutoresizingMask(AutoresizingNone);
    animalClipContainer_->setClipsToBounds(true);
    addSubview(animalClipContainer_);

    animal_->layer().setAnchorPoint(pointFromString(animal_->userInfo()));
    makeStill(*animal_);
    animal_->setDuration(1.0);
    animal_->setAngle(15);
    animal_->beginAnimations();
    animalClipContainer_->addSubview(animal_);
    addTapRecognizer();
}

void MainMenuButton::alignSubviews() {
    alignCommonParts();
    const Rect s = frame();
    const Rect a = animal_->frameForOrientation(orientation());
    const bool tablet = isTablet();
    // Inside the button's sides, and above its foot, which the bottom button rounds off.
    const double side = tablet ? 4 : 2;
    const double foot = type() == 2 ? (tablet ? 10 : 5) : side;
    const double x = std::max(side, a.x() - s.x() - kReach);
    const double y = a.y() - s.y() - kReach;
    animalClipContainer_->setFrame(Rect(x, y, std::min(a.width() + 2 * kReach, s.width() - x - side),
                                        s.y() + s.height() - a.y() + kReach - foot));
    animal_->setFrame(Rect(std::min(kReach, a.x() - s.x() + side), kReach, a.width(), a.height()));
}
