#pragma once
// The root screen, made once at start-up and reached through firstInstance(). For now it is a plain
// screen: the application's name, the names of the available card sets and a centre button naming
// the current set's state. A tap on a set's name opens that set in the card viewer. It is the
// delegate of LanguageHandler and of the set it has current. Main thread only, except
// cardSetChangedState.

#include <memory>
#include <string>
#include <vector>

#include "core/catalogue/CardSetDelegate.h"
#include "core/settings/LanguageHandlerDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ViewController.h"

class CardSet;
class CardsData;

namespace platform::ui {
class Button;
class Label;
class View;
}  // namespace platform::ui

class MainMenu4 : public platform::ui::ViewController, public LanguageHandlerDelegate, public CardSetDelegate {
    struct Key {};

public:
    // User-defaults key of the set shown last, and its value when no set was current.
    static constexpr const char* kLastUsedCardSetKey = "lastUsedCardSet";
    static constexpr const char* kNoSetCurrent = "sorvani";

    // A new menu; the first one made stays the instance that firstInstance() answers, for the process.
    // Needs CardSetsManager to exist.
    static std::shared_ptr<MainMenu4> init();
    static std::shared_ptr<MainMenu4> firstInstance();
    explicit MainMenu4(Key) {}
    ~MainMenu4() override;

    void loadView() override;
    void viewWillAppear(bool animated) override;

    // LanguageHandlerDelegate: new texts for the centre and back buttons and a new list of sets.
    void LanguageChanged() override;
    // CardSetDelegate: any thread; a report about another set than the current one is ignored.
    void cardSetChangedState(CardSet& set, int state) override;

    // The set the menu shows and follows; the menu becomes its delegate.
    std::shared_ptr<CardSet> currentSet() const;
    void setCurrentSet(const std::shared_ptr<CardSet>& set);
    // Stores the current set's identifier, or kNoSetCurrent.
    void saveCurrentCardPos();
    // Makes the set current; a downloaded one is made the catalogue's current set too and opened in
    // the card viewer that the settings name: pushed, or presented when the set has no landscape
    // pictures.
    void openSet(const std::shared_ptr<CardSet>& set);

    // What the screen shows (tests).
    const std::shared_ptr<CardsData>& defaultCards() const { return defaultCards_; }
    bool soundOn() const { return soundOn_; }
    bool musicOn() const { return musicOn_; }
    std::string centerButtonTitle() const;
    std::vector<std::string> shownSetNames() const;

private:
    void setUp();
    void refreshCenterButtonState();
    void repopulateSetsContainer();
    void cardsUpdated();

    std::shared_ptr<CardsData> defaultCards_;
    std::shared_ptr<CardSet> currentSet_;
    bool soundOn_ = false;
    bool musicOn_ = false;
    std::vector<platform::ObserverToken> observers_;

    std::shared_ptr<platform::ui::Label> titleLabel_;
    std::shared_ptr<platform::ui::View> setsContainer_;
    std::shared_ptr<platform::ui::Button> centerButton_;
};
