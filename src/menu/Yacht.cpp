/*
 * Sails by a fixed step per tick, using the parent's size as read at the start.
 */
#include "menu/Yacht.h"

Yacht::Yacht() : movingObject("animation/yacht.png") {}

double Yacht::halfWidth() { return isTablet() ? 275 : 138; }

void Yacht::setMove() {
    if (isOnItsWay()) return;
    const auto p = parentFrame();
    screenWidth = int(p.width());
    screenHeight = int(p.height());
    setCenter({-halfWidth(), double(screenHeight - (isTablet() ? 185 : 89))});
    setAlpha(1);
    setSpeedX(2, 0);
    startTicking();
}

void Yacht::move() {
    // In a parent 320 wide on a phone, this holds from centre x 458; ticks go on but change
    // nothing more.
    if (center().x - halfWidth() >= screenWidth) {
        setAlpha(0);
        return;
    }
    setAlpha(1);
    setCenter({center().x + mXSpeed, center().y + mYSpeed});
}
