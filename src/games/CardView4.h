#pragma once
// A card of the quads game: its card type comes from "kCardsType4", its face's
// language from "kGameLanguage4".

#include "games/CardView.h"

class CardView4 : public CardView {
public:
    explicit CardView4(const platform::ui::Rect& frame = {});
};
