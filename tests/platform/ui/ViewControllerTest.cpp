/*
 * Checks navigation, modal presentation and rotation through the order of lifecycle calls, the
 * resulting view geometry and a few rendered pixels. Logging controllers share one log, which the
 * tests empty between steps so that each comparison covers what happened since the last one.
 * Animated transitions split in two: the "will" calls come at once, and the "did" calls follow
 * when driver.advance() has carried the clock past the end of the slide.
 */
#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

using namespace platform::ui;
using uitest::Log;
using uitest::LoggingController;

namespace {
// A navigation controller with A as its root, already on screen. B is red and C blue, while A
// keeps the default white, so a pixel shows which of them is visible.
struct Stack {
    Log log;
    std::shared_ptr<LoggingController> a, b, c;
    std::shared_ptr<NavigationController> nav;
    explicit Stack(TestDriver& driver) {
        a = std::make_shared<LoggingController>(log, "A");
        b = std::make_shared<LoggingController>(log, "B", Color::rgb(1, 0, 0));
        c = std::make_shared<LoggingController>(log, "C", Color::rgb(0, 0, 1));
        nav = std::make_shared<NavigationController>(a);
        // With the bar hidden, a screen fills the whole 1024 x 768 window.
        nav->setNavigationBarHidden(true, false);
        driver.show(nav);
    }
    // Swapping with an empty log returns the entries and clears them in one step.
    Log take() {
        Log out;
        out.swap(log);
        return out;
    }
};
}  // namespace

TEST(NavigationController, PushAndPopCallTheLifecycleInThePlatformsOrder) {
    TestDriver driver;
    Stack s(driver);
    EXPECT_EQ(s.take(), (Log{"A:load", "A:willAppear", "A:didAppear"}));
    EXPECT_EQ(s.a->navigationController(), s.nav.get());

    s.nav->pushViewController(s.b, true);
    // The new view is loaded before the old screen is told that it is leaving.
    EXPECT_EQ(s.take(), (Log{"B:load", "A:willDisappear", "B:willAppear"}));
    EXPECT_EQ(s.nav->topViewController(), s.b.get());
    driver.advance(0.1);
    // The presentation frame is where the view stands in mid-animation: still to the right of its
    // final place, but partly on screen.
    Rect mid = s.b->view()->presentationFrame();
    EXPECT_GT(mid.x(), 0);
    EXPECT_LT(mid.x(), 1024);
    EXPECT_TRUE(s.take().empty());
    driver.advance(0.5);
    EXPECT_EQ(s.take(), (Log{"A:didDisappear", "B:didAppear"}));
    EXPECT_EQ(s.b->view()->presentationFrame(), Rect(0, 0, 1024, 768));
    EXPECT_EQ(driver.pixel({512, 384}), (Bitmap::Pixel{255, 0, 0, 255}));
    // Once covered, the lower screen's view is out of the view tree, though its controller stays
    // on the stack.
    EXPECT_EQ(s.a->view()->superview(), nullptr);

    auto popped = s.nav->popViewController(true);
    EXPECT_EQ(popped, s.b);
    EXPECT_EQ(s.take(), (Log{"B:willDisappear", "A:willAppear"}));
    driver.advance(0.5);
    EXPECT_EQ(s.take(), (Log{"B:didDisappear", "A:didAppear"}));
    EXPECT_EQ(s.b->navigationController(), nullptr);
    EXPECT_EQ(s.nav->popViewController(true), nullptr);  // the root stays

    s.nav->pushViewController(s.b, false);
    // Without animation the four calls come before push returns. There is no second "B:load",
    // because the controller kept its view after being popped.
    EXPECT_EQ(s.take(), (Log{"A:willDisappear", "B:willAppear", "A:didDisappear", "B:didAppear"}));
    s.nav->pushViewController(s.b, false);  // already on the stack
    EXPECT_EQ(s.nav->viewControllers().size(), 2u);
}

TEST(NavigationController, ANewTransitionFinishesTheRunningOneFirst) {
    TestDriver driver;
    Stack s(driver);
    s.take();
    s.nav->pushViewController(s.b, true);
    s.nav->pushViewController(s.c, true);
    // The second push completes the first, so B gets its didAppear before C loads and B is told to
    // leave.
    EXPECT_EQ(s.take(), (Log{"B:load", "A:willDisappear", "B:willAppear", "A:didDisappear", "B:didAppear", "C:load",
                             "B:willDisappear", "C:willAppear"}));
    driver.advance(1);
    EXPECT_EQ(s.take(), (Log{"B:didDisappear", "C:didAppear"}));
    auto removed = s.nav->popToRootViewController(false);
    EXPECT_EQ(removed.size(), 2u);
    // B is removed too but gets no calls, since it was already off screen.
    EXPECT_EQ(s.take(), (Log{"C:willDisappear", "A:willAppear", "C:didDisappear", "A:didAppear"}));
}

TEST(NavigationController, ReplacingTheStackShowsTheNewTopAndKeepsTheOthersOffScreen) {
    TestDriver driver;
    Stack s(driver);
    s.nav->pushViewController(s.b, false);
    s.take();
    // The screen under the top is replaced; nothing on screen changes.
    s.nav->setViewControllers({s.c, s.b}, false);
    EXPECT_TRUE(s.take().empty());
    EXPECT_EQ(s.a->navigationController(), nullptr);
    EXPECT_EQ(s.nav->viewControllers()[0], s.c);
    s.nav->popViewController(false);
    EXPECT_EQ(s.take(), (Log{"C:load", "B:willDisappear", "C:willAppear", "B:didDisappear", "C:didAppear"}));
    // A different top makes this a normal animated transition. A was loaded earlier, so there is
    // no "A:load".
    s.nav->setViewControllers({s.a}, true);
    EXPECT_EQ(s.take(), (Log{"C:willDisappear", "A:willAppear"}));
    driver.advance(1);
    EXPECT_EQ(s.take(), (Log{"C:didDisappear", "A:didAppear"}));
}

TEST(NavigationController, TheBarTakesRoomOnlyWhenShown) {
    TestDriver driver(platform::Device::Idiom::Phone, 1);
    Log log;
    auto a = std::make_shared<LoggingController>(log, "A");
    auto nav = std::make_shared<NavigationController>(a);
    driver.show(nav);
    EXPECT_FALSE(nav->isNavigationBarHidden());
    // In window coordinates the bar takes the top 32 of 320 points, leaving 288 for the screen.
    EXPECT_EQ(a->view()->convertRectToView(a->view()->bounds(), nullptr), Rect(0, 32, 480, 288));
    nav->setNavigationBarHidden(true, true);
    driver.advance(0.5);
    EXPECT_EQ(a->view()->convertRectToView(a->view()->bounds(), nullptr), Rect(0, 0, 480, 320));
    // This point lay under the bar; white shows that A's view now covers it.
    EXPECT_EQ(driver.pixel({240, 10}), (Bitmap::Pixel{255, 255, 255, 255}));
}

TEST(NavigationController, AScreenThatHidesTheBarFillsTheRoomAndASubviewGoneMidSlideKeepsTouches) {
    // Hides the bar as it appears; holds a flexible subview that the test takes away.
    struct Hiding : ViewController {
        // Weak, because the view tree holds the subview; this just lets the test find it later.
        std::weak_ptr<View> part;
        void viewDidLoad() override {
            auto v = std::make_shared<View>(view()->bounds());
            v->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
            view()->addSubview(v);
            part = v;
        }
        // Runs during the push, so the bar slides away while the screen itself is sliding in. The
        // navigation controller must already be set by then.
        void viewWillAppear(bool) override { navigationController()->setNavigationBarHidden(true, true); }
    };
    TestDriver driver;
    Log log;
    auto a = std::make_shared<LoggingController>(log, "A");
    auto nav = std::make_shared<NavigationController>(a);
    driver.show(nav);
    auto b = std::make_shared<Hiding>();
    nav->pushViewController(b, true);
    driver.advance(1);
    EXPECT_EQ(b->view()->convertRectToView(b->view()->bounds(), nullptr), Rect(0, 0, 1024, 768));

    nav->popViewController(true);
    driver.advance(0.1);
    b->part.lock()->removeFromSuperview();  // gone before the slide ends
    driver.advance(1);
    log.clear();
    // The tap must reach A, so losing a subview in mid-slide must not leave touches blocked after
    // the transition.
    driver.tap({100, 100});
    EXPECT_EQ(log, (Log{"A:began", "A:ended"}));
}

TEST(ViewController, ModalScreensCoverTheWindowAndGoAwayFromEitherSide) {
    TestDriver driver;
    Stack s(driver);
    s.take();
    s.a->presentModalViewController(s.b, true);
    EXPECT_EQ(s.take(), (Log{"B:load", "A:willDisappear", "B:willAppear"}));
    // A modal screen is linked by the presenting and modal pair, not by a parent, yet the
    // navigation controller reports it as the visible one.
    EXPECT_EQ(s.b->presentingViewController(), s.a.get());
    EXPECT_EQ(s.a->modalViewController(), s.b.get());
    EXPECT_EQ(s.b->parentViewController(), nullptr);
    EXPECT_EQ(s.nav->visibleViewController(), s.b.get());
    driver.advance(0.5);
    EXPECT_EQ(s.take(), (Log{"A:didDisappear", "B:didAppear"}));
    // Near the bottom left corner, so red shows that the modal screen has come to cover the window
    // down to its lower edge.
    EXPECT_EQ(driver.pixel({10, 760}), (Bitmap::Pixel{255, 0, 0, 255}));
    s.a->presentModalViewController(s.c, false);  // one at a time
    EXPECT_TRUE(s.take().empty());

    // A touch on the modal screen reaches it, not the screen beneath.
    driver.tap({100, 100});
    EXPECT_EQ(s.take(), (Log{"B:began", "B:ended"}));

    // Here the presented screen is asked to dismiss itself; further down the presenter is asked
    // instead.
    s.b->dismissModalViewController(true);
    EXPECT_EQ(s.take(), (Log{"B:willDisappear", "A:willAppear"}));
    driver.advance(0.5);
    EXPECT_EQ(s.take(), (Log{"B:didDisappear", "A:didAppear"}));
    EXPECT_EQ(s.b->presentingViewController(), nullptr);
    EXPECT_EQ(s.a->modalViewController(), nullptr);
    EXPECT_EQ(driver.pixel({10, 760}), (Bitmap::Pixel{255, 255, 255, 255}));

    s.a->presentModalViewController(s.c, false);
    s.a->dismissModalViewController(false);
    // Without animation, both transitions have made all their calls by the time dismiss returns.
    EXPECT_EQ(s.take(), (Log{"C:load", "A:willDisappear", "C:willAppear", "A:didDisappear", "C:didAppear",
                             "C:willDisappear", "A:willAppear", "C:didDisappear", "A:didAppear"}));
}

TEST(ViewController, RotationAsksTheVisibleScreenAndStaysLandscape) {
    TestDriver driver;
    Stack s(driver);
    s.nav->pushViewController(s.b, false);
    s.take();
    EXPECT_EQ(s.b->interfaceOrientation(), kOrientationLandscapeRight);
    EXPECT_TRUE(driver.window().rotateTo(kOrientationLandscapeLeft));
    // The first number is the new orientation, landscape left (4), the second the old one,
    // landscape right (3). A lies beneath B and is not called.
    EXPECT_EQ(s.take(), (Log{"B:willRotate:4", "B:didRotate:3"}));
    EXPECT_EQ(s.b->interfaceOrientation(), kOrientationLandscapeLeft);
    EXPECT_FALSE(driver.window().rotateTo(kOrientationPortrait));
    s.b->acceptOnly = kOrientationLandscapeLeft;
    // Landscape right was accepted at the start; now B's acceptOnly refuses it. A refused rotation
    // makes no calls and leaves the orientation as it was.
    EXPECT_FALSE(driver.window().rotateTo(kOrientationLandscapeRight));
    EXPECT_TRUE(s.take().empty());
    EXPECT_EQ(driver.window().interfaceOrientation(), kOrientationLandscapeLeft);
}
