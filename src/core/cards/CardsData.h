#pragma once
// A deck: an ordered view over cards with a wrapping cursor, an optional shuffle, random picks and
// look-ups by letter and by set and card identifier. Used from the main thread; takes no lock.
//
// Positions in deck order show cards()[order[position]]. Until the first reset() every position shows
// the first card; callers that walk the deck call reset() first (after setShuffle()).

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class Card;

class CardsData {
public:
    // A deck over its own copy of the list; the cards themselves are shared.
    static std::shared_ptr<CardsData> initWithCards(std::vector<std::shared_ptr<Card>> cards);
    // Cards read from a property list of card entries, in file order; they belong to no set. Entries
    // that are refused are left out; a file that cannot be read gives an empty deck.
    static std::shared_ptr<CardsData> initWithPlist(const std::string& path);
    CardsData() = default;

    size_t count() const { return cards_.size(); }

    // Walking in deck order. An empty deck has no cards to give (nullptr) and never moves.
    std::shared_ptr<Card> currentCard() const;
    std::shared_ptr<Card> previousCard() const;
    std::shared_ptr<Card> nextCard() const;
    void goNextCard();
    void goPrevCard();
    // Rebuilds the order (shuffled when the flag is set) and puts the cursor at the first position.
    void reset();
    // Moves the cursor to the card; a card that is not in the deck leaves the cursor at the first
    // position, with a log line, and answers false.
    bool setCurrentCardWithSetId(const std::string& setId, const std::string& cardId);
    bool shuffle() const { return shuffle_; }
    void setShuffle(bool shuffle) { shuffle_ = shuffle; }
    int currentNum() const { return currentNum_; }
    const std::vector<size_t>& cardsOrder() const { return cardsOrder_; }

    // Picks and look-ups in catalogue order; the deck order plays no part.
    std::shared_ptr<Card> randomCard() const;
    // Among the first n cards (n is kept within the deck); nullptr for an empty deck or n below 1.
    std::shared_ptr<Card> randomCardUpTo(int n) const;
    std::shared_ptr<Card> firstCard() const;
    // The first card whose letter equals the given one without regard to case.
    std::shared_ptr<Card> firstCardForLetter(const std::string& letter) const;
    std::shared_ptr<Card> cardWithSetId(const std::string& setId, const std::string& cardId) const;
    std::vector<std::shared_ptr<Card>> allCards() const { return cards_; }
    // Every card drops its cached pictures.
    void clearCache();

private:
    std::shared_ptr<Card> at(int position) const;

    std::vector<std::shared_ptr<Card>> cards_;
    std::vector<size_t> cardsOrder_;
    int currentNum_ = 0;
    bool shuffle_ = false;
};
