#include "menu/Ball.h"

#include <cstdlib>

using namespace platform::ui;

Ball::Ball() : movingObject("animation/ball.png") {}

void Ball::setMove() {
    if (isOnItsWay()) return;
    setCenter({100, parentFrame().height() - 10});
    // The menu adds its figures fully transparent; the others show themselves when they start.
    setAlpha(1);
    setSpeedX(-3, 5);
    startTicking();
}

void Ball::move() {
    setCenter({center().x + mXSpeed, center().y + mYSpeed});
    const Rect p = parentFrame();
    const Rect f = frame();
    if (f.x() < p.x()) mXSpeed = std::abs(mXSpeed);
    // Leaves through the right edge on purpose: it flies on until started again.
    if (f.x() > p.width() - f.width()) mXSpeed = std::abs(mXSpeed);
    if (f.y() < 0) mYSpeed = std::abs(mYSpeed);
    if (f.y() > p.height() - f.height()) mYSpeed = -std::abs(mYSpeed);
    // The turn shown lags one step behind the angle.
    setTransform(AffineTransform::rotation(mAngle));
    mAngle += 0.1f;
}
