#pragma once
// One card on a memory game's grid: the common back of all cards, or the face of its card, drawn
// centred in the view with the proportions of the game's card type (pictures 114:112, letters
// 140:100). The flips change only the side drawn; the turning animation is the caller's. Main
// thread only.

#include <memory>
#include <string>

#include "platform/ui/View.h"

class Card;

class CardView : public platform::ui::View {
public:
    enum Mode { kPictures = 0, kLetters = 1 };
    enum Side { kBack = 0, kFace = 1 };

    // The card type comes from "kCardsType", the face's language from "kGameLanguage".
    explicit CardView(const platform::ui::Rect& frame = {});
    ~CardView() override;

    const std::shared_ptr<Card>& card() const { return card_; }
    void setCard(std::shared_ptr<Card> card);
    int side() const { return side_; }
    int mode() const { return mode_; }
    // The card was already part of a failed group; kept by the game.
    bool opened() const { return opened_; }
    void setOpened(bool opened) { opened_ = opened; }
    bool exhaustedScores() const { return exhaustedScores_; }
    void setExhaustedScores(bool value) { exhaustedScores_ = value; }

    // Each redraws only when the side changes.
    void flipToFront();
    void flipToBack();
    // The card's in-game sound, in the game's language.
    void playSound();

    void draw(platform::ui::Canvas& canvas) override;

    // Where a card of the type is drawn in a view of the size.
    static platform::ui::Rect fittedRect(int mode, const platform::ui::Size& size);
    static platform::ui::Size baseSize(int mode);

protected:
    // The card type and the face's language from the named settings.
    CardView(const platform::ui::Rect& frame, const std::string& cardsTypeKey, std::string gameLanguageKey);

private:
    std::shared_ptr<platform::ui::Image> faceImage() const;
    std::shared_ptr<platform::ui::Image> backImage() const;

    std::shared_ptr<Card> card_;
    int side_ = kBack;
    int mode_ = kPictures;
    std::string gameLanguageKey_;
    bool opened_ = false;
    bool exhaustedScores_ = false;
};
