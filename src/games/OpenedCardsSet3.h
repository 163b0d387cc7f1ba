#pragma once
// A failed group of the triples game: two cards (failed at the second) or three.

#include "games/OpenedCardsSet.h"

class OpenedCardsSet3 : public OpenedCardsSet {
public:
    OpenedCardsSet3() : OpenedCardsSet(3) {}
};
