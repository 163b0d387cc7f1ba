/*
 * Runs deal after deal of a card-matching game on one screen. The constructor reads the settings,
 * loadView builds the fixed views, and restart deals a new grid and resets the state. Taps fill
 * the slots of lastTappedViews_, which empty into groupFound, where they score, or into
 * closeCardsWhenOpened, which hands the cards to a failed group that the clock's tick later turns
 * back. When cardsToOpen_ reaches zero, win stores the record and a delayed revealVictoryLabel
 * shows the result. The callbacks for timers, buttons, alerts and notifications hold weak
 * pointers, so the screen may go before they fire.
 */
#include "games/MemoryGameScreen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/base/Globals.h"
#include "core/base/RandomGenerators.h"
#include "core/cards/Card.h"
#include "core/cards/CardsData.h"
#include "core/cards/ImageHelpers.h"
#include "core/catalogue/CardSet.h"
#include "core/catalogue/CardSetsManager.h"
#include "core/settings/LanguageHandler.h"
#include "core/settings/SettingsManager.h"
#include "core/statistics/CrashBreadcrumb.h"
#include "games/CardView.h"
#include "games/Difficulty.h"
#include "games/GameSounds.h"
#include "games/GridLayoutView.h"
#include "games/OpenedCardsSet.h"
#include "games/VictoryLabel.h"
#include "games/VictoryLabelFactory.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

using namespace platform::ui;
using platform::Clock;
using platform::Log;

bool shouldAsk = false;

namespace {

constexpr int kExitTag = 0;
constexpr int kRestartTag = 1;
// The picture mode deals from the deck's first cards only.
constexpr int kPictureCards = 15;

// Minutes are not wrapped into hours: 125 seconds give "02:05" and 6000 give "100:00".
std::string clockText(int seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

std::string number(int value) { return std::to_string(value); }

// Compares ids, not pointers. A view without a card matches nothing, not even another empty view.
bool sameCard(const CardView& a, const CardView& b) {
    return a.card() && b.card() && a.card()->cardId() == b.card()->cardId();
}

// A language other than 0 plays with set "1". If that set is missing, the deck is built from an
// empty list, a case drawCards handles.
std::shared_ptr<CardsData> deckFor(int language) {
    auto& catalogue = CardSetsManager::manager();
    if (language == 0) return catalogue.getDefaultCards();
    auto set = catalogue.getSetWithId("1");
    if (!set) Log::line("memory game: card set \"1\" is missing");
    return CardsData::initWithCards(set ? set->cards() : std::vector<std::shared_ptr<Card>>{});
}

void play(const std::shared_ptr<platform::audio::AudioPlayer>& player) {
    if (player) player->play();
}

}  // namespace

// The rules are kept by reference, so they must outlive the screen. Settings are read here once; a
// later change of mode, language or sound reaches the next screen, not this one. self() cannot
// work yet, so whatever needs it waits for loadView.
MemoryGameScreen::MemoryGameScreen(const MemoryGameRules& rules, int level) : rules_(rules) {
    if (level < 0 || level > 3) {
        Log::printf("Assertion failed: a memory game's level is 0 to 3, not %d", level);
        std::abort();
    }
    auto& settings = SettingsManager::manager();
    mode_ = settings.integerValueForKey(rules_.cardsTypeKey);
    gameDifficulty_ = Difficulty::initWithDifficulty(level, rules_.gameType);
    rCount_ = gameDifficulty_->rowCount();
    cCount_ = gameDifficulty_->colCount();
    cardsCount_ = gameDifficulty_->cellCount();
    const int language = settings.integerValueForKey(rules_.gameLanguageKey);
    if (rules_.logsGroups) Log::debugf("gameLang %i", language);
    cards_ = deckFor(language);
    shouldPlayCardName_ = settings.switchValueForKey(rules_.finalLetterKey);
    soundOn_ = settings.switchValueForKey(settingSoundOn);
    openedCardSets_.reserve(size_t(std::max(3, rules_.groupSize)));
    // With the sound off sounds_ stays null, so the play methods test the pointer as well as
    // soundOn_.
    if (soundOn_) sounds_ = GameSounds::loadInBackground();
}

MemoryGameScreen::~MemoryGameScreen() {
    stopClock();
    if (revealTimer_) revealTimer_->invalidate();
}

// shared_from_this throws std::bad_weak_ptr unless a shared_ptr already owns the screen, so self()
// must stay out of the constructor and destructor.
std::shared_ptr<MemoryGameScreen> MemoryGameScreen::self() {
    return std::static_pointer_cast<MemoryGameScreen>(shared_from_this());
}

// --- views ---

void MemoryGameScreen::loadView() {
    shouldAsk = false;
    std::weak_ptr<MemoryGameScreen> weak = self();
    auto& center = platform::NotificationCenter::defaultCenter();
    observers_.push_back(center.addObserver(notificationWillResignActive, nullptr, [weak](const platform::Notification&) {
        if (auto s = weak.lock()) s->pause();
    }));
    observers_.push_back(center.addObserver(notificationDidBecomeActive, nullptr, [weak](const platform::Notification&) {
        if (auto s = weak.lock()) s->unpause();
    }));

    const Rect screen = Screen::main().bounds();
    container_ = std::make_shared<View>(screen);
    container_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    background_ = std::make_shared<ImageView>(screen);
    background_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    background_->setUserInteractionEnabled(true);
    container_->addSubview(background_);
    bottomBar_ = std::make_shared<ImageView>(Rect(0, screen.height() - 58, screen.width(), 58));
    bottomBar_->setUserInteractionEnabled(true);
    background_->addSubview(bottomBar_);

    const Size buttonSize = isIpad ? Size{98, 78} : Size{48, 39};
    // Gives the button its size; correctInterfaceForOrientation reads that size back and sets the
    // position.
    auto button = [&](const char* image, void (MemoryGameScreen::*action)()) {
        auto b = std::make_shared<Button>(Rect({0, 0}, buttonSize));
        b->setImage(ImageHelpers::imageWithResourceName(image));
        b->addTarget(this, [weak, action](Control&) {
            if (auto s = weak.lock()) ((*s).*action)();
        }, ControlEventTouchUpInside);
        bottomBar_->addSubview(b);
        return b;
    };
    menuButton_ = button("main_menu/back", &MemoryGameScreen::goBack);
    restartButton_ = button("restart_button", &MemoryGameScreen::askForRestart);

    const Font font = Font::named("PTSans-Regular", isIpad ? 24 : 16);
    auto bar = [&](const char* iconName, std::shared_ptr<ImageView>& icon, std::shared_ptr<Label>& label) {
        auto plate = std::make_shared<ImageView>(ImageHelpers::imageWithResourceName("bar"));
        bottomBar_->addSubview(plate);
        icon = std::make_shared<ImageView>(ImageHelpers::imageWithResourceName(iconName));
        plate->addSubview(icon);
        label = std::make_shared<Label>();
        label->setTextAlignment(TextAlignment::Left);
        label->setBackgroundColor(Color::clear());
        label->setTextColor(Color::rgb(0, 122 / 255.0, 197 / 255.0, 1));
        label->setFont(font);
        plate->addSubview(label);
        return plate;
    };
    timeBar_ = bar("victory_clock", timeIcon_, timeLabel_);
    aimBar_ = bar("victory_star_icon", aimIcon_, scoresLabel_);

    setView(container_);
    // The first deal comes last because restart writes both labels, adds to container_ and lays
    // out the bars, so all of them must exist.
    restart();
}

// Works with fixed frames for two device classes, 1024 by 768 and 480 by 320 points. The
// orientation affects the background picture alone.
void MemoryGameScreen::correctInterfaceForOrientation(InterfaceOrientation orientation) {
    // A call before loadView does nothing. Past this guard the grid and the overlay are used
    // unchecked, so restart creates both before it calls here.
    if (!container_) return;
    const Size base = CardView::baseSize(mode_);
    const double ratio = base.width / base.height;
    background_->setImage(ImageHelpers::backgroundImageForOrientation(orientation));
    const double k = isIpad ? 2 : 1;
    const double margin = isIpad ? 25 : 5;
    const Rect area = isIpad ? Rect(0, 0, 1024, 708) : Rect(0, 0, 480, 260);
    grid_->setFrame(area);
    // Centres the panel in the grid's area: on the phone the middle is (240, 130), so the frame
    // starts at (110, 25).
    if (victoryLabel_)
        victoryLabel_->setFrame(Rect(area.midX() - 130 * k, area.midY() - 105 * k, 260 * k, 210 * k));
    grid_->setLeftMargin(margin);
    grid_->setRightMargin(margin);
    grid_->setTopMargin(margin);
    grid_->setBottomMargin(margin);
    // Never taller than wide.
    const int rows = std::min(rCount_, cCount_), columns = std::max(rCount_, cCount_);
    // The difficulty's counts may come either way round: 4 rows of 3 are laid out as 3 rows of 4
    // to suit the landscape area.
    grid_->setRowsCount(rows);
    grid_->setColumnsCount(columns);
    // There is one more gap than there are cells in a line. On the phone, 3 rows of 4 leave (480 -
    // 5 * 5) / 4 = 113.75 by (260 - 5 * 4) / 3 = 80 points.
    double width = (area.width() - margin * (columns + 1)) / columns;
    double height = (area.height() - margin * (rows + 1)) / rows;
    if (isIpad) {
        width = std::min(2 * base.width, width);
        height = std::min(2 * base.height, height);
    }
    // Shortens the side that is too long and leaves the other, so the cell still fits its share of
    // the area. With a ratio of 0.8, 113.75 by 80 becomes 64 by 80.
    if (width / height > ratio) width = height * ratio;
    else if (width / height < ratio) height = width / ratio;
    grid_->setCellSize({width, height});

    bottomBar_->setFrame(isIpad ? Rect(0, 668, 1024, 100) : Rect(0, 262, 480, 58));
    victoryOverlay_->setFrame(isIpad ? Rect(0, 0, 1024, 668) : Rect(0, 0, 480, 262));
    const Rect bar = bottomBar_->frame();
    const Size buttonSize = menuButton_->frame().size;
    const double buttonY = isIpad ? 10 : (58 - buttonSize.height) / 2;
    menuButton_->setFrame(Rect({11, buttonY}, buttonSize));
    restartButton_->setFrame(Rect({bar.width() - restartButton_->frame().width() - 8, buttonY},
                                  restartButton_->frame().size));
    const double middle = container_->bounds().width() / 2;
    auto place = [&](ImageView& plate, double x) {
        const Size size = plate.frame().size;
        plate.setFrame(Rect({x, (bar.height() - size.height) / 2 + 1}, size));
    };
    // The two plates stand 4 points to either side of the middle. With the middle at 240, a time
    // plate 100 wide starts at 136 and ends at 236.
    place(*aimBar_, middle + 4);
    place(*timeBar_, middle - timeBar_->frame().width() - 4);
    // Icons and labels in their plate's coordinates; the clock's icon sits a point higher.
    auto placeIcon = [](ImageView& icon, double lift) {
        const double plateHeight = icon.superview()->frame().height();
        icon.setFrame(Rect({8, (plateHeight - icon.frame().height()) / 2 - lift}, icon.frame().size));
    };
    placeIcon(*aimIcon_, 0);
    placeIcon(*timeIcon_, 1);
    auto placeLabel = [](Label& label, const ImageView& icon) {
        const Rect plate = label.superview()->frame();
        const double w = icon.frame().width();
        label.setFrame(isIpad ? Rect(w + 30, 25, 60, 30) : Rect(10 + w, 2, plate.width() - 12 - w, plate.height()));
    };
    placeLabel(*timeLabel_, *timeIcon_);
    placeLabel(*scoresLabel_, *aimIcon_);
    // The layout is forced now so that the cards have their new frames before they are told to
    // redraw.
    grid_->setNeedsLayout();
    grid_->layoutIfNeeded();
    for (const auto& card : grid_->allViews()) card->setNeedsDisplay();
}

void MemoryGameScreen::viewWillAppear(bool /*animated*/) {
    CrashBreadcrumb::enter(kCrashBreadcrumb);
    correctInterfaceForOrientation(interfaceOrientation());
}

// Resumes a clock that viewWillDisappear stopped. At the first appearance nothing starts, because
// the deal still waits for its first tap.
void MemoryGameScreen::viewDidAppear(bool /*animated*/) { unpause(); }

void MemoryGameScreen::viewWillDisappear(bool /*animated*/) {
    // Both steps count: the flag tells unpause that there is a clock to resume, and stopping the
    // timer ends the ticks while the screen is away.
    paused_ = true;
    stopClock();
}

bool MemoryGameScreen::shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) {
    return isLandscape(orientation);
}

void MemoryGameScreen::willRotateToInterfaceOrientation(InterfaceOrientation orientation, double /*duration*/) {
    correctInterfaceForOrientation(orientation);
}

// --- the deal ---

std::vector<std::shared_ptr<Card>> MemoryGameScreen::drawCards() const {
    // restart counts down from cardsCount_, so the cell count must be a multiple of the group size
    // for the last group to reach zero. 24 cells in threes make 8 groups.
    const int groups = cardsCount_ / rules_.groupSize;
    const bool letters = mode_ == CardView::kLetters;
    const auto deck = cards_->allCards();
    std::vector<std::shared_ptr<Card>> eligible;
    const size_t scope = letters ? deck.size() : std::min(deck.size(), size_t(kPictureCards));
    for (size_t i = 0; i < scope; ++i) {
        const auto& card = deck[i];
        if (!card || (!letters && card->noEntity())) continue;
        // A card listed twice counts once, because the number of different cards decides below
        // whether the draw can finish.
        if (std::find(eligible.begin(), eligible.end(), card) == eligible.end()) eligible.push_back(card);
    }
    std::vector<std::shared_ptr<Card>> chosen;
    if (eligible.empty()) {
        Log::line("memory game: the deck has no card to deal");
        return chosen;
    }
    // The draw rejects unusable and already chosen cards and tries again. It can end because there
    // are at least as many different cards as groups; with fewer it would loop forever, hence the
    // other branch.
    if (int(eligible.size()) >= groups) {
        for (int i = 0; i < groups; ++i) {
            std::shared_ptr<Card> card;
            do {
                card = letters ? cards_->randomCard() : cards_->randomCardUpTo(kPictureCards);
            } while (!card || (!letters && card->noEntity()) ||
                     std::find(chosen.begin(), chosen.end(), card) != chosen.end());
            chosen.push_back(card);
        }
    } else {
        // Too few different cards for the level: each is dealt, then some again.
        Log::printf("memory game: %zu different cards for %d groups, so cards repeat", eligible.size(), groups);
        // With 5 different cards for 8 groups, all 5 are dealt once and 3 more are drawn, perhaps
        // the same one twice. Copies from different groups still match, since sameCard goes by id.
        chosen = eligible;
        while (int(chosen.size()) < groups)
            chosen.push_back(eligible[size_t(RandomGenerators::random()) % eligible.size()]);
    }
    std::vector<std::shared_ptr<Card>> list;
    list.reserve(size_t(cardsCount_));
    for (const auto& card : chosen)
        for (int copy = 0; copy < rules_.groupSize; ++copy) list.push_back(card);
    // The copies lie side by side until these random swaps mix them. The test keeps the remainder
    // from dividing by zero when there are no groups.
    if (!list.empty())
        for (int i = 0; i < 200; ++i) {
            const size_t a = size_t(RandomGenerators::random()) % list.size();
            const size_t b = size_t(RandomGenerators::random()) % list.size();
            std::swap(list[a], list[b]);
        }
    return list;
}

// Serves the first deal as well as later ones, so it must cope with views that do not exist yet. A
// half-open group is dropped without a penalty.
void MemoryGameScreen::restart() {
    shouldAsk = false;
    gameOn_ = false;
    timeElapsed_ = 0;
    cards_->clearCache();
    lastTappedViews_.fill(nullptr);
    if (victoryLabel_) victoryLabel_->removeFromSuperview();
    victoryLabel_.reset();
    if (victoryOverlay_) victoryOverlay_->removeFromSuperview();
    victoryOverlay_.reset();
    cardsToOpen_ = cardsCount_;
    waitingToStart_ = true;
    scores_ = 0;
    stopClock();

    // The old grid loses its delegate first, so a late tap on it cannot reach the new deal.
    if (grid_) {
        grid_->setDelegate({});
        grid_->removeFromSuperview();
    }
    grid_ = std::make_shared<GridLayoutView>();
    grid_->setUserInteractionEnabled(true);
    grid_->setDelegate(self());
    container_->addSubview(grid_);
    for (const auto& card : drawCards()) {
        auto view = rules_.makeCardView();
        view->setCard(card);
        grid_->addNextSubview(view);
    }
    timeLabel_->setText(clockText(0));
    scoresLabel_->setText(number(0));

    // Added after the grid so that it lies above it, and transparent until revealVictoryLabel
    // raises its alpha. The layout call below needs it to exist.
    victoryOverlay_ = std::make_shared<View>(grid_->frame());
    victoryOverlay_->setAutoresizingMask(AutoresizingNone);
    victoryOverlay_->setBackgroundColor(Color::rgb(221 / 255.0, 240 / 255.0, 1.0, 1.0));
    victoryOverlay_->setAlpha(0);
    container_->addSubview(victoryOverlay_);
    correctInterfaceForOrientation(interfaceOrientation());
}

// --- the play ---

std::shared_ptr<CardView> MemoryGameScreen::lastTappedView(int slot) const {
    // A slot outside the array gives null, the same answer as an empty slot.
    return slot >= 0 && slot < int(lastTappedViews_.size()) ? lastTappedViews_[size_t(slot)] : nullptr;
}

// Slots fill from 0 upwards and empty together when a group completes or fails, so a tap finds at
// most groupSize - 1 of them taken. The group size must not exceed the array's 4 slots.
void MemoryGameScreen::tapInsideGrid(GridLayoutView& /*grid*/, const std::shared_ptr<View>& tapped, int /*index*/) {
    shouldAsk = true;
    // The first tap starts the clock even if it hits no card. The time mark is set before the
    // timer, so the first tick does not count the wait since the deal.
    if (waitingToStart_) {
        waitingToStart_ = false;
        lastTimerCall_ = Clock::now();
        startClock();
    }
    auto view = std::dynamic_pointer_cast<CardView>(tapped);
    // Found cards and cards waiting to turn back are face up and take no tap.
    if (!view || view->side() == CardView::kFace) return;
    playOpenSound();
    int filled = 0;
    while (filled < rules_.groupSize && lastTappedViews_[size_t(filled)]) ++filled;
    // A new group's first card cuts short the delay of the failed groups. They stay in the list
    // until updateTime finds them closed.
    if (filled == 0)
        for (const auto& group : openedCardSets_) group->closeNow();
    lastTappedViews_[size_t(filled)] = view;
    turnOver(view);
    // Comparing with the previous card is enough, because the earlier ones already matched. In a
    // game of threes, A B fails with 2 cards, A A B fails with 3, and A A A completes.
    if (filled > 0 && !sameCard(*view, *lastTappedViews_[size_t(filled - 1)])) closeCardsWhenOpened(filled + 1);
    else if (filled + 1 == rules_.groupSize) groupFound();
    scoresLabel_->setText(number(scores_));
}

void MemoryGameScreen::turnOver(const std::shared_ptr<CardView>& view) {
    // The lambda owns the view, so the flip can finish even if a new deal drops the grid.
    View::transition(*view, Transition::FlipFromRight, kFlipDuration, AnimationCurve::EaseInOut,
                     [view] { view->flipToFront(); });
}

void MemoryGameScreen::groupFound() {
    // Must come before the slots are cleared, since the card is read from slot 0. The slots hold
    // matched cards here, so the card is not null.
    if (shouldPlayCardName_ && soundOn_) {
        const auto& card = lastTappedViews_[0]->card();
        if (mode_ == CardView::kLetters) card->playLetter();
        else card->playSoundInGame(rules_.gameLanguageKey);  // the word of the game's deck
    }
    scores_ += rules_.pointsPerGroup;
    lastTappedViews_.fill(nullptr);
    // Set before win, which clears it again; the other way round goBack would still ask after a
    // finished game.
    gameOn_ = true;
    cardsToOpen_ -= rules_.groupSize;
    if (cardsToOpen_ <= 0) win();
}

// The group takes its copies of the pointers before the slots are reset below. Its set needs at
// least n slots, because setView ignores the rest.
void MemoryGameScreen::closeCardsWhenOpened(int n) {
    if (rules_.logsGroups) Log::debugf("%i - closeCardsWhenOpened)", n);
    auto group = rules_.makeOpenedCardsSet();
    for (int i = 0; i < n; ++i) group->setView(size_t(i), lastTappedViews_[size_t(i)]);
    // The delay is checked at ticks 0.2 s apart, so the cards start to turn back roughly 1.0 to
    // 1.2 s from now, or sooner if the next group is opened.
    group->setStartTime(Clock::now());
    group->setDelayBeforeClose(kDelayBeforeClose);
    group->setGame(std::static_pointer_cast<FailSoundPlayer>(self()));
    openedCardSets_.push_back(group);
    for (int i = 0; i < n; ++i) {
        auto& view = lastTappedViews_[size_t(i)];
        // A card's first failure is free and just marks it. Later ones cost the penalty of the
        // card's place, and the score stops at zero: 3 points less a penalty of 5 give 0.
        if (view->opened()) scores_ = std::max(0, scores_ - rules_.penalties[size_t(i)]);
        else view->setOpened(true);
        view.reset();
    }
}

// --- the clock ---

void MemoryGameScreen::startClock() {
    // Replaces the timer without invalidating the old one, so a running clock must be stopped
    // first or it would tick on with no handle to stop it.
    std::weak_ptr<MemoryGameScreen> weak = self();
    timeTimer_ = platform::Timer::schedule(kClockInterval, true, [weak] {
        if (auto s = weak.lock()) s->updateTime();
    });
}

// Clearing the pointer is what makes clockRunning() false; calling this twice does no harm.
void MemoryGameScreen::stopClock() {
    if (timeTimer_) timeTimer_->invalidate();
    timeTimer_.reset();
}

void MemoryGameScreen::updateTime() {
    if (paused_) return;
    const double now = Clock::now();
    // Adds the measured interval, not a fixed 0.2 s, so a late tick loses no time.
    timeElapsed_ += now - lastTimerCall_;
    lastTimerCall_ = now;
    timeLabel_->setText(clockText(int(timeElapsed_)));
    for (const auto& group : openedCardSets_) group->update(now);
    // Closed groups go after the loop, not during it. A group still turning stays for a later
    // tick.
    std::erase_if(openedCardSets_, [](const auto& group) { return group->closed(); });
}

// The timer keeps running, but updateTime returns early, so failed groups are not polled either.
void MemoryGameScreen::pause() { paused_ = true; }

void MemoryGameScreen::unpause() {
    // Moves the mark so that the absence is not counted: with the last tick at 10.0 and a return
    // at 60.0, the tick at 60.2 adds 0.2, not 50.2.
    lastTimerCall_ = Clock::now();
    // Resumes only a deal that was touched and is not finished. Stopping first covers both kinds
    // of pause: pause leaves the timer running, viewWillDisappear does not.
    if (paused_ && !waitingToStart_ && cardsToOpen_ > 0) {
        stopClock();
        startClock();
    }
    paused_ = false;
}

// --- the end ---

void MemoryGameScreen::win() {
    // Input stays off until revealVictoryLabel, so no tap or new deal comes between the win and
    // its panel.
    container_->setUserInteractionEnabled(false);
    shouldAsk = false;
    stopClock();
    const int seconds = int(timeElapsed_);
    // The difficulty's value is used as an index, so it must lie within the record keys and the
    // time allowances.
    const size_t level = size_t(gameDifficulty_->value());
    const char* key = rules_.recordKeys[level];
    // A slow game gets no bonus but loses no points either.
    const int bonus = std::max(0, rules_.timeBonus(rules_.timeAllowances[level], seconds));
    const int total = scores_ + bonus;
    auto& defaults = platform::UserDefaults::standard();
    int record = int(defaults.integerForKey(key));
    // Only a better total is written. With 40 points, a bonus of 25 and a record of 60, the total
    // 65 is stored and shown as the record.
    if (record < total) {
        defaults.setInteger(key, total);
        record = total;
    }
    victoryLabel_ = VictoryLabelFactory::getVictoryLabel();
    if (victoryLabel_) {
        victoryLabel_->setHidden(true);
        victoryLabel_->setAutoresizingMask(AutoresizingNone);
        victoryLabel_->setBackgroundColor(Color::clear());
        victoryLabel_->time()->setText(clockText(seconds));
        victoryLabel_->timeBonus()->setText(number(bonus));
        victoryLabel_->aimBonus()->setText(number(scores_));
        victoryLabel_->totalBonus()->setText(number(total));
        victoryLabel_->record()->setText(number(record));
        victoryLabel_->setTarget(self(), &MemoryGameScreen::restart);
        container_->addSubview(victoryLabel_);
    }
    gameOn_ = false;
    // Gives the new panel its frame while it is still hidden.
    correctInterfaceForOrientation(interfaceOrientation());
    std::weak_ptr<MemoryGameScreen> weak = self();
    revealTimer_ = platform::MainThread::after(rules_.revealDelay, [weak] {
        if (auto s = weak.lock()) s->revealVictoryLabel();
    });
}

void MemoryGameScreen::revealVictoryLabel() {
    playVictorySound();
    if (auto panel = victoryLabel_) {
        // The animation holds its own pointers, so a restart that resets the members cannot pull
        // the views away from it.
        auto overlay = victoryOverlay_;
        View::transition(*panel, Transition::FlipFromRight, kFlipDuration, AnimationCurve::EaseInOut, [panel, overlay] {
            overlay->setAlpha(kOverlayAlpha);
            panel->setHidden(false);
        });
    }
    // Stands outside the test so that input returns even when the factory gave no panel.
    container_->setUserInteractionEnabled(true);
}

// --- leaving and restarting ---

void MemoryGameScreen::goBack() {
    if (gameOn_) confirm("EXIT_GAME", kExitTag);
    else leave();
}

void MemoryGameScreen::askForRestart() {
    // After a win shouldAsk is false, so the button deals again at once.
    if (shouldAsk) confirm("RESTART_GAME", kRestartTag);
    else restart();
}

void MemoryGameScreen::confirm(const std::string& messageKey, int tag) {
    auto& texts = LanguageHandler::manager();
    std::weak_ptr<MemoryGameScreen> weak = self();
    Alert::show("", texts.stringForKey(messageKey), texts.stringForKey("NO"), {texts.stringForKey("YES")},
                [weak, tag](int buttonIndex) {
                    if (auto s = weak.lock()) s->alertViewDidDismiss(tag, buttonIndex);
                });
}

void MemoryGameScreen::alertViewDidDismiss(int tag, int buttonIndex) {
    // Index 0 is the cancel button, so the one other button, "YES", gets past this line.
    if (buttonIndex == 0) return;  // "NO"
    if (tag == kRestartTag) restart();
    else leave();
}

void MemoryGameScreen::leave() {
    if (auto* navigation = navigationController()) navigation->popViewController(true);
}

// --- sounds ---

void MemoryGameScreen::playOpenSound() {
    // Picks one of the kVariants recordings at random; play ignores a null player.
    if (soundOn_ && sounds_) play(sounds_->openCardSound(int(RandomGenerators::random() % GameSounds::kVariants)));
}

// Called by a failed group as it starts to turn back, through the FailSoundPlayer interface.
void MemoryGameScreen::playFailSound() {
    if (soundOn_ && sounds_) play(sounds_->failSound(int(RandomGenerators::random() % GameSounds::kVariants)));
}

void MemoryGameScreen::playVictorySound() {
    if (soundOn_ && sounds_) play(sounds_->victorySound());
}
