/*
 * Checks a deck of cards as a cursor moving over a list of indexes, while the cards themselves
 * keep their catalogue order. reset() builds that list, shuffled if setShuffle(true) came before
 * it, and puts the cursor at the start. Stepping follows the list, whereas look-ups by letter or
 * identifier and allCards() go by the catalogue order. Decks come from a vector, a set or a
 * property list, and the empty deck is covered too.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "CardsTestSupport.h"
#include "core/cards/CardsData.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/testing/TestSupport.h"

using namespace cards_test;

namespace {
// The identifiers are in lower case and the letters mix Latin with Cyrillic, so the look-up tests
// can tell matching by letter from matching by identifier.
std::shared_ptr<CardSet> threeCards() {
    return makeSet("3", {cardEntry("a", "A", "Ant"), cardEntry("b", "Б", "Бобр"), cardEntry("c", "C", "Cat")});
}
}  // namespace

TEST(CardsData, WalksWithWrapAroundAtBothEnds) {
    auto set = threeCards();
    auto cards = set->cards();
    auto deck = CardsData::initWithCards(cards);
    // Before the first reset every position shows the first card.
    deck->goNextCard();
    EXPECT_EQ(deck->currentCard(), cards[0]);

    deck->reset();
    EXPECT_EQ(deck->currentCard(), cards[0]);
    // Looking at a neighbour leaves the cursor alone. From position 0 of three the previous card
    // is at 2, and from 2 the next is at 0.
    EXPECT_EQ(deck->previousCard(), cards[2]);
    EXPECT_EQ(deck->nextCard(), cards[1]);
    deck->goPrevCard();
    EXPECT_EQ(deck->currentNum(), 2);
    EXPECT_EQ(deck->nextCard(), cards[0]);
    deck->goNextCard();
    EXPECT_EQ(deck->currentNum(), 0);

    // With one card the neighbours are the card itself, and a shuffle has just the order {0} to
    // offer.
    auto single = CardsData::initWithCards({cards[1]});
    single->setShuffle(true);
    single->reset();
    EXPECT_EQ(single->cardsOrder(), std::vector<size_t>{0});
    single->goNextCard();
    single->goPrevCard();
    EXPECT_EQ(single->currentNum(), 0);
    EXPECT_EQ(single->previousCard(), single->nextCard());
}

TEST(CardsData, EmptyDeckGivesNothingAndNeverDividesByZero) {
    // A deck built without cards keeps its cursor at 0 through every step, and its getters return
    // null instead of indexing an empty list.
    CardsData deck;
    deck.setShuffle(true);
    deck.reset();
    deck.goNextCard();
    deck.goPrevCard();
    EXPECT_EQ(deck.currentNum(), 0);
    EXPECT_FALSE(deck.currentCard() || deck.nextCard() || deck.previousCard());
    EXPECT_FALSE(deck.randomCard() || deck.randomCardUpTo(5) || deck.firstCard());
    EXPECT_FALSE(deck.setCurrentCardWithSetId("0", "1"));
}

TEST(CardsData, ShuffledResetIsAPermutationAndReselectsByIdentifier) {
    std::vector<Value> entries;
    // All forty cards share a letter and a name, so only the identifier tells them apart.
    for (int i = 0; i < 40; ++i) entries.push_back(cardEntry(std::to_string(i), "A", "n"));
    auto set = makeSet("9", entries);
    auto deck = set->getCards();
    deck->setShuffle(true);
    deck->reset();
    std::vector<size_t> order = deck->cardsOrder();
    // Sorting a copy and matching each value to its own index shows that no card was lost or
    // repeated.
    std::vector<size_t> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < sorted.size(); ++i) ASSERT_EQ(sorted[i], i);
    EXPECT_NE(order, sorted);  // 200 swaps over 40 cards leave it shuffled

    EXPECT_TRUE(deck->setCurrentCardWithSetId("9", "17"));
    EXPECT_EQ(deck->currentCard()->cardId(), "17");

    // A card that left the deck keeps the cursor at the first card, with a log line.
    platform::Log::Capture log;
    // Steps off the card found above, so a cursor at 0 after the failed look-ups normally means
    // they moved it there.
    deck->goNextCard();
    EXPECT_FALSE(deck->setCurrentCardWithSetId("9", "99"));
    EXPECT_FALSE(deck->setCurrentCardWithSetId("8", "17"));  // right card, wrong set
    EXPECT_EQ(deck->currentNum(), 0);
    EXPECT_TRUE(log.contains("is not in the deck"));
}

TEST(CardsData, PicksAndLooksUpInCatalogueOrder) {
    auto set = threeCards();
    auto cards = set->cards();
    auto deck = CardsData::initWithCards(cards);
    // The deck is shuffled first so that the expectations below hold whatever the walking order
    // is.
    deck->setShuffle(true);
    deck->reset();
    EXPECT_EQ(deck->firstCard(), cards[0]);
    EXPECT_EQ(deck->firstCardForLetter("a"), cards[0]);
    EXPECT_EQ(deck->firstCardForLetter("б"), cards[1]);  // Cyrillic, without case
    EXPECT_FALSE(deck->firstCardForLetter("z"));
    EXPECT_EQ(deck->cardWithSetId("3", "c"), cards[2]);
    EXPECT_FALSE(deck->cardWithSetId("4", "c"));
    for (int i = 0; i < 20; ++i) {
        // A limit of 1 leaves index 0 as the only choice, and it counts in catalogue order, so the
        // shuffle does not change the card.
        EXPECT_EQ(deck->randomCardUpTo(1), cards[0]);
        auto pick = deck->randomCard();
        EXPECT_NE(std::find(cards.begin(), cards.end(), pick), cards.end());
    }
    EXPECT_EQ(deck->allCards(), cards);
}

TEST(CardsData, ReadsAPropertyListOfCards) {
    platform::test::TempDir dir;
    platform::PropertyList::writeFile(
        dir.file("deck.plist"),
        Value::array({cardEntry("1", "A", "Ant"), cardEntry("../2", "B", "Bad"), cardEntry("3", "C", "Cat")}));
    auto deck = CardsData::initWithPlist(dir.file("deck.plist"));
    ASSERT_EQ(deck->count(), 2u);  // the hostile entry is refused
    // The refused entry leaves no gap: the third entry of the file becomes index 1.
    EXPECT_EQ(deck->allCards()[1]->cardName(), "Cat");
    // Cards read from a list belong to no set.
    EXPECT_FALSE(deck->allCards()[0]->set());
    // A file that cannot be read gives an empty deck, not a null one.
    EXPECT_EQ(CardsData::initWithPlist(dir.file("missing.plist"))->count(), 0u);
}
