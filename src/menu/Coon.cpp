/*
 * Moves the raccoon one step per tick through three phases, rise, wait and fall, kept in moveUp_
 * and wait_; setMove resets both.
 */
#include "menu/Coon.h"

namespace {
constexpr int kTicksAtTop = 80;
constexpr double kX = 200;
}  // namespace

Coon::Coon() : movingObject("animation/coon.png") {}

int Coon::topEdge() const { return isTablet() ? 181 : 91; }

void Coon::setMove() {
    moveUp_ = true;
    screenHeight = int(parentFrame().height());
    // The head starts exactly at the bottom edge, out of sight.
    if (screenHeight != 0) setCenter({kX, double(topEdge() + screenHeight)});
    else setCenter({kX, isTablet() ? 1024.0 : double(topEdge() + 480)});
    setAlpha(1);
    setSpeedX(0, -1);
    wait_ = 0;
    startTicking();
}

void Coon::move() {
    // How far the head comes up above the bottom edge.
    const int k = isTablet() ? 90 : 45;
    if (screenHeight != 0) {
        if (top() > screenHeight - k && moveUp_) {
            // On a 320-high phone the head reaches 276 here, takes a last step to 275 and waits;
            // the test needs steps that hit the value exactly.
            if (top() == screenHeight - (k - 1)) moveUp_ = false;
            setAlpha(1);
            setCenter({center().x + mXSpeed, center().y + mYSpeed});
        } else if (!moveUp_ && wait_ < kTicksAtTop) {
            ++wait_;
        } else if (!moveUp_ && top() < screenHeight) {
            setAlpha(1);
            setCenter({center().x + mXSpeed, center().y - mYSpeed});
            if (top() >= screenHeight) {
                setAlpha(0);
                setCenter({kX, double(topEdge() + screenHeight)});
            }
        }
    }
    screenHeight = int(parentFrame().height());
}
