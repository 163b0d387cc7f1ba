// The swing of a bouncing view (a menu button's animal) and its touches.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "MenuButtonsTestSupport.h"
#include "TurnedRect.h"
#include "menu/MLBouncingView.h"
#include "menu/MainMenuButton.h"
#include "platform/ui/Layer.h"

using namespace menu_test;

namespace {

double degrees(const View& view) { return view.presentationTransform().rotationAngle() * 180 / std::numbers::pi; }

// A shown phone screen with a swinging menu button, whose animal is a red 60 × 80 box turning
// about its foot.
struct SwingScreen : MenuScreen {
    std::shared_ptr<MainMenuButton> button;

    SwingScreen() : MenuScreen(Device::Idiom::Phone) {
        button = std::make_shared<MainMenuButton>(
            menu_test::button("MainMenuButton", 1, part({20, 100, 400, 120}), part({200, 130, 150, 55}),
                              part({80, 110, 60, 80}, "", "{0.5, 1}")));
        button->animal()->setBackgroundColor(Color::rgb(1, 0, 0));
        root->addSubview(button);
        button->setOrientation(kOrientationLandscapeRight);
    }
    MLBouncingView& animal() const { return *button->animal(); }
};

struct Moment {
    double at;  // seconds after the last step
    double degrees;
};

void expectSwing(SwingScreen& screen, std::initializer_list<Moment> moments, const char* what) {
    double now = 0;
    for (const auto& m : moments) {
        screen.driver.advance(m.at - now);
        now = m.at;
        // Within a frame of the eased turn (about 0.8° a frame at its fastest).
        EXPECT_NEAR(degrees(screen.animal()), m.degrees, 1.0) << what << " at " << m.at << " s";
    }
}

}  // namespace

// The button's animal turns to −15° in 1 s, then swings between −15° and +15°, 1 s each way.
TEST(MLBouncingView, SwingsFromUprightBetweenItsAngles) {
    SwingScreen screen;
    expectSwing(screen, {{0, 0}, {0.5, -7.5}, {1, -15}, {1.5, 0}, {2, 15}, {2.5, 0}, {3, -15}, {4, 15}, {9, -15}},
                "the swing");
    EXPECT_EQ(screen.animal().layer().animationKeys(), std::vector<std::string>{MLBouncingView::kAnimationKey});
    EXPECT_TRUE(screen.animal().transform().isIdentity()) << "only its presentation turns";
}

// The opening turn that a new start takes away reports later that it did not finish; the new
// opening turn stays, and the endless swing follows it.
TEST(MLBouncingView, StartedAgainWhileSwingingStartsFromUpright) {
    SwingScreen screen;
    screen.driver.advance(1.5);
    screen.animal().beginAnimations();
    expectSwing(screen, {{0, 0}, {0.25, -1.9}, {0.5, -7.5}, {1, -15}, {2, 15}}, "restarted in the swing");

    // And while the opening turn runs.
    screen.driver.advance(0.5);
    screen.animal().beginAnimations();
    screen.driver.advance(0.4);
    screen.animal().beginAnimations();
    expectSwing(screen, {{0, 0}, {0.5, -7.5}, {1, -15}, {1.5, 0}, {2, 15}}, "restarted twice in the opening turn");
}

TEST(MLBouncingView, StopsStillAndStartsAgain) {
    SwingScreen screen;
    screen.driver.advance(2.3);
    screen.animal().stopAnimations();
    EXPECT_FALSE(screen.animal().isAnimating());
    EXPECT_TRUE(screen.animal().layer().animationKeys().empty());
    expectSwing(screen, {{0, 0}, {1, 0}, {3, 0}}, "stopped");
    screen.animal().beginAnimations();
    EXPECT_TRUE(screen.animal().isAnimating());
    expectSwing(screen, {{0, 0}, {1, -15}, {2, 15}}, "started again");
}

// The picture is drawn turned about its anchor point.
TEST(MLBouncingView, IsDrawnTurned) {
    SwingScreen screen;
    screen.driver.advance(1);
    const Bitmap frame = screen.driver.render();
    View& animal = screen.animal();
    const Point foot = animal.superview()->convertPointToView(animal.center(), nullptr);
    // About its foot: the box's centre, 40 points above the foot, turns with it.
    const double angle = -15 * std::numbers::pi / 180;
    const Point centre{foot.x + 40 * std::sin(angle), foot.y - 40 * std::cos(angle)};
    EXPECT_TRUE(showsTurned(frame, centre, {60, 80}, angle, Color::rgb(1, 0, 0)));
    EXPECT_FALSE(showsTurned(frame, centre, {60, 80}, -angle, Color::rgb(1, 0, 0)));
}

// Any touch that ends on the view counts, a tap or not; without a target nothing is sent.
TEST(MLBouncingView, ATouchEndingOnItRunsTheTargetsAction) {
    MenuScreen screen(Device::Idiom::Phone);
    auto view = std::make_shared<MLBouncingView>(part({100, 100, 80, 80}, "animation/ball"));
    screen.root->addSubview(view);
    screen.driver.tap({140, 140});
    auto target = std::make_shared<Target>();
    view->setTarget(target, &Target::pressed);
    screen.driver.tap({140, 140});
    const int finger = screen.driver.press({110, 110});
    screen.driver.advance(3);
    screen.driver.move(finger, {170, 170});
    screen.driver.release(finger);
    EXPECT_EQ(target->sent, (std::vector<View*>{view.get(), view.get()}));
}
