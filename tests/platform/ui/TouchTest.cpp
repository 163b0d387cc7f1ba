/*
 * Presses synthetic fingers and mouse buttons through a TestDriver and checks which views are
 * told, what the touch object reports and how events climb to the controller. The views and the
 * controller of a Screen write into one shared log, so a single comparison fixes both the
 * recipients and their order. The driver has to exist before the Screen, which shows its
 * controller on it and then empties the log, leaving just the events that a test causes.
 */
#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Touch.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

using namespace platform;
using namespace platform::ui;
using uitest::Log;
using uitest::LoggingController;
using uitest::LoggingView;

namespace {
// A controller whose root view logs, with a plain subview that passes its touches up.
struct Screen {
    // The logging objects keep references to this member, so those of a copied Screen would still
    // write to the original's log.
    Log log;
    std::shared_ptr<LoggingController> controller;
    std::shared_ptr<LoggingView> root;
    std::shared_ptr<View> plain;
    std::shared_ptr<LoggingView> leaf;

    explicit Screen(TestDriver& driver) {
        controller = std::make_shared<LoggingController>(log, "vc");
        root = std::make_shared<LoggingView>(log, "root", Rect(0, 0, 1024, 768));
        controller->setView(root);
        plain = std::make_shared<View>(Rect(100, 100, 200, 200));
        root->addSubview(plain);
        leaf = std::make_shared<LoggingView>(log, "leaf", Rect(500, 100, 100, 100));
        root->addSubview(leaf);
        driver.show(controller);
        // Showing the controller logs its lifecycle calls; dropping them lets tests compare touch
        // entries alone.
        log.clear();
    }
};
}  // namespace

TEST(Touch, PhasesReachTheHitViewAndPassUpTheResponderChain) {
    TestDriver driver;
    Screen s(driver);
    const double start = Clock::now();
    int f = driver.press({150, 160});
    auto touch = driver.touch(f);
    ASSERT_TRUE(touch);
    EXPECT_EQ(touch->view().get(), s.plain.get());
    EXPECT_EQ(touch->phase(), TouchPhase::Began);
    // The plain view starts at (100, 100), so the press at (150, 160) is (50, 60) inside it.
    EXPECT_EQ(touch->locationInView(s.plain.get()), (Point{50, 60}));
    EXPECT_EQ(touch->timestamp(), start);
    driver.advance(0.25);
    driver.move(f, {170, 150});
    EXPECT_EQ(touch->phase(), TouchPhase::Moved);
    EXPECT_EQ(touch->locationInView(s.plain.get()), (Point{70, 50}));
    // A null view asks for window coordinates; the previous location is where the finger was
    // pressed.
    EXPECT_EQ(touch->previousLocationInView(nullptr), (Point{150, 160}));
    EXPECT_DOUBLE_EQ(touch->timestamp(), start + 0.25);
    driver.release(f, {900, 700});  // lifted far away: still the same view's touch
    EXPECT_EQ(touch->phase(), TouchPhase::Ended);
    // The plain view writes nothing, so root comes first. There is no "vc:moved" because
    // LoggingController does not override touchesMoved.
    EXPECT_EQ(s.log, (Log{"root:began:1", "vc:began", "root:moved:1", "root:ended:1", "vc:ended"}));
    EXPECT_EQ(s.root->last.front(), touch);  // the same object throughout
    EXPECT_FALSE(driver.touch(f));
}

TEST(Touch, TapCountFromTheDriverAndFromAMouseDoubleClick) {
    TestDriver driver;
    Screen s(driver);
    driver.tap({550, 150}, 2);
    ASSERT_FALSE(s.leaf->last.empty());
    EXPECT_EQ(s.leaf->last.front()->tapCount(), 2);

    // A widget twice as wide as the content: it is centred, 512 pixels in.
    driver.resizeWidget(2048, 768);
    s.log.clear();
    // Mouse positions are widget pixels: 1062 less the 512 margin is 550, inside the leaf's 500 to
    // 600.
    driver.mouse(TestDriver::Mouse::Press, 512 + 550, 150);
    driver.mouse(TestDriver::Mouse::Release, 512 + 550, 150);
    // A double click begins a second touch of its own, with a tap count of 2 although it lands 10
    // points away from the first.
    driver.mouse(TestDriver::Mouse::DoubleClick, 512 + 560, 160);
    auto second = s.leaf->last.front();
    EXPECT_EQ(second->tapCount(), 2);
    EXPECT_EQ(second->locationInView(s.leaf.get()), (Point{60, 60}));
    driver.mouse(TestDriver::Mouse::Move, 512 + 570, 160);
    driver.mouse(TestDriver::Mouse::Release, 512 + 570, 160);
    EXPECT_EQ(s.log, (Log{"leaf:began:1", "root:began:1", "vc:began", "leaf:ended:1", "root:ended:1", "vc:ended",
                          "leaf:began:1", "root:began:1", "vc:began", "leaf:moved:1", "root:moved:1",
                          "leaf:ended:1", "root:ended:1", "vc:ended"}));
    EXPECT_EQ(second->phase(), TouchPhase::Ended);

    // Half size: every widget pixel is two points.
    driver.resizeWidget(512, 384);
    driver.mouse(TestDriver::Mouse::Press, 275, 75);
    EXPECT_EQ(s.leaf->last.front()->locationInView(nullptr), (Point{550, 150}));
    driver.mouse(TestDriver::Mouse::Release, 275, 75);
}

TEST(Touch, AViewRemovedWhileTrackingIsCancelled) {
    TestDriver driver;
    Screen s(driver);
    int f = driver.press({550, 150});
    auto touch = driver.touch(f);
    // Removal cancels the touch at once, and root still hears of it. The move and release that
    // follow must add no entries.
    s.leaf->removeFromSuperview();
    EXPECT_EQ(touch->phase(), TouchPhase::Cancelled);
    driver.move(f, {560, 150});
    driver.release(f);
    EXPECT_EQ(s.log, (Log{"leaf:began:1", "root:began:1", "vc:began", "leaf:cancelled:1", "root:cancelled:1"}));
}

TEST(Touch, AViewWithoutMultipleTouchGetsOneFinger) {
    TestDriver driver;
    Screen s(driver);
    // Both points lie in the leaf, which takes the first finger of the list.
    auto fingers = driver.pressTogether({{510, 110}, {520, 120}});
    EXPECT_EQ(s.log, (Log{"leaf:began:1", "root:began:1", "vc:began"}));
    driver.release(fingers[1]);  // the undelivered finger goes nowhere
    EXPECT_EQ(s.log.size(), 3u);
    driver.release(fingers[0]);
    s.log.clear();

    s.leaf->setMultipleTouchEnabled(true);
    fingers = driver.pressTogether({{510, 110}, {520, 120}});
    EXPECT_EQ(s.log.front(), "leaf:began:2");
    int third = driver.press({530, 130});
    EXPECT_EQ(s.log.back(), "vc:began");
    // An event's set holds the touches that changed, so the third finger arrives alone although
    // two others are still down.
    EXPECT_EQ(s.leaf->last.size(), 1u);
    driver.cancel(third);
    EXPECT_EQ(driver.touch(fingers[0])->phase(), TouchPhase::Stationary);
}
