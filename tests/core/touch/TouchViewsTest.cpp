/*
 * Plays scripted finger movements on two views that recognise gestures and checks what their
 * targets are told. A Gesture is a list of relative steps that perform() turns into press, move
 * and lift events with pauses between them, and the targets note their calls in a log that is
 * compared with the expected one. The swipe view weighs distance, sideways drift and time, and the
 * tap view distance and the time of moves. Other tests cover several fingers, cancelled touches,
 * targets that are gone and a view that shows an image.
 */
#include <gtest/gtest.h>

#include "LayoutTestSupport.h"
#include "core/touch/SwipeRecognizingView.h"
#include "core/touch/TapRecognizingView.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

using namespace layout_test;
using namespace platform::ui;
using Calls = std::vector<std::string>;

namespace {

// One finger: after `wait` seconds it moves by (dx, dy) from where it is.
struct Step {
    double wait, dx, dy;
};

// holdBeforeLift is the pause in seconds between the last step, or the press if there are no
// steps, and the lift. tapCount goes to the press: 2 makes it the second tap of a double tap.
struct Gesture {
    const char* name;
    std::vector<Step> steps;
    double holdBeforeLift;
    int tapCount;
};

// Presses at `start`, runs the steps, lifts.
void perform(TestDriver& driver, const Gesture& g, Point start = {300, 300}) {
    int f = driver.press(start, g.tapCount);
    Point at = start;
    for (const auto& s : g.steps) {
        driver.advance(s.wait);
        // Steps add up, so {0.1, 40, 0} followed by {0.1, -40, 0} ends where it began.
        at = at + Point{s.dx, s.dy};
        driver.move(f, at);
    }
    driver.advance(g.holdBeforeLift);
    driver.release(f, at);
}

struct TapTarget {
    Recorder log;
    void tapped(View*) { log.note("action"); }
};

}  // namespace

TEST(SwipeRecognizingView, SwipesAndTapsByDistanceDriftAndTime) {
    struct Case {
        Gesture gesture;
        Calls expected;
    };
    // A swipe needs more than 100 across and less than 50 of drift: 101 with 49 passes, 100 with 0
    // or 120 with 50 ends as a tap at the lift. Distance adds up over the moves, so 60 + 60 = 120
    // swipes. Time works differently: a first move at 1.2 s still swipes if it reaches 110 at
    // once, but one of 10 drops the touch, and the 150 after it count for nothing.
    const std::vector<Case> cases = {
        {{"right 120, drift 20, in 0.5 s", {{0.25, 60, 10}, {0.25, 60, 10}}, 0.1, 1}, {"goPrev"}},
        {{"left 120", {{0.2, -120, 0}}, 0.1, 1}, {"goNext"}},
        {{"left 101 with 49 of drift", {{0.2, -101, 49}}, 0.1, 1}, {"goNext"}},
        {{"left 120 with 50 of drift is a tap", {{0.2, -120, 50}}, 0.1, 1}, {"proceedTap"}},
        {{"exactly 100 across is a tap", {{0.2, 100, 0}}, 0.1, 1}, {"proceedTap"}},
        {{"upwards drift cancels too", {{0.2, 150, -60}}, 0.1, 1}, {"proceedTap"}},
        {{"late first move past 100 still swipes, later ones are ignored", {{1.2, 110, 0}, {0.1, -300, 0}}, 0.1, 1},
         {"goPrev"}},
        {{"slow move drops the touch", {{1.2, 10, 0}, {0.1, 150, 0}}, 0.1, 1}, {}},
        {{"held still 1.5 s", {}, 1.5, 1}, {}},
        {{"quick tap", {}, 0.2, 1}, {"proceedTap"}},
        {{"double tap", {}, 0.2, 2}, {}},
        {{"swipe then lift sends no tap", {{0.1, 200, 0}}, 0.1, 1}, {"goPrev"}},
    };
    for (const auto& c : cases) {
        // A new driver, view and target for each case, so that no touch or logged call carries
        // over to the next.
        TestDriver driver;
        auto view = std::make_shared<SwipeRecognizingView>();
        Screen screen(driver, view);
        auto target = std::make_shared<SwipeTarget>();
        view->setTarget(target);
        perform(driver, c.gesture);
        EXPECT_EQ(target->log.calls, c.expected) << c.gesture.name;
        // However the gesture ended, the view must be free for the next touch.
        EXPECT_FALSE(view->isTracking()) << c.gesture.name;
    }
}

TEST(SwipeRecognizingView, FollowsOnlyItsOneTouch) {
    TestDriver driver;
    auto root = std::make_shared<SwipeRecognizingView>();
    Screen screen(driver, root);
    root->setMultipleTouchEnabled(true);
    auto target = std::make_shared<SwipeTarget>();
    root->setTarget(target);

    // Two fingers landing together start nothing.
    auto both = driver.pressTogether({{100, 100}, {400, 100}});
    EXPECT_FALSE(root->isTracking());
    // 200 points across would be a swipe if one of the two fingers were followed.
    driver.move(both[0], {300, 100});
    driver.release(both[0]);
    driver.release(both[1]);
    EXPECT_TRUE(target->log.calls.empty());

    // A second finger takes over; the first one's moves (passed up from the views it is on) no
    // longer count, nor is the second's last step counted again.
    auto left = std::make_shared<View>(Rect(0, 0, 200, 700));
    // The two views lie apart, so each finger lands on a different one and both touches reach the
    // root from below.
    auto right = std::make_shared<View>(Rect(600, 0, 200, 700));
    root->addSubview(left);
    root->addSubview(right);
    int a = driver.press({50, 300});
    int b = driver.press({650, 300});
    driver.advance(0.1);
    // 60 points, not enough for a swipe. If the first finger's moves below counted this step
    // again, 60 + 60 = 120 would pass 100 and swipe.
    driver.move(b, {710, 300});
    driver.move(a, {40, 300});
    driver.move(a, {30, 300});
    EXPECT_TRUE(target->log.calls.empty());
    driver.release(a);
    EXPECT_TRUE(target->log.calls.empty());
    // The followed finger lifts after 60 points and no swipe, so it ends as a tap.
    driver.release(b);
    EXPECT_EQ(target->log.calls, Calls{"proceedTap"});

    // A cancelled touch reports nothing; a target that is gone is not told.
    int c = driver.press({300, 300});
    driver.cancel(c);
    EXPECT_EQ(target->log.calls, Calls{"proceedTap"});
    // The log goes with the target, so there is nothing left to compare: the tap just has to pass
    // without reaching the old target.
    target.reset();
    driver.tap({300, 300});
}

TEST(TapRecognizingView, TapsByDistanceOnEitherAxisAndTimeOfMoves) {
    struct Case {
        Gesture gesture;
        bool tap;
    };
    // The limit is 30 on each axis by itself: 30 across and 30 down is a tap although the straight
    // distance is about 42, while 31 on one axis is not. Coming back does not help: out 40 and
    // back ends at 0 but has already failed. Time is judged when the finger moves, not when it
    // lifts: a move at 1.01 s spoils the tap, but one at 0.9 s does not, even with the lift at 0.9
    // + 2.1 = 3 s.
    const std::vector<Case> cases = {
        {{"held still 1.5 s is a tap", {}, 1.5, 1}, true},
        {{"30 points down", {{0.1, 0, 30}}, 0.1, 1}, true},
        {{"31 points down", {{0.1, 0, 31}}, 0.1, 1}, false},
        {{"31 points left", {{0.1, -31, 0}}, 0.1, 1}, false},
        {{"30 across and 30 down", {{0.1, 30, 30}}, 0.1, 1}, true},
        {{"out 40 and back", {{0.1, 40, 0}, {0.1, -40, 0}}, 0.1, 1}, false},
        {{"a move after 1 s", {{1.01, 1, 0}}, 0.1, 1}, false},
        {{"a move at 0.9 s, lifted at 3 s", {{0.9, 5, 5}}, 2.1, 1}, true},
        {{"double tap counts", {}, 0.1, 2}, true},
    };
    for (const auto& c : cases) {
        TestDriver driver;
        Screen screen(driver);
        auto view = std::make_shared<TapRecognizingView>(Rect(200, 200, 200, 200));
        screen.root->addSubview(view);
        auto target = std::make_shared<TapTarget>();
        view->setTarget(target, &TapTarget::tapped);
        perform(driver, c.gesture);
        EXPECT_EQ(target->log.calls.size(), c.tap ? 1u : 0u) << c.gesture.name;
    }
}

TEST(TapRecognizingView, TargetFirstThenThePreparedCall) {
    TestDriver driver;
    Screen screen(driver);
    auto view = std::make_shared<TapRecognizingView>(Rect(0, 0, 300, 300));
    screen.root->addSubview(view);
    auto target = std::make_shared<TapTarget>();
    view->setTarget(target, &TapTarget::tapped);
    // The lambda refers to the local target, which must therefore stay set for as long as taps are
    // sent.
    view->setTapAction([&target] { target->log.note("call"); });
    driver.tap({100, 100});
    EXPECT_EQ(target->log.calls, (Calls{"action", "call"}));

    // Two fingers together, and a cancelled finger, report nothing.
    view->setMultipleTouchEnabled(true);
    auto both = driver.pressTogether({{10, 10}, {20, 20}});
    EXPECT_FALSE(view->isTracking());
    driver.release(both[0]);
    driver.release(both[1]);
    driver.cancel(driver.press({50, 50}));
    EXPECT_EQ(target->log.calls.size(), 2u);

    // Without a target the prepared call still runs.
    view->setTarget(std::shared_ptr<TapTarget>(), &TapTarget::tapped);
    driver.tap({100, 100});
    EXPECT_EQ(target->log.calls, (Calls{"action", "call", "call"}));
}

TEST(TapRecognizingView, AnImageThatAlwaysFillsTheView) {
    Bitmap bitmap(10, 10);
    Canvas(bitmap).fill(Rect(0, 0, 10, 10), Color::rgb(0, 0, 1));
    auto image = bitmap.makeImage();

    TestDriver driver;
    Screen screen(driver);
    auto view = TapRecognizingView::initWithImage(image);
    EXPECT_EQ(view->frame(), Rect(0, 0, 10, 10));
    EXPECT_TRUE(view->isUserInteractionEnabled());
    EXPECT_EQ(view->image(), image);
    screen.root->addSubview(view);
    view->setFrame(Rect(100, 100, 80, 40));
    EXPECT_EQ(view->imageView()->frame(), Rect(0, 0, 80, 40));
    // This point is at (75, 35) in the view, far outside the image's own 10 by 10, so blue here
    // shows that the image was stretched.
    EXPECT_EQ(driver.pixel({175, 135}), (Bitmap::Pixel{0, 0, 255, 255}));

    // A view made from a frame has no image view, and setImage does not add one.
    auto plain = std::make_shared<TapRecognizingView>(Rect(0, 0, 5, 5));
    plain->setImage(image);
    EXPECT_FALSE(plain->image());
    EXPECT_TRUE(plain->subviews().empty());
}
