#pragma once
// A page of letter cards. After a card has shrunk back it restores the stacking order: cards that
// are growing or shrinking on top, every other card in the order of its layout entry.

#include "core/layout/ManualLayoutContainer.h"

class MLCardView;

class MLCardsViewContainer : public ManualLayoutContainer {
public:
    using ManualLayoutContainer::ManualLayoutContainer;

    void reorderCards();
    // 1 when a goes after b, -1 when before, 0 when both are animating.
    static int sortCards(const MLCardView& a, const MLCardView& b);
};
