#pragma once
// A ball that bounces off the left, top and bottom edges while it turns, and flies out through the
// right edge, where it does not turn back; a later setMove starts it again.

#include "menu/movingObject.h"

class Ball : public movingObject {
public:
    Ball();
    // Shows the ball at (100, parent height − 10), moving left and down; nothing while it is inside.
    void setMove() override;
    void move() override;
};
