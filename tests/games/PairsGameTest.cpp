// The pairs game played through the test driver on the manual clock: the deal, failed pairs and
// their penalties, the clock and its pauses, the win with its bonus, record and panel, and the two
// confirmations.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "GameScreenTestSupport.h"
#include "core/cards/Card.h"
#include "core/cards/CardsData.h"
#include "core/statistics/CrashBreadcrumb.h"
#include "games/GameScreen.h"
#include "games/OpenedCardsSet.h"
#include "games/VictoryLabel.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using games_test::GameSession;
using games_test::GameTest;
using games_test::pairs;
using games_test::playing;
using games_test::silence;
using games_test::Sounds;
using platform::Device;
using platform::UserDefaults;

namespace {

// The ASSERT macros return from the function they stand in, so this helper must return void, and a
// failed wait ends the helper rather than the calling test. Tests that count playing sounds call
// it before their first tap.
void waitForSounds(GameSession& s) {
    ASSERT_TRUE(s.game->sounds());
    ASSERT_TRUE(platform::test::pumpUntil([&] { return s.game->sounds()->isLoaded(); }));
}

}  // namespace

TEST_F(GameTest, APushedGameDealsFaceDownLeavesItsBreadcrumbAndItsBackButtonPops) {
    // The value is planted first, so its absence after the session is built shows that starting a
    // game removed it, not that it was never there.
    UserDefaults::standard().setString(CrashBreadcrumb::kCrashAddInfoKey, "earlier");
    GameSession s(Device::Idiom::Pad, pairs(0));
    EXPECT_EQ(UserDefaults::standard().stringForKey(CrashBreadcrumb::kLastRanBlockKey), "Kastrelio: Game");
    EXPECT_FALSE(UserDefaults::standard().hasKey(CrashBreadcrumb::kCrashAddInfoKey));
    EXPECT_EQ(s.cardCount(), 8u);
    EXPECT_TRUE(s.allFaceDown());
    EXPECT_EQ(s.game->timeLabel()->text(), "00:00");
    EXPECT_EQ(s.game->scoresLabel()->text(), "0");
    EXPECT_FALSE(shouldAsk);
    // No card has been tapped yet, so the button leaves without a confirmation and the root
    // controller is back on top at once.
    s.tap(*s.game->menuButton());
    EXPECT_EQ(s.navigation->topViewController(), s.root.get());
}

TEST_F(GameTest, EveryCardIsDealtTwiceFromTheDecksFirstFifteenPicturesAndASeedRepeatsTheDeal) {
    // Plays no card. It returns the card ids in grid order, so comparing two results compares both
    // the choice of cards and their places.
    auto deal = [](Device::Idiom idiom, int level, uint32_t seed) {
        GameSession s(idiom, pairs(level), seed);
        std::vector<std::string> ids;
        for (size_t i = 0; i < s.cardCount(); ++i) ids.push_back(s.card(i)->card()->cardId());
        std::set<std::string> firstFifteen;
        auto deck = s.game->cards()->allCards();
        // The loop reads indices 0 to 14 unchecked, so the deck behind this fixture must hold at
        // least fifteen cards.
        for (size_t i = 0; i < 15; ++i) firstFifteen.insert(deck[i]->cardId());
        for (const auto& g : s.groups()) {
            EXPECT_EQ(g.size(), 2u);
            EXPECT_TRUE(firstFifteen.count(s.card(g.front())->card()->cardId()));
            EXPECT_FALSE(s.card(g.front())->card()->noEntity());
        }
        return ids;
    };
    // Level 3 on the tablet deals 30 cards. With two of each card that takes 15 different ids, so
    // this level uses up the whole range of fifteen pictures.
    const auto hard = deal(Device::Idiom::Pad, 3, 11);
    EXPECT_EQ(hard.size(), 30u);
    EXPECT_EQ(std::set<std::string>(hard.begin(), hard.end()).size(), 15u);
    EXPECT_EQ(deal(Device::Idiom::Pad, 3, 11), hard);
    EXPECT_NE(deal(Device::Idiom::Phone, 3, 12), hard);
    EXPECT_EQ(deal(Device::Idiom::Phone, 1, 3).size(), 12u);
}

TEST_F(GameTest, LettersComeFromTheWholeDeck) {
    // The setting has to be chosen before the session is built, because the cards are already
    // dealt when the constructor returns.
    games_test::selectSetting(settingCardType, 1);
    GameSession s(Device::Idiom::Phone, pairs(3), 5);
    EXPECT_EQ(s.game->mode(), CardView::kLetters);
    EXPECT_EQ(s.card(0)->mode(), CardView::kLetters);
    // Membership is tested against the full deck here, without the limit of fifteen that applies
    // to pictures.
    std::set<std::string> deckIds;
    for (const auto& card : s.game->cards()->allCards()) deckIds.insert(card->cardId());
    for (const auto& g : s.groups()) {
        EXPECT_EQ(g.size(), 2u);
        EXPECT_TRUE(deckIds.count(s.card(g.front())->card()->cardId()));
    }
}

TEST_F(GameTest, AFailedPairTurnsBackAtTheFirstTickPastOneSecondWithItsFailSound) {
    GameSession s(Device::Idiom::Pad, pairs(1));
    waitForSounds(s);
    auto [a, b] = s.unequal();
    s.tapCard(a);
    EXPECT_TRUE(playing(*s.game->sounds(), Sounds::OpenCard) > 0);
    // The clock starts at the first tap and ticks every 0.2 s, so this offset puts the failure
    // between two ticks. The tick at 1.0 s is then only 0.95 s after the failure, and the one at
    // 1.2 s is 1.15 s after it.
    s.advance(0.05);
    s.tapCard(b);
    ASSERT_EQ(s.game->openedCardSets().size(), 1u);
    // The group is kept in a local because it has left the screen's list by the time closed() is
    // checked at the end.
    auto group = s.game->openedCardSets().front();
    // Stopping the sounds of the two taps means that whatever plays later was started by the turn
    // back.
    silence(*s.game->sounds());

    s.advance(0.99);  // 1.04 s after the first tap, 0.99 s after the failure
    EXPECT_EQ(s.card(a)->side(), CardView::kFace);
    EXPECT_EQ(s.card(b)->side(), CardView::kFace);
    EXPECT_FALSE(group->animating());
    EXPECT_FALSE(playing(*s.game->sounds(), Sounds::Fail) > 0);
    s.advance(0.2);  // the tick at 1.2 s is the first more than 1.0 s after the failure
    EXPECT_TRUE(group->animating());
    EXPECT_EQ(s.card(a)->side(), CardView::kBack);
    EXPECT_EQ(s.card(b)->side(), CardView::kBack);
    EXPECT_TRUE(playing(*s.game->sounds(), Sounds::Fail) > 0);
    // Half a second lets the turning animation finish. The group then counts as closed and leaves
    // the list.
    s.advance(0.5);
    EXPECT_TRUE(group->closed());
    EXPECT_TRUE(s.game->openedCardSets().empty());
}

// Time is never advanced between the taps, so the clock cannot be what turns the pair back. The
// third tap has to do it.
TEST_F(GameTest, TheNextPairsFirstCardTurnsAWaitingPairBackAtOnce) {
    GameSession s(Device::Idiom::Phone, pairs(1));
    waitForSounds(s);
    auto [a, b] = s.unequal(0, 1);
    // The third card comes from a group of its own. Level 1 deals 12 cards, which makes six
    // groups, so index 2 exists.
    const size_t c = s.groups()[2].front();
    s.tapCard(a);
    s.tapCard(b);
    silence(*s.game->sounds());
    s.tapCard(c);
    auto group = s.game->openedCardSets().front();
    EXPECT_TRUE(group->animating());
    EXPECT_EQ(s.card(a)->side(), CardView::kBack);
    EXPECT_EQ(s.card(b)->side(), CardView::kBack);
    EXPECT_EQ(s.card(c)->side(), CardView::kFace);
    EXPECT_TRUE(playing(*s.game->sounds(), Sounds::Fail) > 0);
    // Face-up cards take no tap.
    const int before = s.game->scores();
    s.tapCard(c);
    // Slot 0 holds c from its first tap. Slot 1 staying empty shows that the repeated tap was not
    // taken as the second card of a pair.
    EXPECT_EQ(s.game->lastTappedView(1), nullptr);
    EXPECT_EQ(s.game->scores(), before);
}

TEST_F(GameTest, ACardThatFailsAgainCostsOnePointEachTimeAndTheScoreStaysAtOrAboveZero) {
    GameSession s(Device::Idiom::Pad, pairs(1));
    const auto g = s.groups();
    // The 1.5 s covers the wait of one second, the next tick and the flip, so the same cards lie
    // face down and can be tapped again by the next call.
    auto fail = [&](size_t x, size_t y) {
        s.tapCard(x);
        s.tapCard(y);
        s.advance(1.5);
    };
    fail(g[0][0], g[1][0]);  // seen for the first time: no cost
    EXPECT_EQ(s.game->scores(), 0);
    EXPECT_TRUE(s.card(g[0][0])->opened());
    fail(g[0][0], g[1][0]);  // both seen: 1 each, but not below 0
    EXPECT_EQ(s.game->scoresLabel()->text(), "0");
    // A found pair brings 20 points. Without them the score would stay at 0 and the deductions
    // below could not be seen.
    s.tapCard(g[2][0]);
    s.tapCard(g[2][1]);
    EXPECT_EQ(s.game->scores(), 20);
    EXPECT_TRUE(s.game->gameOn());
    // Both cards have been seen, so each costs a point: 20 - 1 - 1 = 18.
    fail(g[0][0], g[1][0]);
    EXPECT_EQ(s.game->scoresLabel()->text(), "18");
    // Whether a card was seen is kept for each view, not for each picture. The second copies show
    // known pictures but have not been turned yet, so the score stays at 18.
    fail(g[0][1], g[1][1]);  // other cards of the same two: new, so free
    EXPECT_EQ(s.game->scores(), 18);
    fail(g[0][0], g[3][0]);  // one seen card and a new one
    EXPECT_EQ(s.game->scores(), 17);
}

TEST_F(GameTest, TheClockRunsFromTheFirstTapToTheWinAndNotWhileTheApplicationIsInactive) {
    GameSession s(Device::Idiom::Pad, pairs(0));
    auto& center = platform::NotificationCenter::defaultCenter();
    // Time passes and the application goes inactive and back before any tap. Becoming active may
    // resume a running clock but must not start one that has not begun.
    s.advance(5);
    center.post(notificationWillResignActive);
    center.post(notificationDidBecomeActive);
    s.advance(1);
    EXPECT_FALSE(s.game->clockRunning());
    EXPECT_EQ(s.game->timeElapsed(), 0);
    EXPECT_EQ(s.game->timeLabel()->text(), "00:00");

    auto [a, b] = s.unequal();
    s.tapCard(a);
    EXPECT_TRUE(s.game->clockRunning());
    s.advance(0.9);
    s.tapCard(b);  // fails 0.9 s after the first tap
    // This reaches the tick at 1.0 s, so the clock has counted five ticks of 0.2 s when the pause
    // begins. The pair has then been waiting for 0.1 s.
    s.advance(0.1);
    EXPECT_NEAR(s.game->timeElapsed(), 1.0, 1e-9);
    center.post(notificationWillResignActive);
    // Ten seconds is far more than the pair's wait, so a turn back that ignored the pause would
    // show here.
    s.advance(10);
    EXPECT_NEAR(s.game->timeElapsed(), 1.0, 1e-9);
    EXPECT_EQ(s.card(a)->side(), CardView::kFace);  // the failed pair waits too
    center.post(notificationDidBecomeActive);
    // Ticks start afresh at the return, so seven of them fit into 1.5 s: 1.0 + 7 x 0.2 = 2.4. The
    // label drops the fraction and shows two seconds.
    s.advance(1.5);  // ticks from the return on: 1.4 s more
    EXPECT_NEAR(s.game->timeElapsed(), 2.4, 1e-9);
    EXPECT_EQ(s.game->timeLabel()->text(), "00:02");
    EXPECT_EQ(s.card(a)->side(), CardView::kBack);

    s.findAll(0.5);
    EXPECT_EQ(s.game->cardsToOpen(), 0);
    EXPECT_FALSE(s.game->clockRunning());
    // The label and the count are saved after the win so that the next pause and return can be
    // shown to change neither. A return must not restart the clock of a finished game.
    const std::string shown = s.game->timeLabel()->text();
    const double counted = s.game->timeElapsed();
    center.post(notificationWillResignActive);
    center.post(notificationDidBecomeActive);
    s.advance(5);
    EXPECT_FALSE(s.game->clockRunning());
    EXPECT_EQ(s.game->timeElapsed(), counted);
    EXPECT_EQ(s.game->timeLabel()->text(), shown);
}

TEST_F(GameTest, TheWinShowsThePanelTwoSecondsLaterOverTheTintedGridAndItsTapDealsAgain) {
    struct Case {
        Device::Idiom idiom;
        Rect panel;
    };
    for (const auto& c : {Case{Device::Idiom::Pad, Rect(252, 144, 520, 420)},
                          Case{Device::Idiom::Phone, Rect(110, 25, 260, 210)}}) {
        SCOPED_TRACE(c.panel.x());
        // Both passes share the stored defaults. Without this removal the phone pass would start
        // with the tablet's 89 and could not show that its own win wrote the record.
        UserDefaults::standard().removeObjectForKey("localRecordVeryEasy");
        GameSession s(c.idiom, pairs(0));
        // Four pairs at 20 points give 80. The clock shows 12 whole seconds, and half of the
        // remaining 18 is 9, so the total is 89.
        s.playAll(12.3);  // the last tick before the winning tap counts 12.2 s
        EXPECT_FALSE(shouldAsk);
        // The panel exists from the winning tap but stays hidden for two seconds, and the screen
        // takes no touches meanwhile. The local also lets the panel be examined after the screen
        // has dropped it.
        auto panel = s.game->victoryLabel();
        ASSERT_TRUE(panel);
        EXPECT_TRUE(panel->isHidden());
        EXPECT_EQ(panel->frame(), c.panel);
        EXPECT_FALSE(s.game->view()->isUserInteractionEnabled());
        // The two steps, 1.99 s and 0.02 s, lie on either side of the two-second mark, so a delay
        // that is slightly shorter or longer fails.
        s.advance(1.99);
        EXPECT_TRUE(panel->isHidden());
        EXPECT_EQ(s.game->victoryOverlay()->alpha(), 0);
        s.advance(0.02);
        EXPECT_FALSE(panel->isHidden());
        EXPECT_TRUE(s.game->view()->isUserInteractionEnabled());
        // The overlay fades in once the panel is shown, so the alpha on display is read after 0.3
        // s, when it has reached 0.66.
        s.advance(0.3);
        EXPECT_NEAR(s.game->victoryOverlay()->presentationAlpha(), 0.66, 1e-9);
        EXPECT_EQ(panel->time()->text(), "00:12");
        EXPECT_EQ(panel->timeBonus()->text(), "9");
        EXPECT_EQ(panel->aimBonus()->text(), "80");
        EXPECT_EQ(panel->totalBonus()->text(), "89");
        EXPECT_EQ(panel->record()->text(), "89");
        for (const auto& key : games_test::allRecordKeys())
            EXPECT_EQ(UserDefaults::standard().hasKey(key), key == "localRecordVeryEasy") << key;
        EXPECT_EQ(UserDefaults::standard().integerForKey("localRecordVeryEasy"), 89);

        // The tinted grid takes no tap; the panel's tap deals again.
        s.tapCard(0);
        // The same panel object still being there means the tap on the grid neither dealt again
        // nor replaced the panel.
        EXPECT_EQ(s.game->victoryLabel(), panel);
        s.tap(*panel);
        EXPECT_FALSE(s.game->victoryLabel());
        EXPECT_FALSE(panel->superview());
        EXPECT_TRUE(s.allFaceDown());
        EXPECT_TRUE(s.game->waitingToStart());
        EXPECT_EQ(s.game->cardsToOpen(), 8);
        EXPECT_EQ(s.game->scoresLabel()->text(), "0");
        EXPECT_EQ(s.game->timeLabel()->text(), "00:00");
        EXPECT_EQ(s.game->victoryOverlay()->alpha(), 0);
    }
}

TEST_F(GameTest, TheBonusIsHalfTheTimeLeftAndOnlyAHigherTotalBecomesTheRecord) {
    // A lower record is stored beforehand, so the first win has to overwrite an existing value
    // rather than fill an empty one.
    UserDefaults::standard().setInteger("localRecordVeryEasy", 50);
    GameSession s(Device::Idiom::Phone, pairs(0));
    struct Case {
        double seconds;  // from the first tap to the winning one
        std::string time, bonus, total, record;
        int stored;
    };
    // The order matters, because each row meets the record left by the rows before it. The bonus
    // is half of what is left of 30 whole seconds, rounded down and not below 0: 20.3 s counts as
    // 20, and (30 - 20) / 2 = 5. That total, 85, is below the stored 89, so the panel shows 89 as
    // the record.
    const Case cases[] = {
        {12.3, "00:12", "9", "89", "89", 89},   // higher than 50: stored
        {12.3, "00:12", "9", "89", "89", 89},   // equal: kept
        {31.3, "00:31", "0", "80", "89", 89},   // past the allowance: no bonus; the record is shown
        {29.95, "00:29", "0", "80", "89", 89},  // 29.8 s counted: 29 whole seconds, (30 - 29) / 2 = 0
        {20.3, "00:20", "5", "85", "89", 89},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        s.game->restart();
        s.playAll(c.seconds);
        // The texts are filled in at the win, so they can be read while the panel is still hidden.
        auto panel = s.game->victoryLabel();
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->time()->text(), c.time);
        EXPECT_EQ(panel->timeBonus()->text(), c.bonus);
        EXPECT_EQ(panel->aimBonus()->text(), "80");
        EXPECT_EQ(panel->totalBonus()->text(), c.total);
        EXPECT_EQ(panel->record()->text(), c.record);
        EXPECT_EQ(UserDefaults::standard().integerForKey("localRecordVeryEasy"), c.stored);
        // Lets the panel's two seconds run out, so the screen takes touches again before the next
        // pass restarts the game.
        s.advance(2.5);
    }
}

TEST_F(GameTest, EveryLevelPlaysToItsWinOnTabletAndPhone) {
    for (auto idiom : {Device::Idiom::Pad, Device::Idiom::Phone})
        for (int level = 0; level < 4; ++level) {
            SCOPED_TRACE(level);
            GameSession s(idiom, pairs(level), uint32_t(level + 1));
            EXPECT_EQ(int(s.cardCount()), s.game->cardsCount());
            // One failed pair comes first, so each game also goes through a turn back. Both cards
            // are new, so the failure costs nothing.
            auto [a, b] = s.unequal();
            s.tapCard(a);
            s.tapCard(b);
            // The pair fails at 0 s on the clock and turns back at the tick at 1.2 s, so both
            // cards are on their way back before findAll starts tapping.
            s.advance(1.3);
            s.findAll(0.4);
            EXPECT_EQ(s.game->cardsToOpen(), 0);
            s.advance(2.0);
            ASSERT_TRUE(s.game->victoryLabel());
            EXPECT_FALSE(s.game->victoryLabel()->isHidden());
            // The names are indexed by level, so their order must follow the level numbers 0 to 3.
            const char* keys[] = {"localRecordVeryEasy", "localRecordEasy", "localRecordMedium", "localRecordHard"};
            EXPECT_GT(UserDefaults::standard().integerForKey(keys[level]), 0);
        }
}

TEST_F(GameTest, APairStillWaitingAtANewDealTurnsBackAtTheNextGamesFirstTap) {
    GameSession s(Device::Idiom::Pad, pairs(0));
    auto [a, b] = s.unequal();
    // The views are kept because restart() replaces the grid. Afterwards s.card(a) would give a
    // card of the new deal instead of the one still waiting.
    auto first = s.card(a), second = s.card(b);
    s.tapCard(a);
    s.tapCard(b);
    // The new deal leaves the failed pair in openedCardSets, with its cards still face up.
    s.game->restart();
    ASSERT_EQ(s.game->openedCardSets().size(), 1u);
    auto group = s.game->openedCardSets().front();
    EXPECT_EQ(first->side(), CardView::kFace);
    s.advance(3);  // no clock in the new game, so nothing polls the group
    EXPECT_FALSE(group->animating());
    // Any card of the new deal would do. As the first card of a group, it turns back whatever
    // group is still waiting.
    s.tapCard(0);
    EXPECT_TRUE(group->animating());
    EXPECT_EQ(first->side(), CardView::kBack);
    EXPECT_EQ(second->side(), CardView::kBack);
    s.advance(0.5);
    EXPECT_TRUE(s.game->openedCardSets().empty());
}

namespace {

enum class State { NoTapYet, AfterATap, AfterAPair, AfterTheWin };

// Brings a freshly built session to the given state. It relies on no card having been tapped
// before, since card 0 and the first group must still be face down.
void reach(GameSession& s, State state) {
    switch (state) {
        case State::NoTapYet: break;
        case State::AfterATap: s.tapCard(0); break;
        case State::AfterAPair: {
            // The two cards of one group match, so this state has a found pair and no failed one
            // waiting.
            auto g = s.groups()[0];
            s.tapCard(g[0]);
            s.tapCard(g[1]);
            break;
        }
        case State::AfterTheWin:
            s.findAll();
            s.advance(2.5);  // the screen takes touches again once the panel shows
            break;
    }
}

}  // namespace

// The two buttons differ after a single tap: restarting asks, while leaving does not. After a
// found pair both ask, and after the win neither does, because the result is already settled.
TEST_F(GameTest, TheMenuAndRestartButtonsAskOnlyWhenAGameWouldBeLost) {
    struct Case {
        State state;
        bool menu;  // the menu button, else the restart button
        bool asks;
    };
    const Case cases[] = {
        {State::NoTapYet, true, false},   {State::NoTapYet, false, false},  {State::AfterATap, true, false},
        {State::AfterATap, false, true},  {State::AfterAPair, true, true},  {State::AfterAPair, false, true},
        {State::AfterTheWin, true, false}, {State::AfterTheWin, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.state)) + (c.menu ? " menu" : " restart"));
        GameSession s(Device::Idiom::Phone, pairs(0));
        reach(s, c.state);
        // Each deal builds a new grid, so comparing with this one tells whether a restart took
        // place, even if the cards were to fall alike.
        auto grid = s.game->grid();
        auto press = [&] { s.tap(c.menu ? *s.game->menuButton() : *s.game->restartButton()); };
        press();
        if (c.asks) {
            ASSERT_TRUE(s.driver().alertVisible());
            const auto alert = s.driver().alert();
            EXPECT_EQ(alert.title, "");
            EXPECT_EQ(alert.message, c.menu ? "Выйти из игры?" : "Начать игру заново?");
            EXPECT_EQ(alert.buttons, (std::vector<std::string>{"Нет", "Да"}));
            // Answers are given by position in the button list: 0 is "Нет" (no) and 1 is "Да"
            // (yes). Refusing closes the alert and leaves both the screen and the grid as they
            // were, so the button is pressed again to accept.
            s.driver().answerAlert(0);
            EXPECT_EQ(s.navigation->topViewController(), s.game.get());
            EXPECT_EQ(s.game->grid(), grid);
            press();
            ASSERT_TRUE(s.driver().alertVisible());
            s.driver().answerAlert(1);
        } else {
            EXPECT_FALSE(s.driver().alertVisible());
        }
        if (c.menu) {
            EXPECT_EQ(s.navigation->topViewController(), s.root.get());
        } else {
            EXPECT_NE(s.game->grid(), grid);
            EXPECT_TRUE(s.allFaceDown());
            EXPECT_TRUE(s.game->waitingToStart());
        }
    }
}

TEST(PairsGameShortDeck, TooFewCardsRepeatAndAMissingSetDealsNothingButTheGameCanBeLeft) {
    // This test does not use the GameTest fixture and sets up its own home and bundle. The set
    // list must be written before the manager is first asked for, and the home, declared first, is
    // destroyed last.
    platform::test::TempHome home;
    cards_test::FixtureBundle bundle;
    bundle.writeSetList({cards_test::setEntry("0", "Звери", true,
                                              {cards_test::cardEntry("1", "А", "Аист", "aist"),
                                               cards_test::cardEntry("2", "Б", "Бобр", "bobr"),
                                               cards_test::cardEntry("3", "В", "Волк", "volk")})});
    CardSetsManager::manager();
    ASSERT_TRUE(cards_test::waitForCatalogue());
    games_test::setSwitch(settingSoundOn, false);
    {
        // The capture starts before the session because the message about repeated cards is logged
        // during the deal. The inner block ends both before the language changes, so the second
        // capture holds only later messages.
        platform::Log::Capture log;
        GameSession s(Device::Idiom::Pad, pairs(0));
        EXPECT_EQ(s.cardCount(), 8u);
        auto groups = s.groups();
        // Eight cards over three ids make groups of 4, 2 and 2.
        EXPECT_EQ(groups.size(), 3u);  // four pairs of three cards: one card makes two pairs
        EXPECT_TRUE(log.contains("cards repeat"));
        // The repeated card's four copies must all be found as well, or cardsToOpen() would not
        // reach 0.
        s.findAll();
        EXPECT_EQ(s.game->cardsToOpen(), 0);
    }
    games_test::selectSetting(settingGameLanguage, 1);  // the cards of set "1", which this catalogue lacks
    platform::Log::Capture log;
    // The missing set is handled without a crash: the deal leaves an empty grid and two log lines.
    GameSession s(Device::Idiom::Phone, pairs(1));
    EXPECT_EQ(s.cardCount(), 0u);
    EXPECT_TRUE(log.contains("card set \"1\" is missing"));
    EXPECT_TRUE(log.contains("no card to deal"));
    // With no card there can have been no tap, so the menu button leaves without asking.
    s.tap(*s.game->menuButton());
    EXPECT_EQ(s.navigation->topViewController(), s.root.get());
    // The wait comes before the closing brace, where the session, the capture, the bundle and the
    // home are destroyed in that order.
    cards_test::waitForCatalogue();
}
