#pragma once
// A card of the triples game: its card type comes from "kCardsType3", its face's
// language from "kGameLanguage3".

#include "games/CardView.h"

class CardView3 : public CardView {
public:
    explicit CardView3(const platform::ui::Rect& frame = {});
};
