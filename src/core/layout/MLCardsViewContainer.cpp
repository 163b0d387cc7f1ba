#include "core/layout/MLCardsViewContainer.h"

#include <algorithm>

#include "core/layout/MLCardView.h"

int MLCardsViewContainer::sortCards(const MLCardView& a, const MLCardView& b) {
    if (a.isAnimating() && !b.isAnimating()) return 1;
    if (!a.isAnimating() && b.isAnimating()) return -1;
    if (a.isAnimating() && b.isAnimating()) return 0;
    return a.subviewIndex() >= b.subviewIndex() ? 1 : -1;
}

void MLCardsViewContainer::reorderCards() {
    std::vector<std::shared_ptr<MLCardView>> cards;
    for (const auto& child : subviews())
        if (auto card = std::dynamic_pointer_cast<MLCardView>(child)) cards.push_back(card);
    std::stable_sort(cards.begin(), cards.end(),
                     [](const auto& a, const auto& b) { return sortCards(*a, *b) < 0; });
    // Brought forward one by one rather than removed and added again, so that a card still pressed
    // by another finger keeps its touch.
    for (const auto& card : cards) bringSubviewToFront(card.get());
}
