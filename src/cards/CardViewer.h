#pragma once
// What the card viewers share: the six settings they read (in a fixed order) when made and on every
// appearance, the current set's deck with the card on screen remembered by its set and card
// identifiers, the operations a tap, a button or a setting may name, leaving, kid mode's home
// button, the white splash that fades as the viewer comes on screen, the page-turn sound and the
// autoplay, and landscape-only rotation. A viewer is a screen; make it through its own init
// functions. Main thread only.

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

    // The splash while it is up, else nullptr.
    platform::ui::View* splash() const { return overlayingView_.lock().get(); }

    // Interface files connect their buttons through the table of operations.
    bool connectAction(platform::ui::Control& control, const std::string& operation, unsigned events) override;

    // On screen from viewDidAppear to viewWillDisappear. Appearing hides the navigation bar and
    // docks the home button; once off screen the card's sound fades out. Subclasses pass all on.
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    // Only the two landscape orientations.
    bool shouldAutorotateToInterfaceOrientation(platform::ui::InterfaceOrientation orientation) override;

    static constexpr double kSplashDuration = 0.75;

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
    // After a turn or the splash, with autoplay or kid mode and sound on, the card plays by itself;
    // only on screen, so that a turn or splash that ends after the viewer left plays nothing over
    // the screen beneath.
    void autoPlayCurrentCard() const;
    // A white view over the whole view, on top, swallowing touches; one at a time.
    void showSplash(platform::ui::View& view);
    // Fades the splash out; at the end it goes and the card autoplays (also with no splash left).
    void fadeSplash();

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
    void splashDidStop();

    std::shared_ptr<CardsData> cards_;
    std::shared_ptr<HomeButton> homeButton_;
    std::string shownSetId_;
    std::string shownCardId_;
    std::weak_ptr<platform::ui::View> overlayingView_;  // the view tree holds it
    bool onScreen_ = false;
};
