/*
 * Moves straight up at a fixed speed while the angle swings back and forth by a constant step.
 */
#include "menu/balloon.h"

using namespace platform::ui;

balloon::balloon() : movingObject("animation/balloon.png") {}

void balloon::setMove() {
    if (isOnItsWay()) return;
    setCenter({100, isTablet() ? 1024.0 : 480.0});
    setAlpha(1);
    setSpeedX(0, -2);
    adding_ = 0.02f;
    startTicking();
}

void balloon::move() {
    setCenter({center().x + mXSpeed, center().y + mYSpeed});
    // Tested before the step is added, so the angle can pass 0.4 by up to one step before it turns
    // back.
    if (mAngle > 0.4) adding_ = -0.02f;
    if (mAngle < -0.4) adding_ = 0.02f;
    mAngle += adding_;
    setTransform(AffineTransform::rotation(mAngle));
}
