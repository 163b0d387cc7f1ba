/*
 * Drives View::animate with the TestDriver's manual clock and compares a view's model values with
 * the values presented on screen. Setters inside the animation block change the model at once,
 * while the presented values move only as advance() passes time. Completions are delivered from
 * advance() too, which is why each test steps the clock before it looks at what the callbacks
 * recorded. The later tests cover replaced animations, destroyed views and a property set twice in
 * one block.
 */
#include <gtest/gtest.h>

#include "platform/ui/TestDriver.h"
#include "platform/ui/View.h"

using namespace platform::ui;

TEST(Animation, StepsWithTheManualClockToItsEndAndCompletesOnce) {
    TestDriver driver;
    auto v = std::make_shared<View>(Rect(0, 0, 10, 10));
    std::vector<bool> done;
    View::animate(1.0, 0, AnimationCurve::Linear, [&] {
        v->setFrame(Rect(100, 0, 30, 10));
        v->setAlpha(0.5);
    }, [&](bool finished) { done.push_back(finished); });
    // The model is at its end at once; the screen starts where it was.
    EXPECT_EQ(v->frame(), Rect(100, 0, 30, 10));
    EXPECT_EQ(v->presentationFrame(), Rect(0, 0, 10, 10));
    EXPECT_TRUE(v->hasAnimations());
    driver.advance(0.5);
    // Half of the second has passed: x is halfway from 0 to 100, the width halfway from 10 to 30
    // and the alpha halfway from 1 to 0.5.
    EXPECT_EQ(v->presentationFrame(), Rect(50, 0, 20, 10));
    EXPECT_DOUBLE_EQ(v->presentationAlpha(), 0.75);
    EXPECT_TRUE(done.empty());
    // Brings the clock to 1.01, just past the end, so the last step must land on the final values
    // and not overshoot them.
    driver.advance(0.51);
    EXPECT_EQ(v->presentationFrame(), Rect(100, 0, 30, 10));
    EXPECT_EQ(done, (std::vector<bool>{true}));
    EXPECT_FALSE(v->hasAnimations());
    driver.advance(2);
    EXPECT_EQ(done.size(), 1u);
}

TEST(Animation, CurvesDelayAndAChangeWithoutAnimation) {
    TestDriver driver;
    struct Case {
        AnimationCurve curve;
        double atQuarter;  // x at a quarter of the time, out of 100
    } cases[] = {{AnimationCurve::Linear, 25}, {AnimationCurve::EaseIn, 9.3}, {AnimationCurve::EaseOut, 37.8},
                 {AnimationCurve::EaseInOut, 12.9}};
    for (const auto& c : cases) {
        auto v = std::make_shared<View>(Rect(0, 0, 10, 10));
        // The view is 10 wide, so a centre at 105 puts its x at 100 and x reads directly as
        // percent of the way.
        View::animate(1.0, 0, c.curve, [&] { v->setCenter({105, 5}); });
        driver.advance(0.25);
        EXPECT_NEAR(v->presentationFrame().x(), c.atQuarter, 0.5) << int(c.curve);
        driver.advance(0.25);
        // EaseInOut is symmetrical, so at half the time it must be at half the way.
        if (c.curve == AnimationCurve::EaseInOut) {
            EXPECT_NEAR(v->presentationFrame().x(), 50, 0.01);
        }
        driver.advance(1);
        EXPECT_EQ(v->presentationFrame().x(), 100);
    }
    auto v = std::make_shared<View>(Rect(0, 0, 10, 10));
    bool ran = false;
    // The delay takes the first 0.5 seconds and the fade the next 0.5. At 0.4 nothing has moved;
    // at 0.75 the fade is half done.
    View::animate(0.5, 0.5, AnimationCurve::Linear, [&] { v->setAlpha(0); }, [&](bool) { ran = true; });
    driver.advance(0.4);
    EXPECT_EQ(v->presentationAlpha(), 1);
    driver.advance(0.35);
    EXPECT_NEAR(v->presentationAlpha(), 0.5, 1e-9);
    // A change outside an animation moves where the running one ends.
    v->setAlpha(0.2);
    // Now at 0.875, three quarters through the fade. The start stays 1 and just the end has moved
    // from 0 to 0.2, so the alpha is 1 - 0.75 * 0.8 = 0.4.
    driver.advance(0.125);
    EXPECT_NEAR(v->presentationAlpha(), 1 - 0.75 * 0.8, 1e-9);
    driver.advance(0.2);
    EXPECT_TRUE(ran);
    EXPECT_EQ(v->presentationAlpha(), 0.2);
}

TEST(Animation, AReplacedAnimationReportsNotFinishedAndTheNewOneStartsWhereItWas) {
    TestDriver driver;
    auto v = std::make_shared<View>(Rect(0, 0, 10, 10));
    std::vector<std::string> done;
    View::animate(1.0, 0, AnimationCurve::Linear, [&] { v->setFrame(Rect(100, 0, 10, 10)); },
                  [&](bool f) { done.push_back(f ? "first:yes" : "first:no"); });
    driver.advance(0.5);
    View::animate(1.0, 0, AnimationCurve::Linear, [&] { v->setFrame(Rect(0, 100, 10, 10)); },
                  [&](bool f) { done.push_back(f ? "second:yes" : "second:no"); });
    EXPECT_TRUE(done.empty());  // never inside animate()
    EXPECT_EQ(v->presentationFrame(), Rect(50, 0, 10, 10));
    // Passing no time still delivers the completion that was held back, without moving the view.
    driver.advance(0);
    EXPECT_EQ(done, (std::vector<std::string>{"first:no"}));
    driver.advance(0.5);
    // The second animation began at the presented (50, 0), not at the first one's target, so
    // halfway to (0, 100) is (25, 50).
    EXPECT_EQ(v->presentationFrame(), Rect(25, 50, 10, 10));
    driver.advance(0.6);
    EXPECT_EQ(done, (std::vector<std::string>{"first:no", "second:yes"}));

    // Animating only the alpha leaves a running frame animation alone.
    View::animate(1.0, 0, AnimationCurve::Linear, [&] { v->setCenter({0, 0}); },
                  [&](bool f) { done.push_back(f ? "move:yes" : "move:no"); });
    // Runs on the same view with no completion of its own, so "move:yes" must come from the frame
    // animation finishing undisturbed.
    View::animate(0.5, 0, AnimationCurve::Linear, [&] { v->setAlpha(0); });
    driver.advance(1.1);
    EXPECT_EQ(done.back(), "move:yes");
}

TEST(Animation, NoCompletionOnceAnAnimatedViewIsDestroyed) {
    TestDriver driver;
    auto kept = std::make_shared<View>(Rect(0, 0, 10, 10));
    auto gone = std::make_shared<View>(Rect(0, 0, 10, 10));
    int alone = 0, together = 0, empty = 0;
    View::animate(0.2, [&] { gone->setAlpha(0); }, [&](bool) { ++alone; });
    // Two views share this group. Losing one of them silences the completion, although the other
    // still travels to its end.
    View::animate(0.2, [&] {
        gone->setCenter({50, 50});
        kept->setCenter({50, 50});
    }, [&](bool) { ++together; });
    // A block that changes nothing completes as finished. Adding 100 for an unfinished report
    // makes the sum 1 just when there was one call and it said finished.
    View::animate(0.2, [] {}, [&](bool f) { empty += f ? 1 : 100; });
    gone.reset();
    driver.advance(1);
    EXPECT_EQ(alone, 0);
    EXPECT_EQ(together, 0);
    EXPECT_EQ(empty, 1);
    EXPECT_EQ(kept->presentationFrame(), Rect(45, 45, 10, 10));
}

TEST(Animation, SettingAPropertyTwiceInOneGroupStillFinishes) {
    TestDriver driver;
    auto v = std::make_shared<View>(Rect(0, 0, 10, 10));
    std::vector<bool> done;
    // The later setter wins within a block: the centre at 105 gives x 100, so x is 50 at half
    // time, and the alpha heads for 0. The values it displaces must not count as an interrupted
    // animation, or the completion would report false.
    View::animate(1.0, 0, AnimationCurve::Linear, [&] {
        v->setFrame(Rect(40, 0, 10, 10));
        v->setCenter({105, 5});
        v->setAlpha(0.5);
        v->setAlpha(0);
    }, [&](bool finished) { done.push_back(finished); });
    driver.advance(0.5);
    EXPECT_EQ(v->presentationFrame(), Rect(50, 0, 10, 10));
    EXPECT_DOUBLE_EQ(v->presentationAlpha(), 0.5);
    driver.advance(0.6);
    EXPECT_EQ(done, (std::vector<bool>{true}));
}
