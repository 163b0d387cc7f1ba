#pragma once
// The plain alphabet table: every letter of the current set on pages of letter cards laid out by the
// bundle's page files ("card_table_letters/<device>-<page>-<language>.plist"). A tap on a card plays
// the letter's short sound or opens the card viewer at the letter's first card, as the tap action
// says; a button switches the action, which both tables keep in the user defaults. A phone shows
// several pages, turned by horizontal swipes with a 0.75 s flip, over a bottom bar laid out by a file
// whose buttons name the table's operations; a tablet shows its one page and four buttons.
// Landscape only. Main thread only.

#include <memory>
#include <string>

#include "cards/AlphabetLetters.h"
#include "core/base/SelectorTable.h"
#include "core/settings/LanguageHandlerDelegate.h"
#include "core/touch/SwipeRecognizingViewTarget.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

class CardSet;
class MLButtonView;
class MLCardView;
class MLCardsViewContainer;
class ManualLayoutContainer;

namespace platform::ui {
class Button;
class ImageView;
}  // namespace platform::ui

class MLTableController : public platform::ui::ViewController,
                          public SwipeRecognizingViewTarget,
                          public LanguageHandlerDelegate {
    struct Key {};

public:
    static constexpr const char* kBreadcrumb = "Pelkora: All cards - uikit";
    static constexpr const char* kBottomBarConfig = "card_table_letters/iphone-bottomBar.plist";
    static constexpr double kFlipDuration = 0.75;

    // The table of CardSetsManager's current set, on its first page.
    static std::shared_ptr<MLTableController> init();
    explicit MLTableController(Key);
    ~MLTableController() override;

    const std::shared_ptr<CardSet>& currentCardSet() const { return letters_.cardSet(); }
    const std::shared_ptr<platform::ui::ImageView>& background() const { return background_; }
    // The phone's bottom bar; nullptr on a tablet.
    const std::shared_ptr<ManualLayoutContainer>& bottomBar() const { return bottomBar_; }
    const std::shared_ptr<platform::ui::View>& elementsContainer() const { return elementsContainer_; }
    // The page shown.
    const std::shared_ptr<MLCardsViewContainer>& elements() const { return elements_; }
    int pagesCount() const { return letters_.pagesCount(); }
    int currentPageNumber() const { return currentPageNumber_; }
    int currentTapAction() const { return letters_.tapAction(); }
    bool soundOn() const { return letters_.soundOn(); }
    bool magicSoundsOn() const { return letters_.magicSoundsOn(); }
    bool openingMainView() const { return letters_.opener().openingMainView(); }
    const AlphabetSounds& sounds() const { return letters_.sounds(); }
    // The phone bar's tap-action buttons (loudspeaker: the sound plays; snail: the viewer opens).
    MLButtonView* tapActionButtonSound() const { return tapActionButtonSound_; }
    MLButtonView* tapActionButtonTurtle() const { return tapActionButtonTurtle_; }
    // The tablet's tap-action buttons, one above the other; the current action's shows.
    const std::shared_ptr<platform::ui::Button>& sound() const { return sound_; }
    const std::shared_ptr<platform::ui::Button>& ulitka() const { return ulitka_; }

    // A new page of letter cards, each card sending its taps to the table.
    std::shared_ptr<MLCardsViewContainer> createElementsForPage(int page);
    void correctForInterfaceOrientation(platform::ui::InterfaceOrientation orientation);

    // The operations the bottom bar's buttons may name ("goBack:", "goSettings:", "switchTapAction:",
    // "playAnimalName:", "goNext:", "goPrev:"); the sender is the control, or nullptr.
    static const SelectorTable<MLTableController>& operations();
    // Page turns (phone only); the swipe view sends them.
    void goNext(platform::ui::View* sender) override;
    void goPrev(platform::ui::View* sender) override;
    // Every letter card's tap.
    void tappedCardView(MLCardView* cardView);
    void switchTapAction(platform::ui::View* sender);
    void goBack(platform::ui::View* sender);
    // The settings hub through SettingsLink.
    void goSettings(platform::ui::View* sender);
    // The owl's call, when sounds are on.
    void playAnimalName(platform::ui::View* sender);

    // Retitles the back button. The table is nobody's language delegate: it retitles on appearing.
    void LanguageChanged() override;

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(platform::ui::InterfaceOrientation orientation) override;
    void willRotateToInterfaceOrientation(platform::ui::InterfaceOrientation orientation, double duration) override;

private:
    std::shared_ptr<MLTableController> self();
    void addTabletButtons();
    void addBottomBar();
    void showTapAction();
    void turnTo(int page, platform::ui::Transition transition);
    std::string backTitle() const;

    std::shared_ptr<platform::ui::ImageView> background_;
    std::shared_ptr<ManualLayoutContainer> bottomBar_;
    std::shared_ptr<platform::ui::View> elementsContainer_;
    std::shared_ptr<MLCardsViewContainer> elements_;
    int currentPageNumber_ = 0;
    AlphabetLetters letters_;
    MLButtonView* tapActionButtonSound_ = nullptr;  // the bar holds them
    MLButtonView* tapActionButtonTurtle_ = nullptr;
    std::shared_ptr<platform::ui::Button> sound_;
    std::shared_ptr<platform::ui::Button> ulitka_;
};
