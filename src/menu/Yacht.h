#pragma once
// A yacht that sails along the bottom from beyond the left edge until it has passed the right one,
// where it is hidden and stays.

#include "menu/movingObject.h"

class Yacht : public movingObject {
public:
    Yacht();
    // Starts just outside the left edge; nothing while it is inside.
    void setMove() override;
    void move() override;

private:
    // Half the yacht's width, about.
    static double halfWidth();
};
