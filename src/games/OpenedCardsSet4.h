#pragma once
// A failed group of the quads game: two, three or four cards.

#include <memory>

#include "games/OpenedCardsSet.h"

class OpenedCardsSet4 : public OpenedCardsSet {
public:
    OpenedCardsSet4() : OpenedCardsSet(4) {}

    std::shared_ptr<CardView> view4() const { return view(3); }
    void setView4(std::shared_ptr<CardView> view) { setView(3, std::move(view)); }
};
