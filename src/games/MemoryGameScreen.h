#pragma once
// The memory games' screen: a grid of face-down cards in which every card is dealt as a group of
// equal cards (two, three or four, MemoryGameRules); the child turns cards one at a time, each
// further card compared with the one turned just before it. A complete group stays open and scores;
// a group with a card unequal to the one before turns back after a moment (OpenedCardsSet), costing
// points for cards already seen in a failed group. A clock runs from the first tap to the last group;
// the win adds a time bonus, keeps the best total of the level as its record and shows the victory
// panel over the tinted grid, whose tap deals again.
//
// The clock and the failed groups read the monotonic clock, so a change of the system time changes
// no game. The clock's timer and the panel's delayed reveal never keep the screen alive. The screen
// turns between the landscape orientations only. Main thread only; its sounds load on a thread of
// their own (GameSounds).

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "games/FailSoundPlayer.h"
#include "games/GridLayoutViewDelegate.h"
#include "games/MemoryGameRules.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ViewController.h"

class Card;
class CardView;
class CardsData;
class Difficulty;
class GameSounds;
class GridLayoutView;
class OpenedCardsSet;
class VictoryLabel;

namespace platform {
class Timer;
}
namespace platform::ui {
class Button;
class ImageView;
class Label;
class View;
}  // namespace platform::ui

// A new deal must be confirmed: set by every tap in a game's grid, cleared when a game screen builds
// its views, at every deal and at every win. One flag for the three games; main thread only.
extern bool shouldAsk;

class MemoryGameScreen : public platform::ui::ViewController, public GridLayoutViewDelegate, public FailSoundPlayer {
public:
    static constexpr const char* kCrashBreadcrumb = "Kastrelio: Game";
    static constexpr double kClockInterval = 0.2;
    static constexpr double kDelayBeforeClose = 1.0;
    static constexpr double kFlipDuration = 0.3;
    static constexpr double kOverlayAlpha = 0.66;

    ~MemoryGameScreen() override;

    // A new deal (also the victory panel's tap).
    void restart();
    // The restart button: asks first once the deal has been touched.
    void askForRestart();
    // The menu button: asks first between the first found group and the win.
    void goBack();
    void win();
    void revealVictoryLabel();
    // The clock's tick: counts the time, polls the failed groups and drops the closed ones.
    void updateTime();
    // The application goes inactive and comes back: the clock does not count in between.
    void pause();
    void unpause();
    // Places every view for the device class; shows one of the backgrounds.
    void correctInterfaceForOrientation(platform::ui::InterfaceOrientation orientation);

    void tapInsideGrid(GridLayoutView& grid, const std::shared_ptr<platform::ui::View>& view, int index) override;

    // Each silent while its player is not ready or the sound is off.
    void playOpenSound();
    void playFailSound() override;
    void playVictorySound();

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(platform::ui::InterfaceOrientation orientation) override;
    void willRotateToInterfaceOrientation(platform::ui::InterfaceOrientation orientation, double duration) override;

    const std::shared_ptr<Difficulty>& gameDifficulty() const { return gameDifficulty_; }
    void setGameDifficulty(std::shared_ptr<Difficulty> difficulty) { gameDifficulty_ = std::move(difficulty); }

    // What the screen holds and shows.
    const MemoryGameRules& rules() const { return rules_; }
    int mode() const { return mode_; }
    const std::shared_ptr<CardsData>& cards() const { return cards_; }
    const std::shared_ptr<GridLayoutView>& grid() const { return grid_; }
    const std::shared_ptr<platform::ui::ImageView>& background() const { return background_; }
    const std::shared_ptr<platform::ui::ImageView>& bottomBar() const { return bottomBar_; }
    const std::shared_ptr<platform::ui::ImageView>& timeBar() const { return timeBar_; }
    const std::shared_ptr<platform::ui::ImageView>& aimBar() const { return aimBar_; }
    const std::shared_ptr<platform::ui::ImageView>& timeIcon() const { return timeIcon_; }
    const std::shared_ptr<platform::ui::ImageView>& aimIcon() const { return aimIcon_; }
    const std::shared_ptr<platform::ui::Label>& scoresLabel() const { return scoresLabel_; }
    const std::shared_ptr<platform::ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<platform::ui::View>& victoryOverlay() const { return victoryOverlay_; }
    const std::shared_ptr<VictoryLabel>& victoryLabel() const { return victoryLabel_; }
    const std::shared_ptr<platform::ui::Button>& menuButton() const { return menuButton_; }
    const std::shared_ptr<platform::ui::Button>& restartButton() const { return restartButton_; }
    bool paused() const { return paused_; }
    int cardsCount() const { return cardsCount_; }
    int rCount() const { return rCount_; }
    int cCount() const { return cCount_; }
    bool shouldPlayCardName() const { return shouldPlayCardName_; }
    int cardsToOpen() const { return cardsToOpen_; }
    bool waitingToStart() const { return waitingToStart_; }
    bool clockRunning() const { return timeTimer_ != nullptr; }
    double timeElapsed() const { return timeElapsed_; }
    int scores() const { return scores_; }
    bool gameOn() const { return gameOn_; }
    bool soundOn() const { return soundOn_; }
    // The open group, slot by slot; empty slots hold nothing.
    std::shared_ptr<CardView> lastTappedView(int slot) const;
    const std::vector<std::shared_ptr<OpenedCardsSet>>& openedCardSets() const { return openedCardSets_; }
    // Null while "kSoundOn" is off.
    const std::shared_ptr<GameSounds>& sounds() const { return sounds_; }

protected:
    // initWithDifficulty: reads the game's settings, picks the deck and starts loading the sounds.
    // The views and the first deal come with the view.
    MemoryGameScreen(const MemoryGameRules& rules, int level);

private:
    std::shared_ptr<MemoryGameScreen> self();
    std::vector<std::shared_ptr<Card>> drawCards() const;
    void turnOver(const std::shared_ptr<CardView>& view);
    void groupFound();
    // The open group's first n cards become a failed group; its seen cards cost points by place.
    void closeCardsWhenOpened(int n);
    void startClock();
    void stopClock();
    void confirm(const std::string& messageKey, int tag);
    void alertViewDidDismiss(int tag, int buttonIndex);
    void leave();

    const MemoryGameRules& rules_;
    int mode_ = 0;
    std::shared_ptr<CardsData> cards_;
    std::shared_ptr<platform::ui::View> container_;
    std::shared_ptr<GridLayoutView> grid_;
    std::shared_ptr<platform::ui::ImageView> background_, bottomBar_, timeBar_, aimBar_, timeIcon_, aimIcon_;
    std::shared_ptr<platform::ui::Label> scoresLabel_, timeLabel_;
    std::shared_ptr<platform::ui::View> victoryOverlay_;
    std::shared_ptr<VictoryLabel> victoryLabel_;
    std::shared_ptr<platform::ui::Button> menuButton_, restartButton_;
    bool paused_ = false;
    std::shared_ptr<Difficulty> gameDifficulty_;
    int cardsCount_ = 0, rCount_ = 0, cCount_ = 0;
    bool shouldPlayCardName_ = false;
    int cardsToOpen_ = 0;
    bool waitingToStart_ = true;
    std::shared_ptr<platform::Timer> timeTimer_;
    std::shared_ptr<platform::Timer> revealTimer_;
    double lastTimerCall_ = 0;
    double timeElapsed_ = 0;
    int scores_ = 0;
    std::array<std::shared_ptr<CardView>, 4> lastTappedViews_;
    std::vector<std::shared_ptr<OpenedCardsSet>> openedCardSets_;
    bool gameOn_ = false;
    bool soundOn_ = false;
    std::shared_ptr<GameSounds> sounds_;
    std::vector<platform::ObserverToken> observers_;
};
