/*
 * Keeps a deck as two parts: the cards in the order they were given, and a list of indexes that
 * says which card each deck position shows. The cursor is a position in that index list, so
 * shuffling rearranges numbers and leaves the cards where they are. Walking goes through the index
 * list, while random picks and look-ups read the cards directly. The factories fill the index list
 * with zeros, so reset() has to run before a walk makes sense.
 */
#include "core/cards/CardsData.h"

#include "core/cards/Card.h"
#include "core/catalogue/CardSet.h"
#include "core/base/RandomGenerators.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Unicode.h"

namespace {
constexpr int kShuffleSwaps = 200;
}

// The order gets one entry per card straight away, so at() has an index to read for each position
// even before reset().
std::shared_ptr<CardsData> CardsData::initWithCards(std::vector<std::shared_ptr<Card>> cards) {
    auto deck = std::make_shared<CardsData>();
    deck->cards_ = std::move(cards);
    deck->cardsOrder_.assign(deck->cards_.size(), 0);
    return deck;
}

std::shared_ptr<CardsData> CardsData::initWithPlist(const std::string& path) {
    std::vector<std::shared_ptr<Card>> cards;
    auto list = platform::PropertyList::readFile(path);
    if (!list || !list->isArray()) platform::Log::printf("deck: no card list in %s", path.c_str());
    else
        for (const auto& entry : list->asArray())
            if (auto card = Card::initWithDictionary(entry)) cards.push_back(std::move(card));
    return initWithCards(std::move(cards));
}

// The position must lie between 0 and count() - 1; only the empty deck is caught here. That check
// comes first because previousCard() passes -1 when there are no cards.
std::shared_ptr<Card> CardsData::at(int position) const {
    if (cards_.empty()) return nullptr;
    return cards_[cardsOrder_[size_t(position)]];
}

std::shared_ptr<Card> CardsData::currentCard() const { return at(currentNum_); }

std::shared_ptr<Card> CardsData::previousCard() const {
    int count = int(cards_.size());
    return at(currentNum_ == 0 ? count - 1 : currentNum_ - 1);
}

// Peeks without moving the cursor. With 3 cards and the cursor at 2, 2 + 1 reaches the count, so
// position 0 is shown.
std::shared_ptr<Card> CardsData::nextCard() const {
    int count = int(cards_.size());
    return at(currentNum_ + 1 >= count ? 0 : currentNum_ + 1);
}

void CardsData::goNextCard() {
    if (cards_.empty()) return;
    if (++currentNum_ >= int(cards_.size())) currentNum_ = 0;
}

void CardsData::goPrevCard() {
    if (cards_.empty()) return;
    if (--currentNum_ < 0) currentNum_ = int(cards_.size()) - 1;
}

// Starts from the identity order each time, so turning the shuffle off and resetting brings back
// the original order.
void CardsData::reset() {
    size_t count = cards_.size();
    cardsOrder_.resize(count);
    for (size_t i = 0; i < count; ++i) cardsOrder_[i] = i;
    if (shuffle_ && count > 0) {
        for (int i = 0; i < kShuffleSwaps; ++i) {
            // Swapping two entries keeps each index in the list exactly once; drawing the same
            // position twice changes nothing.
            size_t a = size_t(RandomGenerators::random()) % count;
            size_t b = size_t(RandomGenerators::random()) % count;
            std::swap(cardsOrder_[a], cardsOrder_[b]);
        }
    }
    currentNum_ = 0;
}

// Finds the card in list order first, then searches for the deck position that shows that same
// object. When the look-up gives no card, the loop is skipped and control falls through to the log
// line.
bool CardsData::setCurrentCardWithSetId(const std::string& setId, const std::string& cardId) {
    auto card = cardWithSetId(setId, cardId);
    for (size_t p = 0; card && p < cardsOrder_.size(); ++p) {
        if (cards_[cardsOrder_[p]] == card) {
            currentNum_ = int(p);
            return true;
        }
    }
    platform::Log::printf("deck: card %s of set %s is not in the deck; showing the first card", cardId.c_str(),
                          setId.c_str());
    currentNum_ = 0;
    return false;
}

std::shared_ptr<Card> CardsData::randomCard() const { return randomCardUpTo(int(cards_.size())); }

std::shared_ptr<Card> CardsData::randomCardUpTo(int n) const {
    // For 5 cards and n = 12, n becomes 5 and the remainder picks index 0 to 4. The check below
    // also keeps the remainder from dividing by zero.
    if (n > int(cards_.size())) n = int(cards_.size());
    if (n < 1) return nullptr;
    return cards_[size_t(RandomGenerators::random()) % size_t(n)];
}

std::shared_ptr<Card> CardsData::firstCard() const { return cards_.empty() ? nullptr : cards_.front(); }

std::shared_ptr<Card> CardsData::firstCardForLetter(const std::string& letter) const {
    std::string wanted = platform::Unicode::foldCase(letter);
    for (const auto& card : cards_)
        if (platform::Unicode::foldCase(card->cardLetter()) == wanted) return card;
    return nullptr;
}

// Both identifiers must match, and a card without a set is passed over, so cards read by
// initWithPlist() are not found until they are given a set.
std::shared_ptr<Card> CardsData::cardWithSetId(const std::string& setId, const std::string& cardId) const {
    for (const auto& card : cards_) {
        auto set = card->set();
        if (set && set->setId() == setId && card->cardId() == cardId) return card;
    }
    return nullptr;
}

// The cards are shared, so another deck holding the same cards loses their cached pictures too.
void CardsData::clearCache() {
    for (const auto& card : cards_) card->clearCachedImages();
}
