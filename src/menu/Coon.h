#pragma once
// A raccoon that peeks up from behind the bottom edge, waits there and ducks back down, where it is
// hidden. Unlike the other figures it starts over whenever it is asked, also on its way.

#include "menu/movingObject.h"

class Coon : public movingObject {
public:
    Coon();
    void setMove() override;
    void move() override;

    // From the raccoon's centre to its top edge.
    int topEdge() const;

private:
    double top() const { return center().y - topEdge(); }

    bool moveUp_ = false;
    int wait_ = 0;  // ticks spent at the top
};
