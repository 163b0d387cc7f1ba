/*
 * Plays simulated fingers and a stepped clock against a tile with a front and a back picture, then
 * checks which stored call ran and which colour is on screen. The tests share a small screen that
 * holds the tile, turns tile points into screen points and keeps a log of calls by name. A touch
 * goes in through the driver, the tile picks a call, and the log is compared as a whole list, so
 * an extra call fails as surely as a lacking one. A turn needs clock time before its end can be
 * seen, so tests advance the clock after a flip.
 */
#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "menu/ShopItemView.h"

using namespace menu_test;
using Calls = std::vector<std::string>;

namespace {

const Color kRed = Color::rgb(1, 0, 0), kGreen = Color::rgb(0, 1, 0), kBlue = Color::rgb(0, 0, 1);
// Off the origin on purpose of the check: tile point (150, 120) is screen point (250, 220). The
// tile's middle is (100, 80), where the four quarters meet.
const Rect kTileFrame(100, 100, 200, 160);

// One finger on the tile: lands at `start` (tile points), then after each step's wait moves by its
// offset, then after `hold` lifts, or is cancelled.
struct Step {
    // The wait is in seconds and comes before the move. Offsets add up from step to step.
    double wait, dx, dy;
};
struct Script {
    const char* name;
    bool back;
    Point start;
    std::vector<Step> steps;
    double hold;
    const char* expected;  // nullptr: no call
    // Comes last with a default, so a table row that ends in a lift can leave it out.
    bool cancel = false;
};

struct TileScreen {
    MenuScreen screen;
    // Red is the front and green the back, so one pixel tells which side is shown. This pointer is
    // an owner besides the view tree, and a test that wants the tile gone must drop both.
    std::shared_ptr<ShopItemView> tile = std::make_shared<ShopItemView>(solid(kRed), solid(kGreen));
    CallLog log;

    TileScreen() {
        tile->setFrame(kTileFrame);
        screen.root->addSubview(tile);
    }
    Point at(const Point& p) const { return {kTileFrame.x() + p.x, kTileFrame.y() + p.y}; }
    void run(const Script& s) {
        int finger = screen.driver.press(at(s.start));
        Point p = s.start;
        for (const auto& step : s.steps) {
            screen.driver.advance(step.wait);
            p = p + Point{step.dx, step.dy};
            screen.driver.move(finger, at(p));
        }
        // The hold starts at the last step, not at the landing: a move at 0.9 s and a hold of 2.1
        // s lift the finger at 3 s.
        screen.driver.advance(s.hold);
        if (s.cancel) screen.driver.cancel(finger);
        else screen.driver.release(finger, at(p));
    }
    Bitmap::Pixel pixelAt(const Point& p) { return screen.driver.pixel(at(p)); }
};

}  // namespace

TEST(ShopItemView, ATapRunsTheCallOfTheFaceAndOfTheQuarterWhereItLanded) {
    // The rows pin the limits. A finger may stray 30 points along either axis, but not 30.5. Going
    // 25 out and 25 back is still a tap though the path is 50 long, so path length does not count.
    // Time matters when the finger moves: a move at 1.2 s ends the tap, while a late lift alone
    // does not.
    const std::vector<Script> scripts = {
        {"front", false, {150, 120}, {}, 0.1, "front"},
        {"back, top left", true, {50, 40}, {}, 0.1, "top left"},
        {"back, top right", true, {150, 40}, {}, 0.1, "top right"},
        {"back, bottom left", true, {50, 120}, {}, 0.1, "bottom left"},
        {"back, bottom right", true, {199, 159}, {}, 0.1, "bottom right"},
        {"back, the middle is the bottom right", true, {100, 80}, {}, 0.1, "bottom right"},
        {"landed left, lifted right", true, {90, 40}, {{0.1, 20, 0}}, 0.1, "top left"},
        {"30 across", false, {50, 40}, {{0.1, 30, 0}}, 0.1, "front"},
        {"30.5 across", false, {50, 40}, {{0.1, 30.5, 0}}, 0.1, nullptr},
        {"30 down", true, {50, 40}, {{0.1, 0, 30}}, 0.1, "top left"},
        {"30.5 up", true, {50, 120}, {{0.1, 0, -30.5}}, 0.1, nullptr},
        {"25 out and back", false, {50, 40}, {{0.1, 25, 0}, {0.1, -25, 0}}, 0.1, "front"},
        {"a small move after 1.2 s", false, {50, 40}, {{1.2, 1, 0}}, 0.1, nullptr},
        {"a move at 0.9 s, lifted at 3 s", false, {50, 40}, {{0.9, 2, 2}}, 2.1, "front"},
        {"still, lifted after 2 s", true, {150, 120}, {}, 2.0, "bottom right"},
        {"cancelled", false, {50, 40}, {}, 0.1, nullptr, true},
    };
    for (const auto& s : scripts) {
        // A new screen for each row, so that neither the log nor the shown side carries over.
        TileScreen t;
        t.tile->setTapFrontAction(t.log.call("front"));
        // The second argument is a bit mask of quarters: 1 top left, 2 top right, 4 bottom left, 8
        // bottom right.
        t.tile->setTapBackAction(t.log.call("top left"), 1);
        t.tile->setTapBackAction(t.log.call("top right"), 2);
        t.tile->setTapBackAction(t.log.call("bottom left"), 4 | 16 | 256);  // other bits are ignored
        t.tile->setTapBackAction(t.log.call("bottom right"), 8);
        if (s.back) {
            t.tile->flipToBack();
            // Longer than the turn, which takes about 0.2 s, so the touch meets a tile at rest.
            t.screen.driver.advance(0.3);
        }
        t.run(s);
        EXPECT_EQ(t.log.calls, s.expected ? Calls{s.expected} : Calls{}) << s.name;
        EXPECT_EQ(t.tile->flipped(), s.back) << s.name << ": a tap never turns the tile";
    }
}

TEST(ShopItemView, HalvesEmptySlotsAndReplacedCalls) {
    TileScreen t;
    t.tile->flipToBack();
    t.screen.driver.advance(0.3);
    t.screen.driver.tap(t.at({50, 120}));  // nothing set yet
    // 5 is 1 + 4, both quarters of the left half. The 10 below is 2 + 8, the right half, and 15 is
    // all four.
    t.tile->setTapBackAction(t.log.call("cards"), 5);
    t.screen.driver.tap(t.at({150, 40}));  // the right half is still empty
    t.screen.driver.tap(t.at({50, 120}));
    t.screen.driver.tap(t.at({50, 40}));
    t.tile->setTapBackAction(t.log.call("alphabet"), 10);
    // Replaces the top left quarter alone. The bottom left keeps "cards" from the mask 5, which
    // the third tap after this shows.
    t.tile->setTapBackAction(t.log.call("new"), 1);
    t.screen.driver.tap(t.at({150, 120}));
    t.screen.driver.tap(t.at({50, 40}));
    t.screen.driver.tap(t.at({50, 120}));
    // A null call empties the quarters in the mask, so the next tap adds nothing to the log.
    t.tile->setTapBackAction(nullptr, 15);
    t.screen.driver.tap(t.at({150, 120}));
    // The first two come from the left taps before the change, the other three from bottom right,
    // top left and bottom left after it.
    EXPECT_EQ(t.log.calls, (Calls{"cards", "cards", "alphabet", "new", "cards"}));

    // No front call set: a front tap does nothing.
    t.tile->flipToFront();
    t.screen.driver.advance(0.3);
    t.screen.driver.tap(t.at({50, 40}));
    EXPECT_EQ(t.log.calls.size(), 5u);
}

TEST(ShopItemView, FollowsTheFirstFingerOnly) {
    TileScreen t;
    t.tile->setTapFrontAction(t.log.call("front"));
    // The rest of the test relies on this setting, so it stops here if the tile takes several
    // touches.
    ASSERT_FALSE(t.tile->isMultipleTouchEnabled());

    // A second finger is not delivered: it neither taps nor spoils the first finger's tap.
    int first = t.screen.driver.press(t.at({50, 40}));
    int second = t.screen.driver.press(t.at({150, 120}));
    t.screen.driver.move(second, t.at({190, 150}));
    t.screen.driver.release(second);
    // Checked while the first finger is still down, so a call here could come only from the second
    // one.
    EXPECT_TRUE(t.log.calls.empty());
    t.screen.driver.release(first);
    EXPECT_EQ(t.log.calls, Calls{"front"});

    // Two landing together: the tile gets one of them, which taps once.
    auto both = t.screen.driver.pressTogether({t.at({50, 40}), t.at({150, 120})});
    // Both fingers are lifted because the test does not depend on which of them the tile was
    // given.
    t.screen.driver.release(both[0]);
    t.screen.driver.release(both[1]);
    EXPECT_EQ(t.log.calls, (Calls{"front", "front"}));
}

TEST(ShopItemView, ACallMayTakeTheTileAway) {
    TileScreen t;
    std::weak_ptr<ShopItemView> weak = t.tile;
    // The call drops the view tree's reference and the fixture's while the tile is still handling
    // the touch. Whatever the tile does after the call must survive that.
    t.tile->setTapFrontAction([&t] {
        t.tile->removeFromSuperview();
        t.tile.reset();
    });
    t.screen.driver.tap(t.at({50, 40}));
    // Also shows that nothing keeps the tile alive once the tap is over, such as a reference held
    // by its own stored call.
    EXPECT_TRUE(weak.expired());
}

TEST(ShopItemView, FlipsOnceToEachSideAtTheDefaultDuration) {
    TileScreen t;
    EXPECT_EQ(t.tile->cardView()->frame(), Rect(0, 0, 200, 160));
    EXPECT_TRUE(near(t.pixelAt({100, 80}), kRed));

    t.tile->flipToFront();  // the front is shown already
    EXPECT_FALSE(t.tile->cardView()->hasAnimations());
    EXPECT_FALSE(t.tile->flipped());

    t.tile->flipToBack();
    // The flag and the card's picture change when the turn starts, not when it ends.
    EXPECT_TRUE(t.tile->flipped());
    EXPECT_TRUE(t.tile->cardView()->hasAnimations());
    EXPECT_EQ(t.tile->cardView()->image(), t.tile->backImage());
    t.screen.driver.advance(0.1);
    t.tile->flipToBack();  // no second turn: the first one ends on time
    // The clock is now 0.19 s after the first flip and the turn still runs; 0.02 s later it is
    // over. Had the second call started the turn again at 0.1 s, it would run until about 0.3 s.
    t.screen.driver.advance(0.09);
    EXPECT_TRUE(t.tile->cardView()->hasAnimations());
    t.screen.driver.advance(0.02);
    EXPECT_FALSE(t.tile->cardView()->hasAnimations());
    EXPECT_TRUE(near(t.pixelAt({100, 80}), kGreen));

    // A new front while the back is shown stays out of sight until the turn back.
    auto blue = solid(kBlue);
    t.tile->setFrontImage(blue);
    EXPECT_EQ(t.tile->frontImage(), blue);
    EXPECT_FALSE(t.tile->cardView()->hasAnimations());
    EXPECT_TRUE(near(t.pixelAt({100, 80}), kGreen));
    t.tile->flipToFront();
    EXPECT_FALSE(t.tile->flipped());
    t.screen.driver.advance(0.05);
    EXPECT_TRUE(near(t.pixelAt({100, 80}), kGreen));  // the back turning away
    t.screen.driver.advance(0.2);
    EXPECT_TRUE(near(t.pixelAt({100, 80}), kBlue));

    // A new back is shown only at the next turn to the back; a new front at once while it shows.
    t.tile->setBackImage(solid(kRed));
    EXPECT_TRUE(near(t.pixelAt({100, 80}), kBlue));
    t.tile->setFrontImage(solid(kGreen));
    EXPECT_TRUE(near(t.pixelAt({100, 80}), kGreen));
    EXPECT_FALSE(t.tile->cardView()->hasAnimations());
    t.tile->flipToBack();
    t.screen.driver.advance(0.25);
    EXPECT_TRUE(near(t.pixelAt({100, 80}), kRed));
}

TEST(ShopItemView, MadeWithoutPicturesOrFrame) {
    auto tile = ShopItemView::initWithFrame(Rect(10, 10, 100, 100));
    // The frame passed in is not taken over: the tile starts with an empty one until setFrame.
    EXPECT_EQ(tile->frame(), Rect());
    EXPECT_FALSE(tile->frontImage());
    EXPECT_FALSE(tile->backImage());
    EXPECT_FALSE(tile->cardSet());
    EXPECT_TRUE(tile->isUserInteractionEnabled());
    ASSERT_EQ(tile->subviews().size(), 1u);
    EXPECT_EQ(tile->subviews()[0], tile->cardView());
    tile->setFrame(Rect(5, 5, 40, 30));
    // The card takes the tile's size but stays at the tile's own origin, so the 5, 5 does not show
    // up here.
    EXPECT_EQ(tile->cardView()->frame(), Rect(0, 0, 40, 30));
}
