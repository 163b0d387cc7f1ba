/*
 * Drives view flips and keyed layer animations on a simulated clock and checks what they draw,
 * which presentation values they give and when they report their end. Time moves through
 * TestDriver::advance, and the flip tests mostly judge the result by counting coloured pixels in a
 * rendered frame. Rendering is more than observation: a flip turns away the picture of the last
 * frame, so a test renders once before it starts one. Completions and did-stop reports arrive on a
 * later advance, never inside the call that causes them, and advance(0) is enough to deliver those
 * of a replaced or removed animation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/ui/BasicAnimation.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

using namespace platform;
using namespace platform::ui;
using Px = Bitmap::Pixel;

namespace {
const Color kRed = Color::rgb(1, 0, 0), kGreen = Color::rgb(0, 1, 0), kBlue = Color::rgb(0, 0, 1);

// The 4 by 4 picture is stretched over whatever view shows it, so its size does not matter, only
// its single flat colour. The Canvas is a temporary and is gone before the image is made.
std::shared_ptr<Image> solid(const Color& c) {
    Bitmap b(4, 4, 1);
    Canvas(b).fill(Rect(0, 0, 4, 4), c);
    return b.makeImage();
}

// A white background filling the window, with a red card on it that spans x 100 to 300 and y 100
// to 250. White matches none of the three test colours, so pixels counted by widthOf come from the
// card.
struct Scene {
    TestDriver driver;
    std::shared_ptr<View> bg;
    std::shared_ptr<ImageView> card;
    std::vector<bool> done;

    Scene() {
        bg = std::make_shared<View>(driver.window().bounds());
        bg->setBackgroundColor(Color::white());
        driver.window().rootView()->addSubview(bg);
        card = std::make_shared<ImageView>(Rect(100, 100, 200, 150));
        card->setImage(solid(kRed));
        bg->addSubview(card);
    }
    // The completion holds a pointer to the Scene, so the Scene must outlive the animation. Each
    // call appends to done, which lets a test check both the flag and that there was exactly one
    // call.
    View::Completion record() {
        return [this](bool finished) { done.push_back(finished); };
    }
    // How many pixels across the middle row of the card's place show a colour.
    int widthOf(const Color& c) {
        // This draws a new frame, which also becomes the picture that a following flip starts
        // from. Calling widthOf just before a transition therefore changes what the flip shows.
        Bitmap b = driver.render();
        int n = 0;
        for (int x = 0; x < 400; ++x) {
            // Row 175 is the card's vertical middle: 100 + 150 / 2. The tolerance of 8 per channel
            // absorbs rounding, while blended edge pixels mostly drop out of the count.
            Px p = b.pixel(x, 175);
            n += std::abs(p.red - int(c.red * 255)) < 8 && std::abs(p.green - int(c.green * 255)) < 8 &&
                 std::abs(p.blue - int(c.blue * 255)) < 8;
        }
        return n;
    }
};
}  // namespace

TEST(Flip, TurnsTheLastFramesPictureIntoTheNewOneAndCompletesOnce) {
    Scene s;
    EXPECT_EQ(s.widthOf(kRed), 200);  // a frame shows the red picture
    s.card->setImage(solid(kGreen));  // changed after that frame, before the flip
    // The card goes through three pictures here: red was in the last frame, green was set but
    // never drawn, and blue is set by the change block. Only red and blue may ever be seen.
    View::transition(*s.card, Transition::FlipFromRight, 0.75, AnimationCurve::EaseInOut,
                     [&] { s.card->setImage(solid(kBlue)); }, s.record());
    EXPECT_TRUE(s.done.empty());  // never inside the call
    EXPECT_TRUE(s.card->hasAnimations());
    EXPECT_EQ(s.widthOf(kRed), 200);  // it starts from what was on screen
    EXPECT_EQ(s.widthOf(kGreen), 0);
    // At 0.3 of 0.75 s the eased turn is about a third done, near 60 degrees, and cos 60 leaves
    // roughly half of the 200 pixels. Linear timing would give 72 degrees.
    s.driver.advance(0.3);
    const int turning = s.widthOf(kRed);
    EXPECT_GT(turning, 0);
    EXPECT_LT(turning, 120);  // narrower as it turns
    s.driver.advance(0.075);  // half way: edge on
    // 0.3 + 0.075 is 0.375 s, half of 0.75. The ease-in-out curve is symmetrical, so half the time
    // is also half the turn, 90 degrees, where neither side has any width to speak of.
    EXPECT_LT(s.widthOf(kRed) + s.widthOf(kBlue), 4);
    s.driver.advance(0.1);
    const int comingIn = s.widthOf(kBlue);
    EXPECT_GT(comingIn, 0);
    EXPECT_LT(comingIn, 200);
    EXPECT_EQ(s.widthOf(kRed), 0);
    EXPECT_TRUE(s.done.empty());
    // This brings the clock to 0.775 s, just past the end. The further second below shows that the
    // completion is not called again.
    s.driver.advance(0.3);
    EXPECT_EQ(s.done, (std::vector<bool>{true}));
    EXPECT_EQ(s.widthOf(kBlue), 200);
    EXPECT_FALSE(s.card->hasAnimations());
    s.driver.advance(1);
    EXPECT_EQ(s.done.size(), 1u);
}

TEST(Flip, BothDirectionsBringTheirLeadingEdgeForward) {
    for (auto direction : {Transition::FlipFromLeft, Transition::FlipFromRight}) {
        Scene s;
        // The count is not used; the call renders the red card so that the flip has a frame to
        // start from.
        s.widthOf(kRed);
        View::transition(*s.card, direction, 1.0, AnimationCurve::Linear, [&] { s.card->setImage(solid(kBlue)); });
        s.driver.advance(0.25);  // a quarter turn of the picture away: 45 degrees
        Bitmap b = s.driver.render();
        // The edge coming forward is taller than the one going back.
        auto heightAt = [&](int x) {
            // Counts the red pixels in one column. The test on green is needed because the white
            // background is also strong in red.
            int n = 0;
            for (int y = 0; y < 400; ++y) n += b.pixel(x, y).red > 200 && b.pixel(x, y).green < 50;
            return n;
        };
        // The two scans close in from the sides to the outermost columns that hold red. Heights
        // are then taken two pixels further in, where the slanted, blended border no longer
        // disturbs them.
        int left = 0, right = 399;
        while (left < 400 && heightAt(left) == 0) ++left;
        while (right > 0 && heightAt(right) == 0) --right;
        ASSERT_LT(left, right);
        const bool leftForward = heightAt(left + 2) > heightAt(right - 2);
        EXPECT_EQ(leftForward, direction == Transition::FlipFromLeft);
        // Demands a clear difference in height, so that a flip drawn without perspective, with
        // both edges equally tall, cannot pass through a pixel of rounding.
        EXPECT_GT(std::abs(heightAt(left + 2) - heightAt(right - 2)), 20);
    }
}

TEST(Flip, AnAlphaChangeInTheGroupAnimatesAndTheCompletionWaitsForBoth) {
    Scene s;
    // The games' reveal: a hidden panel flips into view while an overlay fades in.
    auto overlay = std::make_shared<View>(Rect(0, 0, 50, 50));
    overlay->setBackgroundColor(Color::black());
    overlay->setAlpha(0);
    s.bg->addSubview(overlay);
    s.card->setHidden(true);
    EXPECT_EQ(s.widthOf(kRed), 0);
    // Both changes are made inside the block: the alpha gets an animation of its own with the
    // flip's duration and curve, and unhiding the card makes it the side that turns in.
    View::transition(*s.card, Transition::FlipFromRight, 0.3, AnimationCurve::EaseInOut, [&] {
        overlay->setAlpha(0.66);
        s.card->setHidden(false);
    }, s.record());
    EXPECT_EQ(s.widthOf(kRed), 0);  // it showed nothing before
    s.driver.advance(0.15);
    // Halfway through 0.3 s the symmetrical curve is at one half, so the alpha is 0.66 / 2 = 0.33.
    EXPECT_NEAR(overlay->presentationAlpha(), 0.33, 1e-6);
    EXPECT_TRUE(s.done.empty());
    s.driver.advance(0.1);
    EXPECT_GT(s.widthOf(kRed), 0);
    EXPECT_TRUE(s.done.empty());
    s.driver.advance(0.1);
    EXPECT_EQ(s.done, (std::vector<bool>{true}));
    EXPECT_EQ(overlay->presentationAlpha(), 0.66);
    EXPECT_EQ(s.widthOf(kRed), 200);
}

// Without a window there is no frame to look at, so only the timing is checked: still running at
// 0.19 s, finished at 0.21 s.
TEST(Flip, AViewOutsideAnyWindowFlipsAndTheDefaultLastsAFifthOfASecond) {
    TestDriver driver;
    auto loose = std::make_shared<ImageView>(Rect(0, 0, 40, 40));
    loose->setImage(solid(kRed));
    std::vector<bool> done;
    View::transition(*loose, Transition::FlipFromLeft, [&] { loose->setImage(solid(kBlue)); },
                     [&](bool f) { done.push_back(f); });
    driver.advance(0.19);
    EXPECT_TRUE(done.empty());
    driver.advance(0.02);
    EXPECT_EQ(done, (std::vector<bool>{true}));
}

TEST(Flip, ASecondFlipOfATurningViewReplacesItFromWhatItShowed) {
    Scene s;
    s.widthOf(kRed);
    std::vector<std::string> log;
    View::transition(*s.card, Transition::FlipFromRight, 1.0, AnimationCurve::Linear,
                     [&] { s.card->setImage(solid(kBlue)); }, [&](bool f) { log.push_back(f ? "first:yes" : "first:no"); });
    // Three quarters of a linear half turn is 135 degrees. That is past the edge-on point at 90,
    // so the blue side is the one in view when the second flip begins.
    s.driver.advance(0.75);  // turning the blue side in
    EXPECT_GT(s.widthOf(kBlue), 0);
    View::transition(*s.card, Transition::FlipFromLeft, 1.0, AnimationCurve::Linear,
                     [&] { s.card->setImage(solid(kGreen)); }, [&](bool f) { log.push_back(f ? "second:yes" : "second:no"); });
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(s.widthOf(kBlue), 200);  // starts flat from the side it showed
    // No time passes, yet the tick delivers the first flip's completion with false. The second
    // flip's own completion follows only when its full second has run.
    s.driver.advance(0);
    EXPECT_EQ(log, (std::vector<std::string>{"first:no"}));
    s.driver.advance(1.01);
    EXPECT_EQ(log, (std::vector<std::string>{"first:no", "second:yes"}));
    EXPECT_EQ(s.widthOf(kGreen), 200);
}

TEST(Flip, NoCompletionForAViewDestroyedWhileItTurns) {
    Scene s;
    s.widthOf(kRed);
    View::transition(*s.card, Transition::FlipFromRight, 0.5, AnimationCurve::EaseInOut,
                     [&] { s.card->setImage(solid(kBlue)); }, s.record());
    s.driver.advance(0.2);
    // The scene and the superview hold the card, and both let go below. If the running flip kept a
    // strong reference, the weak pointer would not expire and the completion could still fire.
    std::weak_ptr<View> gone = s.card;
    s.card->removeFromSuperview();
    s.card.reset();
    EXPECT_TRUE(gone.expired());
    s.driver.advance(1);
    EXPECT_TRUE(s.done.empty());
    EXPECT_EQ(s.widthOf(kRed) + s.widthOf(kBlue), 0);
}

namespace {
// Logs every did-stop as "to:finished", by the animation's end value in degrees.
struct Listener : AnimationDelegate {
    std::vector<std::string> log;
    // Optional hook, run after the entry is logged, so a test can start the next animation from
    // inside the stop report.
    std::function<void(const BasicAnimation&, bool)> then;
    void animationDidStop(const BasicAnimation& a, bool finished) override {
        // Rounding matters, as the angle has been to radians and back: 15 degrees may return as
        // 14.999 and would be cut to 14 by a plain conversion.
        log.push_back(std::to_string(int(std::lround(a.toValue() * 180 / std::numbers::pi))) + (finished ? ":yes" : ":no"));
        if (then) then(a, finished);
    }
};

// Reads the turn as shown at the current clock time, in degrees. The model's transform is left out
// of it and is checked separately.
double degrees(const View& v) { return v.presentationTransform().rotationAngle() * 180 / std::numbers::pi; }

// Takes degrees and stores radians. With removal on completion off and a forwards fill, the
// animation stays on the layer and holds its end value until someone removes it.
BasicAnimation turn(double from, double to, double duration) {
    BasicAnimation a("transform.rotation.z");
    a.setFromValue(from * std::numbers::pi / 180);
    a.setToValue(to * std::numbers::pi / 180);
    a.setDuration(duration);
    a.setTimingFunction(AnimationCurve::EaseInOut);
    a.setRemovedOnCompletion(false);
    a.setFillMode(BasicAnimation::FillMode::Forwards);
    return a;
}
}  // namespace

TEST(LayerAnimation, ASwingTurnsToItsEndThenSwingsForeverOnTheClock) {
    TestDriver driver;
    auto view = std::make_shared<View>(Rect(100, 100, 50, 80));
    driver.window().rootView()->addSubview(view);
    auto listener = std::make_shared<Listener>();
    // The menu's animal: 0 to 15 degrees in 1 s; once there, between -15 and 15 without end.
    listener->then = [&](const BasicAnimation&, bool finished) {
        // A stop that was cut short must not start a new swing.
        if (!finished) return;
        // The finished turn is still held under this key. It has already reported, so removing it
        // adds no entry to the log.
        view->layer().removeAnimation("rotateAnimation");
        BasicAnimation swing = turn(-15, 15, 1.0);
        swing.setAutoreverses(true);
        swing.setRepeatCount(BasicAnimation::kRepeatForever);
        swing.setDelegate(listener);
        view->layer().addAnimation(swing, "rotateAnimation");
    };
    BasicAnimation first = turn(0, 15, 1.0);
    first.setDelegate(listener);
    view->layer().addAnimation(first, "rotateAnimation");
    EXPECT_EQ(view->transform(), AffineTransform::identity());  // the model does not turn
    EXPECT_NEAR(degrees(*view), 0, 1e-9);
    driver.advance(0.25);
    EXPECT_NEAR(degrees(*view), 15 * 0.129, 0.05);  // eased in
    driver.advance(0.25);
    EXPECT_NEAR(degrees(*view), 7.5, 1e-6);
    driver.advance(0.51);
    EXPECT_EQ(listener->log, (std::vector<std::string>{"15:yes"}));
    ASSERT_TRUE(view->layer().animation("rotateAnimation"));
    EXPECT_TRUE(std::isinf(view->layer().animation("rotateAnimation")->totalDuration()));
    // The swing began at 1 s, on the tick that saw the first turn end.
    double now = 1.01;
    // Moves the clock forward to an absolute time, so calls must come in rising order of t. One
    // swing takes 1 s and reverses, giving a period of 2 s: -15 at 1 s, 15 at 2 s and -15 again at
    // 3 s.
    auto at = [&](double t) {
        driver.advance(t - now);
        now = t;
        return degrees(*view);
    };
    EXPECT_NEAR(at(1.01), -15, 0.1);
    EXPECT_NEAR(at(1.5), 0, 1e-6);
    EXPECT_NEAR(at(2.0), 15, 1e-6);
    EXPECT_NEAR(at(2.5), 0, 1e-6);
    EXPECT_NEAR(at(3.0), -15, 1e-6);
    EXPECT_NEAR(at(3.25), -15 + 30 * 0.129, 0.05);
    driver.advance(20);
    EXPECT_EQ(listener->log.size(), 1u);  // an endless swing never stops by itself
    // Moved about its anchor point: the presentation turns, the frame of the model does not.
    EXPECT_EQ(view->frame(), Rect(100, 100, 50, 80));
}

// Each animation ends with one report, whichever way it goes: replaced (10), removed (20) or run
// to its end (30).
TEST(LayerAnimation, ReplacedOrRemovedReportsNotFinishedOnceAfterTheCall) {
    TestDriver driver;
    auto view = std::make_shared<View>(Rect(0, 0, 10, 10));
    auto listener = std::make_shared<Listener>();
    auto keyed = [&](double to) {
        BasicAnimation a = turn(0, to, 2.0);
        a.setDelegate(listener);
        return a;
    };
    view->layer().addAnimation(keyed(10), "spin");
    view->layer().addAnimation(keyed(20), "spin");  // replaces it
    EXPECT_TRUE(listener->log.empty());
    EXPECT_EQ(view->layer().animationKeys(), (std::vector<std::string>{"spin"}));
    driver.advance(0);
    EXPECT_EQ(listener->log, (std::vector<std::string>{"10:no"}));
    view->layer().addAnimation(keyed(30), "other");
    view->layer().removeAnimation("spin");
    view->layer().removeAnimation("spin");  // nothing left under the key
    EXPECT_EQ(listener->log.size(), 1u);
    driver.advance(0);
    EXPECT_EQ(listener->log, (std::vector<std::string>{"10:no", "20:no"}));
    EXPECT_NEAR(degrees(*view), 0, 1e-6);  // "other" has just started
    driver.advance(3);
    EXPECT_EQ(listener->log, (std::vector<std::string>{"10:no", "20:no", "30:yes"}));
    EXPECT_NEAR(degrees(*view), 30, 1e-6);  // held at its end
    view->layer().removeAllAnimations();    // it ended already: no second report
    driver.advance(0);
    EXPECT_EQ(listener->log.size(), 3u);
    EXPECT_NEAR(degrees(*view), 0, 1e-9);

    // Removed when complete (the default), it shows the model's turn again; a delegate that is
    // gone hears nothing.
    view->setTransform(AffineTransform::rotation(0.5));
    BasicAnimation plain = turn(0, 90, 1.0);
    plain.setRemovedOnCompletion(true);
    view->layer().addAnimation(plain, "plain");
    driver.advance(0.5);
    // Halfway from 0 to 90 is 45, although the model is turned by 0.5 radians: the animated angle
    // takes the place of the model's turn and is not added to it.
    EXPECT_NEAR(degrees(*view), 45, 1e-6);
    driver.advance(0.6);
    EXPECT_EQ(view->layer().animation("plain"), nullptr);
    EXPECT_NEAR(view->presentationTransform().rotationAngle(), 0.5, 1e-9);
    view->layer().addAnimation(keyed(40), "late");
    listener.reset();
    view->layer().removeAnimation("late");
    // Delivers the pending stop after the listener has been released; the test passes by getting
    // through this tick.
    driver.advance(0);
}
