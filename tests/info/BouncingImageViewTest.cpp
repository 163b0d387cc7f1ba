// The swinging picture on the manual clock, its taps and what it looks like turned.
#include <gtest/gtest.h>

#include <numbers>

#include "info/BouncingImageView.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"

using platform::ui::Rect;
using platform::ui::TestDriver;
using platform::ui::View;

namespace {

double degrees(const View& view) { return view.presentationTransform().rotationAngle() * 180 / std::numbers::pi; }

std::shared_ptr<BouncingImageView> swinging(TestDriver& driver, float baseAngle, float angle, float duration) {
    auto view = std::make_shared<BouncingImageView>(Rect(100, 100, 40, 80));
    view->setBaseAngle(baseAngle);
    view->setAngle(angle);
    view->setDuration(duration);
    driver.window().rootView()->addSubview(view);
    return view;
}

// Angles on the clock from now on, a time after another.
struct Clock {
    TestDriver& driver;
    const View& view;
    double now = 0;
    double at(double t) {
        driver.advance(t - now);
        now = t;
        return degrees(view);
    }
};

struct Tapped {
    std::vector<View*> views;
    void tapped(View* view) { views.push_back(view); }
};

}  // namespace

TEST(BouncingImageView, TurnsToOneEndThenSwingsBetweenBothWithoutEnd) {
    TestDriver driver;
    auto view = swinging(driver, 0, 10, 0.5);
    view->beginAnimations();
    Clock clock{driver, *view};
    EXPECT_NEAR(clock.at(0), 0, 1e-4);
    EXPECT_NEAR(clock.at(0.25), 5, 1e-4);  // half way, eased in and out
    EXPECT_NEAR(clock.at(0.5), 10, 1e-4);
    EXPECT_NEAR(clock.at(0.75), 0, 1e-4);  // on from +10, without a jump
    EXPECT_NEAR(clock.at(1.0), -10, 1e-4);
    EXPECT_NEAR(clock.at(1.5), 10, 1e-4);
    EXPECT_NEAR(clock.at(1.6), 10 - 20 * 0.0817, 0.01);  // eased out of the end
    EXPECT_NEAR(clock.at(61.0), -10, 1e-4);
    EXPECT_EQ(view->layer().animationKeys(), std::vector<std::string>{BouncingImageView::kAnimationKey});
    EXPECT_EQ(view->frame(), Rect(100, 100, 40, 80));  // only what is shown turns
}

TEST(BouncingImageView, NoAngleStaysAtTheBaseAngle) {
    TestDriver driver;
    auto view = swinging(driver, -30, 0, 0.5);
    view->beginAnimations();
    Clock clock{driver, *view};
    EXPECT_NEAR(clock.at(0.5), -30, 1e-4);
    for (double t : {0.6, 0.8, 1.3, 7.9}) EXPECT_NEAR(clock.at(t), -30, 1e-4) << t;
}

// A second start, while it turns, starts again from upright; the swing moves on from its end. An
// animation taken off the view gives way to the swing.
TEST(BouncingImageView, StartingAgainOrARemovalKeepsItSwinging) {
    TestDriver driver;
    auto view = swinging(driver, 0, 10, 0.5);
    view->beginAnimations();
    Clock clock{driver, *view};
    EXPECT_NEAR(clock.at(0.25), 5, 1e-4);
    view->beginAnimations();
    EXPECT_NEAR(clock.at(0.25), 0, 1e-4);
    EXPECT_NEAR(clock.at(0.5), 5, 1e-4);
    EXPECT_NEAR(clock.at(0.75), 10, 1e-4);
    EXPECT_NEAR(clock.at(1.0), 0, 1e-4);
    EXPECT_NEAR(clock.at(1.25), -10, 1e-4);

    view->layer().removeAllAnimations();
    EXPECT_NEAR(clock.at(1.25), 10, 1e-4);
    EXPECT_NEAR(clock.at(1.5), 0, 1e-4);
    EXPECT_NEAR(clock.at(1.75), -10, 1e-4);
}

TEST(BouncingImageView, TouchThatEndsSendsTheActionWithTheView) {
    TestDriver driver;
    auto view = swinging(driver, 0, 10, 0.5);
    view->setUserInteractionEnabled(true);
    driver.tap({120, 140});  // no target: nothing

    auto target = std::make_shared<Tapped>();
    view->setTarget(target, &Tapped::tapped);
    driver.tap({120, 140});
    EXPECT_EQ(target->views, std::vector<View*>{view.get()});
    int finger = driver.press({120, 140});
    driver.move(finger, {300, 300});
    driver.release(finger);  // any touch that ends counts
    EXPECT_EQ(target->views.size(), 2u);

    target.reset();  // not kept alive
    driver.tap({120, 140});
}

TEST(BouncingImageView, RenderedTurned) {
    TestDriver driver;
    auto bar = platform::ui::Bitmap(20, 100);
    for (int i = 0; i < 20 * 100; ++i) {
        uint8_t* p = bar.data() + 4 * i;
        p[0] = 220, p[3] = 255;
    }
    auto view = std::make_shared<BouncingImageView>(bar.makeImage());
    view->setCenter({300, 300});
    view->setAngle(90);
    view->setDuration(0.5);
    driver.window().rootView()->addSubview(view);
    auto red = [&](double x, double y) { return driver.pixel({x, y}).red > 200; };
    EXPECT_TRUE(red(300, 260));
    EXPECT_FALSE(red(340, 300));

    view->beginAnimations();
    driver.advance(0.5);  // upright to a quarter turn
    EXPECT_FALSE(red(300, 260));
    EXPECT_TRUE(red(340, 300));
    EXPECT_TRUE(red(260, 300));
    EXPECT_TRUE(red(300, 300));
}
