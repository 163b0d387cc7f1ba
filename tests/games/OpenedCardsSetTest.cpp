// A failed group's wait, its one turn-back with one fail sound, and what it keeps alive.
#include <gtest/gtest.h>

#include <memory>

#include "GamesTestSupport.h"
#include "games/CardView.h"
#include "games/GridLayoutView.h"
#include "games/OpenedCardsSet.h"
#include "platform/foundation/Clock.h"
#include "platform/testing/TestSupport.h"

using namespace platform::ui;

namespace {

// Tests a group of opened cards as it waits, turns back and lets go of what it held. The group is
// told the time through update, whereas the flips run on the manual clock, so a test can make the
// group due without moving an animation. This counter stands in for the game and shows how often
// the group asked for the fail sound.
struct CountingGame : FailSoundPlayer {
    int failSounds = 0;
    void playFailSound() override { ++failSounds; }
};

class OpenedCardsSetTest : public ::testing::Test {
protected:
    platform::test::TempHome home;
    // Declared before the cards, so their flips run on this clock and end only when a test
    // advances it.
    platform::test::ManualClockScope clock;
    std::shared_ptr<CountingGame> game = std::make_shared<CountingGame>();
    std::shared_ptr<CardView> first = faceUp(), second = faceUp();
    std::shared_ptr<OpenedCardsSet> group = std::make_shared<OpenedCardsSet>();

    void SetUp() override {
        group->setView1(first);
        group->setView2(second);
        // With a delay of 1 the group is due once update is given a time past 101.
        group->setStartTime(100.0);
        group->setDelayBeforeClose(1.0);
        group->setGame(game);
    }
    static std::shared_ptr<CardView> faceUp() {
        auto view = std::make_shared<CardView>(Rect(0, 0, 114, 112));
        view->flipToFront();
        return view;
    }
};

}  // namespace

// The limit itself is not enough: at 101.0 nothing happens, at 101.2 the turn starts. The later
// update finds it already under way and plays no second sound.
TEST_F(OpenedCardsSetTest, TurnsBackOnlyOnceItsDelayIsPast) {
    group->update(100.5);
    group->update(101.0);
    EXPECT_FALSE(group->animating());
    EXPECT_EQ(game->failSounds, 0);
    group->update(101.2);
    EXPECT_TRUE(group->animating());
    EXPECT_EQ(game->failSounds, 1);
    // The cards take their backs at once; the flips show the change.
    EXPECT_EQ(first->side(), CardView::kBack);
    EXPECT_EQ(second->side(), CardView::kBack);
    EXPECT_TRUE(first->hasAnimations());
    EXPECT_TRUE(second->hasAnimations());
    group->update(101.4);
    EXPECT_EQ(game->failSounds, 1);
}

// Two closeNow calls and an overdue update give one sound between them. The flip is still running
// at 0.28 s and has ended by 0.32 s; only then is the group closed and its views released. Further
// calls do nothing.
TEST_F(OpenedCardsSetTest, ClosesOnceWhicheverAsksFirstAndReportsClosedAfterTheFirstFlip) {
    group->closeNow();
    group->closeNow();
    group->update(200);
    EXPECT_EQ(game->failSounds, 1);
    clock.advance(0.28);
    EXPECT_FALSE(group->closed());
    EXPECT_TRUE(group->animating());
    clock.advance(0.04);
    EXPECT_TRUE(group->closed());
    EXPECT_FALSE(group->animating());
    EXPECT_FALSE(group->view1());
    EXPECT_FALSE(group->view2());
    group->closeNow();
    group->update(300);
    EXPECT_EQ(game->failSounds, 1);
}

TEST_F(OpenedCardsSetTest, KeepsItsCardsUntilTheirTurnBackEndsWithTheirGridGone) {
    {
        auto grid = std::make_shared<GridLayoutView>(Rect(0, 0, 300, 200));
        grid->addNextSubview(first);
        grid->addNextSubview(second);
    }
    // With the grid gone and both locals reset, the group alone keeps the card alive, until the
    // flip has ended.
    std::weak_ptr<CardView> watched = first;
    first.reset();
    second.reset();
    group->closeNow();
    ASSERT_FALSE(watched.expired());
    clock.advance(0.35);
    EXPECT_TRUE(group->closed());
    EXPECT_TRUE(watched.expired());
}

// The group must not own the game, and closing has to work without one.
TEST_F(OpenedCardsSetTest, AGameThatIsGoneHearsNothing) {
    std::weak_ptr<CountingGame> watched = game;
    game.reset();
    EXPECT_TRUE(watched.expired());  // the group does not keep it
    group->closeNow();
    clock.advance(0.35);
    EXPECT_TRUE(group->closed());
}

// The third place is optional: the other tests leave it empty. When filled, its card turns and is
// released with the rest, still with a single sound.
TEST_F(OpenedCardsSetTest, RoomForMoreCardsTurnsEveryOneBack) {
    auto third = faceUp();
    group->setView3(third);
    group->closeNow();
    EXPECT_EQ(third->side(), CardView::kBack);
    clock.advance(0.35);
    EXPECT_TRUE(group->closed());
    EXPECT_FALSE(group->view3());
    EXPECT_EQ(game->failSounds, 1);
}
