#pragma once
// The root screen: made once at start-up and reached through firstInstance(). One view holds two
// screens switched in place: the start screen (logo, start, settings, the share toggle and its popup,
// the animated figures) and the carousel screen (the carousel of sets and games, its centre button,
// page dots, back and settings buttons). From the carousel it opens a set's card viewer and alphabet
// table and the three memory games. It is the delegate of LanguageHandler, of the carousel's scroll
// view and of the set it has current. Main thread only, except cardSetChangedState.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/catalogue/CardSetDelegate.h"
#include "core/settings/LanguageHandlerDelegate.h"
#include "menu/CarouselPositions.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

class CardSet;
class CardsData;
class ScrollViewExtender;
class ShopItemView;
class ShopSubmenu;
class ZQPageControl;
class movingObject;

namespace platform {
class Timer;
}
namespace platform::audio {
class AudioPlayer;
}
namespace platform::ui {
class ActivityIndicatorView;
class Button;
class ImageView;
class View;
}  // namespace platform::ui

class MainMenu4 : public platform::ui::ViewController,
                  public LanguageHandlerDelegate,
                  public CardSetDelegate,
                  public platform::ui::ScrollViewDelegate {
    struct Key {};

public:
    // User-defaults key of the set shown last, and its value when no set was current.
    static constexpr const char* kLastUsedCardSetKey = "lastUsedCardSet";
    static constexpr const char* kNoSetCurrent = "sorvani";
    static constexpr const char* kBreadcrumbFormat = "Pelkora: Main menu screen %4.4s";
    static constexpr double kFigureInterval = 6.0;
    static constexpr double kFadeInDuration = 1.0;
    static constexpr int kGameCount = 3;

    // The two screens, four characters whose bytes in memory order spell the word.
    enum Screen : uint32_t {
        kScreenInit = uint32_t('i') | uint32_t('n') << 8 | uint32_t('i') << 16 | uint32_t('t') << 24,
        kScreenShop = uint32_t('s') | uint32_t('h') << 8 | uint32_t('o') << 16 | uint32_t('p') << 24,
    };

    // A new menu; the first one made stays the instance that firstInstance() answers, for the process.
    // Needs CardSetsManager to exist.
    static std::shared_ptr<MainMenu4> init();
    static std::shared_ptr<MainMenu4> firstInstance();
    explicit MainMenu4(Key) {}
    ~MainMenu4() override;

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(platform::ui::InterfaceOrientation orientation) override;
    void willRotateToInterfaceOrientation(platform::ui::InterfaceOrientation orientation, double duration) override;
    void correctImagesForOrientation(platform::ui::InterfaceOrientation orientation);
    void correctViewForInterfaceOrientation(platform::ui::InterfaceOrientation orientation);

    // The switch between the two screens.
    void goShop();
    void goInitial();
    // What the carousel's tiles open.
    void goCardsForSet(const std::shared_ptr<CardSet>& set);
    void goAlphabetForSet(const std::shared_ptr<CardSet>& set);
    void playSorvaniWithDifficulty(int level);
    void playSorvani3WithDifficulty(int level);
    void playSorvani4WithDifficulty(int level);
    // Both settings buttons' action.
    void showSettings();

    // Stores the current set's identifier, or kNoSetCurrent.
    void saveCurrentCardPos();
    // The figure timer's tick.
    void restartAnimation();
    void allowAnimation() { canShowAnimation_ = true; }
    // The letter sound of the default deck's card with that identifier; nothing sends it.
    void playLetter(const std::string& cardId);

    // The background music: a new player of the tune, looping, replacing the one before (nothing
    // when the music is off); stopMusic stops it and any start still on its way.
    static constexpr const char* kTuneResource = "sounds/theme.caf";
    static constexpr int kTuneLoops = 200;
    void startMusic();
    void stopMusic();
    // The start of viewWillAppear: the tune is opened on a worker thread and started on the main
    // thread, unless a stop or a newer start came in between.
    void startMusicInBackground();
    const std::shared_ptr<platform::audio::AudioPlayer>& musicPlayer() const { return myPlayer_; }
    // For tests: runs on the worker before it opens the tune (false; it may hold the worker back) and
    // after it has handed the player to the main thread (true).
    static void setMusicWorkerHookForTesting(std::function<void(bool handedOver)> hook);

    // The share popup and the share actions: a random shareable card of the default deck to the
    // sharer of the class, or the no-connection alert.
    void toggleSubmenu();
    void postToFacebook();
    void postToVKontakte();
    void postToTwitter();
    void postTo(const std::string& sharerClassName);

    // LanguageHandlerDelegate.
    void LanguageChanged() override;
    void MusicChanged() override;
    void ForcePlay() override;
    void ForceStop() override;
    // CardSetDelegate: any thread. Handed to the main thread without waiting and compared with the
    // current set there; a report about another set is ignored.
    void cardSetChangedState(CardSet& set, int state) override;
    // ScrollViewDelegate: the carousel's scrolling picks the current item.
    void scrollViewDidScroll(platform::ui::ScrollView& scrollView) override;

    // The carousel (its current item, rebuild and centre button).
    std::shared_ptr<CardSet> currentSet() const { return currentSet_; }
    void setCurrentSet(const std::shared_ptr<CardSet>& set);
    // A tile's front tap: a set's tile gives its set, a game tile none and its game (0 to 2).
    void setTapped(const std::shared_ptr<CardSet>& set, int game = 0);
    const std::vector<std::shared_ptr<CardSet>>& currentCardSets() const { return currentCardSets_; }
    void setCurrentCardSets(std::vector<std::shared_ptr<CardSet>> sets) { currentCardSets_ = std::move(sets); }
    void repopulateSetsContainer();
    void refreshCenterButtonState();
    void performCenterButtonAction();
    void cardsUpdated();

    // What the screen holds (tests and the carousel).
    uint32_t currentScreen() const { return currentScreen_; }
    int currentActiveTunePage() const { return currentActiveTunePage_; }
    int gameNumber() const { return gameNumber_; }
    bool awfulHack() const { return awfulHack_; }
    bool canShowAnimation() const { return canShowAnimation_; }
    bool musicOn() const { return musicOn_; }
    bool justFromSettings() const { return justFromSettings_; }
    const std::shared_ptr<CardsData>& defaultCards() const { return defaultCards_; }
    const std::shared_ptr<platform::ui::ImageView>& background() const { return background_; }
    const std::shared_ptr<platform::ui::View>& initialScreenContainer() const { return initialScreenContainer_; }
    const std::shared_ptr<platform::ui::View>& shopContainer() const { return shopContainer_; }
    const std::shared_ptr<platform::ui::Button>& logoButton() const { return logoButton_; }
    const std::shared_ptr<platform::ui::Button>& submenuButton() const { return submenuButton_; }
    const std::shared_ptr<ShopSubmenu>& submenu() const { return submenu_; }
    const std::shared_ptr<platform::ui::Button>& startButton() const { return startButton_; }
    const std::shared_ptr<platform::ui::Button>& settingsButton() const { return settingsButton_; }
    const std::shared_ptr<platform::ui::Button>& secondSettingsButton() const { return secondSettingsButton_; }
    const std::shared_ptr<platform::ui::Button>& backButton() const { return backButton_; }
    const std::shared_ptr<platform::ui::Button>& centerButton() const { return centerButton_; }
    const std::shared_ptr<platform::ui::ActivityIndicatorView>& centerButtonLoadingIndicator() const {
        return centerButtonLoadingIndicator_;
    }
    const std::shared_ptr<platform::ui::ScrollView>& setsContainer() const { return setsContainer_; }
    const std::shared_ptr<ScrollViewExtender>& setsExtender() const { return setsExtender_; }
    const std::shared_ptr<ZQPageControl>& pageControl() const { return pageControl_; }
    const std::vector<std::shared_ptr<ShopItemView>>& currentShopViews() const { return currentShopViews_; }
    const std::shared_ptr<ShopItemView>& currentView() const { return currentView_; }
    const std::vector<std::shared_ptr<movingObject>>& anims() const { return anims_; }
    platform::ui::Size submenuButtonSize() const { return submenuButtonSize_; }
    platform::ui::Size startButtonSize() const { return startButtonSize_; }
    platform::ui::Size settingsButtonSize() const { return settingsButtonSize_; }
    std::string centerButtonTitle() const;

    // For tests: forgets that the fade-in and the restore from "lastUsedCardSet" have run.
    static void resetOncePerProcessForTesting();

private:
    void setUp();
    void writeBreadcrumb() const;
    void buildStartScreen();
    void buildShopScreen();
    void buildFigures();
    void showScreen(double width, double height);
    void layoutFrames(double width, double height);
    void setLanguagePictures();
    void restoreLastUsedSet();
    void sendUsageEvent(const std::string& name, const std::string& key, const std::string& value) const;
    static std::shared_ptr<platform::audio::AudioPlayer> openTune();
    void playTune(std::shared_ptr<platform::audio::AudioPlayer> player);
    std::shared_ptr<MainMenu4> self();
    // The operation on this menu, as a button's action that holds the menu weakly.
    std::function<void()> action(void (MainMenu4::*operation)());
    // The set at the carousel page last scrolled to, or none when that page is a game's.
    void setCurrentSetAtTunePage();
    // The carousel's pages and what they show.
    CarouselPositions carouselPositions() const;
    std::shared_ptr<CardSet> setAtPage(long page) const;
    std::shared_ptr<ShopItemView> tileOfCurrentItem() const;
    void showPage(long page);
    std::shared_ptr<ShopItemView> makeSetTile(const std::shared_ptr<CardSet>& set);

    uint32_t currentScreen_ = kScreenInit;
    std::shared_ptr<platform::ui::ImageView> background_;
    std::shared_ptr<platform::ui::View> initialScreenContainer_;
    std::shared_ptr<platform::ui::Button> logoButton_;
    std::shared_ptr<platform::ui::Button> submenuButton_;
    std::shared_ptr<ShopSubmenu> submenu_;
    std::shared_ptr<platform::ui::Button> startButton_, settingsButton_;
    platform::ui::Size submenuButtonSize_, startButtonSize_, settingsButtonSize_;
    std::shared_ptr<platform::ui::View> shopContainer_;
    std::shared_ptr<platform::ui::Button> backButton_;
    std::shared_ptr<platform::ui::ActivityIndicatorView> centerButtonLoadingIndicator_;
    std::shared_ptr<platform::ui::Button> centerButton_;
    std::shared_ptr<platform::ui::Button> secondSettingsButton_;
    std::shared_ptr<platform::ui::ScrollView> setsContainer_;
    std::shared_ptr<ScrollViewExtender> setsExtender_;
    std::shared_ptr<ZQPageControl> pageControl_;
    platform::ui::Size centerButtonSize_;
    std::vector<std::shared_ptr<ShopItemView>> currentShopViews_;
    std::shared_ptr<ShopItemView> currentView_;
    std::vector<std::shared_ptr<CardSet>> currentCardSets_;
    std::shared_ptr<CardSet> currentSet_;
    int currentActiveTunePage_ = 0;
    std::shared_ptr<CardsData> defaultCards_;
    bool musicOn_ = false;
    std::shared_ptr<platform::audio::AudioPlayer> myPlayer_;
    // Counts starts and stops, so that a start opened on a worker plays only if it is still the last.
    uint64_t musicGeneration_ = 0;
    std::vector<std::shared_ptr<movingObject>> anims_;
    std::shared_ptr<platform::Timer> figureTimer_;
    bool canShowAnimation_ = false;
    bool justFromSettings_ = false;
    int gameNumber_ = 0;
    std::vector<platform::ObserverToken> observers_;
    bool awfulHack_ = false;  // a front tap asked the centre action to turn a downloaded set's tile
};
