#pragma once
// A balloon that rises from below the bottom edge, swinging between about ±0.4 radians, and never
// stops: it rises on past the top until started again.

#include "menu/movingObject.h"

class balloon : public movingObject {
public:
    balloon();
    // Starts below the bottom edge at x 100; nothing while it is inside.
    void setMove() override;
    void move() override;

    // Radians added to the angle per tick.
    float adding() const { return adding_; }
    void setAdding(float adding) { adding_ = adding; }

private:
    float adding_ = 0;
};
