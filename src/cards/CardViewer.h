#pragma once
// What the card viewers share: the six settings they read (in a fixed order) when made and on every
// appearance, the current set's deck with the card on screen remembered by its set and card
// identifiers, the operations a tap, a button or a setting may name, leaving, and kid mode's home
// button. A viewer is a screen; make it through its own init functions. Main thread only.

#include <memory>
#include <string>

#include "core/base/SelectorTable.h"
#include "platform/ui/ViewController.h"

class Card;
class CardsData;
class HomeButton;

class CardViewer : public platform::ui::ViewController {
public:
    ~CardViewer() override;

    // The card on screen: the deck's current card (nullptr for an empty deck).
    std::shared_ptr<Card> currentCard() const;
    const std::shared_ptr<CardsData>& cards() const { return cards_; }

    bool kidMode() const { return kidMode_; }
    void setKidMode(bool kidMode) { kidMode_ = kidMode; }
    // Kid mode's home button, while kid mode is on.
    HomeButton* homeButton() const { return homeButton_.get(); }

    // The operations texts may name ("goNext:", "goPrev:", "playSound:", "quit:"); the sender is the
    // view that asked, or nullptr.
    virtual void goNext(platform::ui::View* sender) = 0;
    virtual void goPrev(platform::ui::View* sender) = 0;
    virtual void playSound(platform::ui::View* sender) = 0;
    // Pops the viewer from its navigation controller, or dismisses it when it was presented.
    void quit(platform::ui::View* sender);
    static const SelectorTable<CardViewer>& operations();

    // Interface files connect their buttons through the table of operations.
    bool connectAction(platform::ui::Control& control, const std::string& operation, unsigned events) override;

    // On screen from viewDidAppear to viewWillDisappear; subclasses pass both on.
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    explicit CardViewer(std::string interfaceFileName = {});

    // init: reads the settings, takes the current set's deck, shuffled as set, at its first card.
    void takeCurrentDeck();
    // initWithSetId: makes that card of the deck current (a missing one leaves the first card).
    void selectCard(const std::string& setId, const std::string& cardId);
    // The card now shown, remembered by its identifiers: its set may be gone when the viewer
    // comes back (a catalogue restore makes new sets).
    void rememberCard(const Card& card);
    // On appearing: reads the settings again; a new deck or a new card order keeps the remembered
    // card on screen, or shows the first one when the deck lacks it.
    void syncDeck();
    // Kid mode's home button in the view when kid mode is on, none when off.
    void updateHomeButton(platform::ui::View& superView);

    // A tap that no control took: the next card in kid mode, else the tap action.
    void proceedTapAction();
    // The page-turn sound, when sounds and page-turn sounds are on.
    void playPageTurnSound() const;
    // Whether a card plays by itself after a turn or the splash: only on screen, so that a turn
    // or splash that ends after the viewer left plays nothing over the screen beneath.
    bool shouldAutoPlay() const { return onScreen_ && (autoPlay_ || kidMode_) && soundOn_; }

    // The settings, as read last.
    bool shuffleEnabled_ = false;
    bool autoPlay_ = false;
    bool soundOn_ = false;
    std::string tapAction_;
    bool kidMode_ = false;
    bool magicSoundsOn_ = false;

private:
    void readSettings();
    void homeButtonTapped(HomeButton* sender);

    std::shared_ptr<CardsData> cards_;
    std::shared_ptr<HomeButton> homeButton_;
    std::string shownSetId_;
    std::string shownCardId_;
    bool onScreen_ = false;
};
