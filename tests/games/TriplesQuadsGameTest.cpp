// The triples and quads games through the test driver on the manual clock: each further card
// compared with the one before, penalties by place with the floor card by card, their own bonus,
// records and panel delay, whole games on both device classes, the games' own language, and the
// quads game's log lines.
#include <gtest/gtest.h>

#include "GameScreenTestSupport.h"
#include "core/cards/Card.h"
#include "games/GameScreen.h"
#include "games/GameScreen3.h"
#include "games/GameScreen4.h"
#include "games/OpenedCardsSet.h"
#include "games/VictoryLabel.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Label.h"

using games_test::GameSession;
using games_test::GameTest;
using games_test::playing;
using games_test::quads;
using games_test::silence;
using games_test::Sounds;
using games_test::triples;
using platform::Device;
using platform::UserDefaults;

namespace {

// A card by its group (A = 0, B = 1, ...) and its copy (1 to 4) in the deal.
struct Pick {
    int group, copy;
};

struct Step {
    std::vector<Pick> taps;
    int scores;  // after the step
};

// The steps' failed groups turn back before the next step; each step's cards and score are checked.
void playSteps(GameSession& s, const std::vector<Step>& steps) {
    const auto groups = s.groups();
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        std::vector<std::shared_ptr<CardView>> views;
        for (const auto& pick : steps[i].taps) {
            const size_t index = groups.at(size_t(pick.group)).at(size_t(pick.copy - 1));
            views.push_back(s.card(index));
            s.tapCard(index);
        }
        EXPECT_EQ(s.game->scores(), steps[i].scores);
        EXPECT_EQ(s.game->scoresLabel()->text(), std::to_string(steps[i].scores));
        for (const auto& view : views) EXPECT_EQ(view->side(), CardView::kFace);
        s.advance(1.3);
        const bool failed = views.front()->side() == CardView::kBack;
        // A failed group turns back whole; every card of it is seen from then on.
        for (const auto& view : views) {
            EXPECT_EQ(view->side(), failed ? CardView::kBack : CardView::kFace);
            if (failed) {
                EXPECT_TRUE(view->opened());
            }
        }
    }
}

}  // namespace

TEST_F(GameTest, TriplesPenaliseSeenCardsByPlaceOneTwoOneAndNeverBelowZero) {
    GameSession s(Device::Idiom::Pad, triples(1));  // four triples: A, B, C, D
    playSteps(s, {
                     {{{0, 1}, {1, 1}}, 0},                // fails at the second card; both new: free
                     {{{0, 1}, {1, 1}}, 0},                // both seen at 0: nothing to take
                     {{{3, 1}, {3, 2}, {3, 3}}, 25},       // a triple
                     {{{0, 1}, {1, 1}}, 22},               // seen in slots 1 and 2: 1 + 2
                     {{{0, 1}, {0, 2}, {1, 1}}, 20},       // fails at the third: 1, new, 1
                     {{{0, 1}, {0, 2}, {1, 1}}, 16},       // all seen: 1 + 2 + 1
                     {{{0, 1}, {1, 1}}, 13},
                     {{{0, 1}, {1, 1}}, 10},
                     {{{0, 1}, {1, 1}}, 7},
                     {{{0, 1}, {1, 1}}, 4},
                     {{{0, 1}, {1, 1}}, 1},
                     {{{0, 3}, {1, 1}}, 0},                // at 1, a 2-point card leaves 0
                 });
}

TEST_F(GameTest, QuadsPenaliseSeenCardsByPlaceOneToFourWithTheFloorCardByCard) {
    GameSession s(Device::Idiom::Phone, quads(1));  // three quads: A, B, C
    playSteps(s, {
                     {{{0, 1}, {1, 1}}, 0},
                     {{{0, 1}, {1, 1}}, 0},
                     {{{2, 1}, {2, 2}, {2, 3}, {2, 4}}, 30},  // a quad
                     {{{0, 1}, {1, 1}}, 27},                  // 1 + 2
                     {{{0, 1}, {0, 2}, {1, 1}}, 23},          // fails at the third: 1, new, 3
                     {{{0, 1}, {0, 2}, {0, 3}, {1, 1}}, 16},  // fails at the fourth: 1, 2, new, 4
                     {{{0, 1}, {0, 2}, {0, 3}, {1, 1}}, 6},   // all seen: 1 + 2 + 3 + 4
                     {{{0, 4}, {1, 1}}, 4},                   // new, 2
                     {{{0, 1}, {0, 2}, {0, 3}, {1, 1}}, 0},   // at 4: 3, 1, 0, 0
                 });
}

TEST_F(GameTest, AGroupTurnsBackWholeWithOneFailSoundAfterItsSecondOrAtTheNextGroupsFirstCard) {
    for (int game = 3; game <= 4; ++game) {
        SCOPED_TRACE(game);
        GameSession s(Device::Idiom::Pad, game == 3 ? triples(1) : quads(1));
        ASSERT_TRUE(platform::test::pumpUntil([&] { return s.game->sounds()->isLoaded(); }));
        const auto g = s.groups();
        auto& sounds = *s.game->sounds();
        // Equal cards change nothing but their flips.
        s.tapCard(g[0][0]);
        s.tapCard(g[0][1]);
        if (game == 4) s.tapCard(g[0][2]);
        EXPECT_TRUE(s.game->openedCardSets().empty());
        EXPECT_EQ(s.game->scores(), 0);
        EXPECT_EQ(s.game->lastTappedView(game - 2), s.card(g[0][game - 2]));
        // The last card of the group differs, between two clock ticks.
        s.advance(0.05);
        s.tapCard(g[1][0]);
        ASSERT_EQ(s.game->openedCardSets().size(), 1u);
        auto group = s.game->openedCardSets().front();
        EXPECT_FALSE(s.game->lastTappedView(0));
        silence(sounds);
        s.advance(0.9);
        EXPECT_FALSE(group->animating());
        s.advance(0.3);  // the tick at 1.2 s is the first more than 1.0 s after the failure
        EXPECT_TRUE(group->animating());
        EXPECT_EQ(playing(sounds, Sounds::Fail), 1);
        for (int i = 0; i < game - 1; ++i) EXPECT_EQ(s.card(g[0][size_t(i)])->side(), CardView::kBack);
        EXPECT_EQ(s.card(g[1][0])->side(), CardView::kBack);
        s.advance(0.5);
        EXPECT_TRUE(s.game->openedCardSets().empty());

        // Failing at the second card; the next group's first card turns it back at once.
        s.tapCard(g[0][0]);
        s.tapCard(g[1][0]);
        silence(sounds);
        s.tapCard(g[2][0]);
        EXPECT_TRUE(s.game->openedCardSets().front()->animating());
        EXPECT_EQ(playing(sounds, Sounds::Fail), 1);
        EXPECT_EQ(s.card(g[0][0])->side(), CardView::kBack);
        EXPECT_EQ(s.card(g[2][0])->side(), CardView::kFace);
        EXPECT_EQ(s.game->lastTappedView(0), s.card(g[2][0]));

        // A face-up card only asks for a confirmation of the next deal.
        shouldAsk = false;
        silence(sounds);
        s.tapCard(g[2][0]);
        EXPECT_TRUE(shouldAsk);
        EXPECT_FALSE(s.game->lastTappedView(1));
        EXPECT_EQ(playing(sounds, Sounds::OpenCard), 0);
    }
}

TEST_F(GameTest, TriplesAndQuadsHaveTheirOwnBonusRecordsAndPanelDelay) {
    struct Case {
        bool quads;
        double seconds;  // from the first tap to the winning one
        std::string time, bonus, points, total, record;
        int stored;
    };
    const Case cases[] = {
        {false, 10.3, "00:10", "10", "50", "60", "60", 60},  // 40 - 3 x 10
        {false, 10.3, "00:10", "10", "50", "60", "60", 60},  // equal: kept
        {false, 14.3, "00:14", "0", "50", "50", "60", 60},   // 40 - 42 is below 0
        {true, 15.3, "00:15", "15", "60", "75", "75", 75},   // 60 - 3 x 15
        {true, 20.3, "00:20", "0", "60", "60", "75", 75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.seconds) + (c.quads ? " quads" : " triples"));
        GameSession s(c.quads ? Device::Idiom::Phone : Device::Idiom::Pad, c.quads ? quads(0) : triples(0));
        s.playAll(c.seconds);
        auto panel = s.game->victoryLabel();
        ASSERT_TRUE(panel);
        s.advance(0.69);
        EXPECT_TRUE(panel->isHidden());
        s.advance(0.02);
        EXPECT_FALSE(panel->isHidden());
        EXPECT_EQ(panel->time()->text(), c.time);
        EXPECT_EQ(panel->timeBonus()->text(), c.bonus);
        EXPECT_EQ(panel->aimBonus()->text(), c.points);
        EXPECT_EQ(panel->totalBonus()->text(), c.total);
        EXPECT_EQ(panel->record()->text(), c.record);
        const std::string key = c.quads ? "localRecordVeryEasy4" : "localRecordVeryEasy3";
        EXPECT_EQ(UserDefaults::standard().integerForKey(key), c.stored);
    }
    for (const auto& key : games_test::allRecordKeys())
        EXPECT_EQ(UserDefaults::standard().hasKey(key), key == "localRecordVeryEasy3" || key == "localRecordVeryEasy4")
            << key;
}

TEST_F(GameTest, WholeTriplesAndQuadsGamesWithAFailureAndAPause) {
    struct Case {
        bool quads;
        int level;
        Device::Idiom idiom;
        size_t cards;
    };
    const Case cases[] = {
        {false, 0, Device::Idiom::Phone, 6},
        {false, 3, Device::Idiom::Pad, 30},
        {true, 0, Device::Idiom::Pad, 8},
        {true, 3, Device::Idiom::Phone, 24},
    };
    auto& center = platform::NotificationCenter::defaultCenter();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + (c.quads ? " quads" : " triples"));
        GameSession s(c.idiom, c.quads ? quads(c.level) : triples(c.level), uint32_t(c.level + 20));
        ASSERT_EQ(s.cardCount(), c.cards);
        const size_t size = c.quads ? 4 : 3;
        for (const auto& g : s.groups()) EXPECT_EQ(g.size(), size);
        EXPECT_EQ(s.card(0)->mode(), s.game->mode());

        auto [a, b] = s.unequal();
        s.tapCard(a);
        s.tapCard(b);
        s.advance(0.5);
        center.post(notificationWillResignActive);
        s.advance(30);
        EXPECT_NEAR(s.game->timeElapsed(), 0.4, 1e-9);
        EXPECT_EQ(s.card(a)->side(), CardView::kFace);
        center.post(notificationDidBecomeActive);
        s.advance(1.0);
        EXPECT_EQ(s.card(a)->side(), CardView::kBack);
        s.findAll(0.3);
        EXPECT_EQ(s.game->cardsToOpen(), 0);
        EXPECT_FALSE(s.game->clockRunning());
        const int points = (c.quads ? 30 : 25) * int(c.cards / size);
        EXPECT_EQ(s.game->scores(), points);  // the failed pair's cards were new
        s.advance(0.45);  // 0.75 s after the winning tap
        ASSERT_TRUE(s.game->victoryLabel());
        EXPECT_FALSE(s.game->victoryLabel()->isHidden());
        EXPECT_EQ(s.game->victoryLabel()->aimBonus()->text(), std::to_string(points));
    }
}

TEST_F(GameTest, EveryLevelOfTriplesAndQuadsPlaysOnTabletAndPhone) {
    const Device::Idiom idioms[] = {Device::Idiom::Pad, Device::Idiom::Phone};
    for (int game = 3; game <= 4; ++game)
        for (auto idiom : idioms)
            for (int level = 0; level < 4; ++level) {
                SCOPED_TRACE(std::to_string(game) + " " + std::to_string(level));
                GameSession s(idiom, game == 3 ? triples(level) : quads(level), uint32_t(level + 5));
                EXPECT_EQ(int(s.cardCount()), s.game->cardsCount());
                s.findAll(0.2);
                EXPECT_EQ(s.game->cardsToOpen(), 0);
                s.advance(0.75);
                ASSERT_TRUE(s.game->victoryLabel());
                EXPECT_FALSE(s.game->victoryLabel()->isHidden());
                EXPECT_GT(UserDefaults::standard().integerForKey(s.game->rules().recordKeys[size_t(level)]), 0);
            }
}

TEST_F(GameTest, EachGameSaysItsCardsInTheLanguageOfItsOwnDeck) {
    games_test::selectSetting(settingGameLanguage, 0);
    games_test::selectSetting(settingGameLanguage3, 1);
    games_test::selectSetting(settingGameLanguage4, 1);
    struct Case {
        GameSession::Make make;
        std::string set, suffix;
    };
    const Case cases[] = {
        {triples(0), "1", "-en.caf"},
        {quads(0), "1", "-en.caf"},
        {games_test::pairs(0), "0", ".caf"},
    };
    for (const auto& c : cases) {
        GameSession s(Device::Idiom::Pad, c.make);
        auto group = s.groups()[0];
        auto card = s.card(group[0])->card();
        SCOPED_TRACE(card->cardName());
        EXPECT_EQ(card->set()->setId(), c.set);
        const bool english = card->puzzleImagePath(s.game->rules().gameLanguageKey).find("-en.png") != std::string::npos;
        EXPECT_EQ(english, c.set == "1");
        for (size_t index : group) s.tapCard(index);
        ASSERT_TRUE(card->player());
        const std::string path = card->player()->path();
        EXPECT_EQ(path.substr(path.size() - c.suffix.size()), c.suffix);
        if (c.suffix == ".caf") {
            EXPECT_EQ(path.find("-en"), std::string::npos);
        }
        card->stopSound(false);
    }
    // The pairs game still follows "kGameLanguage".
    games_test::selectSetting(settingGameLanguage, 1);
    games_test::selectSetting(settingGameLanguage3, 0);
    GameSession s(Device::Idiom::Phone, games_test::pairs(0));
    auto group = s.groups()[0];
    auto card = s.card(group[0])->card();
    EXPECT_EQ(card->set()->setId(), "1");
    for (size_t index : group) s.tapCard(index);
    ASSERT_TRUE(card->player());
    EXPECT_NE(card->player()->path().find("-en.caf"), std::string::npos);
}

TEST_F(GameTest, TheQuadsGameLogsItsLanguageAndEachFailedGroupsSize) {
    platform::Log::Capture log;
    {
        GameSession pairsAndTriples(Device::Idiom::Pad, triples(1));
        auto [a, b] = pairsAndTriples.unequal();
        pairsAndTriples.tapCard(a);
        pairsAndTriples.tapCard(b);
    }
    EXPECT_FALSE(log.contains("gameLang"));
    EXPECT_FALSE(log.contains("closeCardsWhenOpened"));
    GameSession s(Device::Idiom::Pad, quads(1));
    EXPECT_TRUE(log.contains("gameLang 0"));
    const auto g = s.groups();
    for (int n = 2; n <= 4; ++n) {
        for (int i = 0; i < n - 1; ++i) s.tapCard(g[0][size_t(i)]);
        s.tapCard(g[1][0]);
        EXPECT_TRUE(log.contains(std::to_string(n) + " - closeCardsWhenOpened)")) << n;
        s.advance(1.3);
    }
}
