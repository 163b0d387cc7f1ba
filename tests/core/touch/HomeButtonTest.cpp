/*
 * Drives the home button with simulated taps and a clock advanced by hand, and compares its frames
 * with the numbers for its two states: docked in the corner and expanded at the top centre. The
 * first tap expands it, further taps go to the target, and three seconds after the expansion it
 * docks again. Sizes are those of a phone times s, which is 2 on a tablet. frame() holds the end
 * place at once, while presentationFrame() follows the slide.
 */
#include <gtest/gtest.h>

#include "LayoutTestSupport.h"
#include "core/touch/HomeButton.h"
#include "platform/foundation/Device.h"

using namespace layout_test;
using namespace platform::ui;
using platform::Device;

namespace {
struct Viewer {
    std::vector<HomeButton*> taps;
    void leave(HomeButton* sender) { taps.push_back(sender); }
};

void expectDocked(const HomeButton& home, double s) {
    EXPECT_TRUE(home.inDock());
    EXPECT_EQ(home.container()->frame(), Rect(0, 0, 70 * s, 46 * s));
    EXPECT_EQ(home.button()->frame(), Rect(5 * s, 5 * s, 20 * s, 20 * s));
    EXPECT_DOUBLE_EQ(home.button()->alpha(), 0.3);
}

// areaWidth is the width the container is centred in: on a tablet of 1024 points the left edge is
// 1024 / 2 - 35 * 2 = 442.
void expectExpanded(const HomeButton& home, double s, double areaWidth) {
    EXPECT_FALSE(home.inDock());
    EXPECT_EQ(home.container()->frame(), Rect(areaWidth / 2 - 35 * s, 10 * s, 70 * s, 46 * s));
    EXPECT_EQ(home.button()->frame(), Rect(15 * s, 0, 40 * s, 40 * s));
    EXPECT_DOUBLE_EQ(home.button()->alpha(), 1.0);
}
}  // namespace

TEST(HomeButton, DocksInTheCornerAtCreationAndDoublesOnATablet) {
    for (auto [idiom, s] : {std::pair{Device::Idiom::Phone, 1.0}, std::pair{Device::Idiom::Pad, 2.0}}) {
        TestDriver driver(idiom);
        Screen screen(driver);
        auto home = HomeButton::initWithSuperView(*screen.root);
        EXPECT_EQ(home->container()->superview(), screen.root.get());
        EXPECT_EQ(home->button()->superview(), home->container().get());
        EXPECT_TRUE(home->container()->backgroundColor().isClear());
        EXPECT_TRUE(home->button()->backgroundImage()) << "backButton.png";
        expectDocked(*home, s);
    }
}

TEST(HomeButton, ExpandsOnATapActsOnTheNextAndDocksAgainAfterThreeSeconds) {
    TestDriver driver(Device::Idiom::Pad);
    Screen screen(driver);
    auto home = HomeButton::initWithSuperView(*screen.root);
    auto viewer = std::make_shared<Viewer>();
    home->setTarget(viewer, &Viewer::leave);

    driver.tap({60, 80});  // the tap area beside the small button
    EXPECT_TRUE(viewer->taps.empty());
    // Holds although the slide has only begun, because frame() already has the end place.
    expectExpanded(*home, 2, 1024);
    driver.advance(0.25);  // half way over the 0.5 s slide
    const Rect moving = home->container()->presentationFrame();
    EXPECT_GT(moving.x(), 0);
    EXPECT_LT(moving.x(), 442);
    driver.advance(0.3);
    EXPECT_EQ(home->container()->presentationFrame(), Rect(442, 20, 140, 92));

    driver.tap({512, 60});  // on the button itself
    ASSERT_EQ(viewer->taps.size(), 1u);
    EXPECT_EQ(viewer->taps[0], home.get());
    // The container now covers x 442 to 582 and y 20 to 112, and the button begins at x 472, so
    // this point is on the container alone.
    driver.tap({450, 100});  // on the tap area around it
    EXPECT_EQ(viewer->taps.size(), 2u);
    EXPECT_FALSE(home->inDock());

    // 0.25 + 0.3 + 2.5 = 3.05 s since the expansion: the two taps in between did not prolong it.
    driver.advance(2.5);  // three seconds after the first tap
    expectDocked(*home, 2);
    driver.advance(0.5);
    EXPECT_EQ(home->container()->presentationFrame(), Rect(0, 0, 140, 92));
    EXPECT_EQ(viewer->taps.size(), 2u);
}

TEST(HomeButton, EachExpansionStaysItsThreeSeconds) {
    TestDriver driver(Device::Idiom::Phone);
    Screen screen(driver);
    auto home = HomeButton::initWithSuperView(*screen.root);
    driver.tap({10, 10});
    driver.advance(1);
    home->moveToDock(false);  // the viewer came on screen again
    driver.advance(1);
    driver.tap({10, 10});
    // 3.5 s after the first tap but 1.5 s after the second. The first countdown must have ended
    // with the docking by hand, or it would have closed this expansion.
    driver.advance(1.5);  // past the first expansion's three seconds
    expectExpanded(*home, 1, 480);
    // 3.1 s after the second tap, so its own countdown has run out.
    driver.advance(1.6);
    EXPECT_TRUE(home->inDock());
}

TEST(HomeButton, ContainerRectTakesOnlyTheWidth) {
    TestDriver driver(Device::Idiom::Pad);
    Screen screen(driver);
    auto home = HomeButton::initWithSuperView(*screen.root);
    home->setContainerRect(Rect(0, 0, 1024, 60));
    expectDocked(*home, 2);
    home->resizeFromDock(false);
    // Origin and height must not matter: 1024 / 2 - 70 is 442 again, and y stays 20.
    home->setContainerRect(Rect(300, 400, 1024, 60));
    EXPECT_EQ(home->container()->frame(), Rect(442, 20, 140, 92));
    home->setContainerRect(Rect(0, 0, 600, 768));
    EXPECT_EQ(home->container()->frame().x(), 300 - 70);
}

TEST(HomeButton, APendingRedockEndsWithTheButton) {
    TestDriver driver(Device::Idiom::Phone);
    Screen screen(driver);
    auto home = HomeButton::initWithSuperView(*screen.root);
    driver.tap({10, 10});
    driver.advance(0.6);
    // Kept here so that the frame can still be read after the button is gone.
    auto container = home->container();
    container->removeFromSuperview();
    home->button()->removeFromSuperview();
    std::weak_ptr<HomeButton> gone = home;
    home.reset();
    // The waiting redock must not own the button, or it would live on until the time ran out.
    EXPECT_TRUE(gone.expired());
    const Rect expanded = container->frame();
    driver.advance(4);
    EXPECT_EQ(container->frame(), expanded);
}
