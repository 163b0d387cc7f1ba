/*
 * Runs two independent timers: the base's repeating tick moves the rocket, and a one-shot timer
 * drives the puffs. nextStep() keeps a single puff step pending, and each step schedules its
 * successor, so the cycle sustains itself after setMove() starts it. Both puffs are shifted on
 * each tick of flight, whichever step is current.
 */
#include "menu/rocket.h"

#include "platform/ui/Image.h"

using namespace platform::ui;

namespace {
constexpr const char* kCloud = "animation/cloud.png";
constexpr double kFirstPuff = 0.4;
}  // namespace

rocket::rocket()
    : movingObject("animation/rocket.png"),
      cloud1_(std::make_shared<ImageView>(Image::named(kCloud))),
      cloud2_(std::make_shared<ImageView>(Image::named(kCloud))),
      yFromCloud_(isTablet() ? 95 : 45),
      delay_(isTablet() ? 1.0f : 0.6f) {
    cloud1_->setFrame(Rect(0, 0, 50, 50));
    addSubview(cloud1_);
    addSubview(cloud2_);
}

rocket::~rocket() {
    // The base cancels only its tick timer; the puff timer belongs to this class.
    if (step_) step_->invalidate();
}

void rocket::nextStep(double seconds, void (rocket::*step)()) {
    if (step_) step_->invalidate();
    step_ = schedule(seconds, false, step);
}

void rocket::setMove() {
    if (isOnItsWay()) return;
    // This start already lies inside a parent of ordinary size, so a second call right away is
    // ignored.
    setCenter({10, parentFrame().height() - 10});
    if (isTablet()) setSpeedX(3, -4);
    else setSpeedX(2, -2);
    startTicking();
    cloud1_->setAlpha(0);
    cloud2_->setAlpha(0);
    nextStep(kFirstPuff, &rocket::showFirstCloud);
}

void rocket::move() {
    if (center().y + 100 <= 0) {
        setAlpha(0);
        // Repeated on each tick because the puff steps go on after the flight and make this puff
        // opaque again.
        cloud2_->setAlpha(0);
        return;
    }
    setAlpha(1);
    setCenter({center().x + mXSpeed, center().y + mYSpeed});
    // Cancels the rocket's own step: on a phone it moves by (2, -2) and the puffs by (-2, 2)
    // within it.
    for (const auto& cloud : {cloud1_, cloud2_}) cloud->setCenter({cloud->center().x - mXSpeed, cloud->center().y - mYSpeed});
}

void rocket::showFirstCloud() {
    cloud1_->setTransform(AffineTransform::identity());
    cloud2_->setTransform(AffineTransform::identity());
    // Cloud1 takes cloud2's size here, replacing the 50 by 50 frame from the constructor.
    const Size size = cloud2_->frame().size;
    cloud1_->setFrame(Rect(xFromCloud_, yFromCloud_, size.width, size.height));
    cloud1_->setAlpha(1);
    nextStep(delay_, &rocket::showSecondCloud);
}

void rocket::showSecondCloud() {
    cloud1_->setTransform(AffineTransform::scale(0.5, 0.5));
    cloud1_->setAlpha(0.5);
    const Size size = cloud2_->frame().size;
    cloud2_->setFrame(Rect(xFromCloud_, yFromCloud_, size.width, size.height));
    cloud2_->setAlpha(1);
    // Closes the cycle: on a phone the steps fall at about 0.4, 1.0 and 1.6 s after the start.
    nextStep(delay_, &rocket::showFirstCloud);
}

void rocket::thirdStep() {
    cloud1_->setAlpha(0);
    cloud2_->setAlpha(0.5);
    cloud2_->setTransform(AffineTransform::scale(0.5, 0.5));
    nextStep(2.0 * delay_, &rocket::showFirstCloud);
}
