// The menu buttons that layout files place: their parts' geometry, plates, taps, and a layout file.
#include <gtest/gtest.h>

#include <memory>

#include "MenuButtonsTestSupport.h"
#include "core/LayoutTestSupport.h"
#include "core/layout/ManualLayoutContainer.h"
#include "menu/MLBouncingView.h"
#include "menu/MainMenuButton.h"
#include "menu/MenuLayoutClasses.h"
#include "menu/SimpleMainMenuButton.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Layer.h"

using namespace menu_test;

namespace {

std::shared_ptr<MainMenuButton> mainButton(int type, const Rect& frame, const Rect& animal) {
    return std::make_shared<MainMenuButton>(button("MainMenuButton", type, part(frame),
                                                   part(Rect(frame.x() + 60, frame.y() + 10, 100, 30)),
                                                   part(animal, "", "{0.5, 1}")));
}

}  // namespace

// The clip reaches 50 points beyond the animal on the left, the right and the top, keeps m points
// (4 tablet, 2 phone) inside the button's sides, and ends above the button's foot: n = m for the top
// and middle buttons, 10 (tablet) or 5 (phone) for the bottom one.
TEST(MainMenuButton, ClipsItsAnimalInsideTheButton) {
    struct Case {
        Device::Idiom idiom;
        int type;
        Rect button, animal;
        Rect clip, inClip;
    };
    const Case cases[] = {
        // The animal 20 points from the left edge: the clip starts at m, the animal at 20 + m in it.
        {Device::Idiom::Phone, 2, {10, 100, 300, 60}, {30, 110, 40, 40}, {2, -40, 140, 95}, {22, 50, 40, 40}},
        {Device::Idiom::Phone, 0, {10, 100, 300, 60}, {30, 110, 40, 40}, {2, -40, 140, 98}, {22, 50, 40, 40}},
        // Far enough in, the clip reaches its full 50 points left of the animal.
        {Device::Idiom::Phone, 1, {10, 100, 300, 60}, {130, 110, 40, 40}, {70, -40, 140, 98}, {50, 50, 40, 40}},
        // Near the right edge it keeps m points inside.
        {Device::Idiom::Phone, 1, {10, 100, 300, 60}, {250, 110, 40, 40}, {190, -40, 108, 98}, {50, 50, 40, 40}},
        {Device::Idiom::Pad, 2, {20, 200, 600, 120}, {40, 220, 80, 80}, {4, -30, 180, 140}, {24, 50, 80, 80}},
        {Device::Idiom::Pad, 0, {20, 200, 600, 120}, {40, 220, 80, 80}, {4, -30, 180, 146}, {24, 50, 80, 80}},
    };
    for (const auto& c : cases) {
        TestDriver driver(c.idiom);
        auto b = mainButton(c.type, c.button, c.animal);
        b->setOrientation(kOrientationLandscapeRight);
        const std::string label = "type " + std::to_string(c.type) + (c.idiom == Device::Idiom::Pad ? ", tablet" : ", phone");
        EXPECT_EQ(b->frame(), c.button) << label;
        EXPECT_EQ(b->animalClipContainer()->frame(), c.clip) << label;
        EXPECT_EQ(b->animal()->frame(), c.inClip) << label;
        EXPECT_EQ(b->background()->frame(), Rect(0, 0, c.button.width(), c.button.height())) << label;
        EXPECT_EQ(b->tapRecognizer()->frame(), b->background()->frame()) << label;
        EXPECT_EQ(b->text()->frame(), Rect(60, 10, 100, 30)) << label;
    }
}

TEST(MainMenuButton, BuildsItsPartsFromItsEntry) {
    MenuScreen screen(Device::Idiom::Phone);
    auto b = mainButton(2, {10, 100, 300, 60}, {30, 110, 40, 40});
    screen.root->addSubview(b);
    // Plate, text, clip with the animal, and the tap view on top.
    ASSERT_EQ(b->subviews().size(), 4u);
    EXPECT_EQ(b->subviews()[0], b->background());
    EXPECT_EQ(b->subviews()[1], b->text());
    EXPECT_EQ(b->subviews()[2], b->animalClipContainer());
    EXPECT_EQ(b->subviews()[3], b->tapRecognizer());
    EXPECT_EQ(b->animal()->superview(), b->animalClipContainer().get());
    EXPECT_TRUE(b->animalClipContainer()->clipsToBounds());
    EXPECT_EQ(b->animal()->layer().anchorPoint(), Point(0.5, 1));
    EXPECT_EQ(b->animal()->duration(), 1.0);
    EXPECT_EQ(b->animal()->angle(), 15);
    EXPECT_TRUE(b->animal()->isAnimating());
    EXPECT_EQ(b->animal()->layer().edgeAntialiasingMask(), 15u);
    EXPECT_FALSE(b->animal()->isUserInteractionEnabled());
    EXPECT_FALSE(b->text()->isUserInteractionEnabled());
    EXPECT_EQ(b->type(), 2);

    // The landscape frames follow the orientation.
    const Rect wide(0, 0, 400, 80), text(100, 20, 100, 30), animal(200, 10, 40, 40);
    auto turned = std::make_shared<MainMenuButton>(button("MainMenuButton", 0, part({10, 100, 300, 60}, "", "", &wide),
                                                          part({70, 110, 100, 30}, "", "", &text),
                                                          part({30, 110, 40, 40}, "", "", &animal)));
    turned->setOrientation(kOrientationLandscapeLeft);
    EXPECT_EQ(turned->frame(), wide);
    EXPECT_EQ(turned->text()->frame(), text);
    EXPECT_EQ(turned->animalClipContainer()->frame(), Rect(150, -40, 140, 118));
    turned->setOrientation(kOrientationPortrait);
    EXPECT_EQ(turned->text()->frame(), Rect(60, 10, 100, 30));
}

// The plate of the button's place, stretched in its middle: caps of half its width and height.
TEST(MainMenuButton, ShowsThePlateOfItsPlaceInTheColumn) {
    for (auto idiom : {Device::Idiom::Phone, Device::Idiom::Pad}) {
        TestDriver driver(idiom);
        const char* names[] = {"main_menu/top_button", "main_menu/middle_button", "main_menu/bottom_button"};
        for (int type = 0; type < 3; ++type) {
            auto b = mainButton(type, {0, 0, 300, 60}, {30, 10, 40, 40});
            const auto& plate = b->background()->image();
            ASSERT_TRUE(plate) << type;
            const bool tablet = idiom == Device::Idiom::Pad;
            auto named = Image::named(std::string(names[type]) + (tablet ? "@2x.png" : ".png"));
            EXPECT_EQ(plate->pngData(), named->pngData()) << type;
            EXPECT_EQ(plate->pixelWidth(), tablet ? 120 : 60);
            EXPECT_EQ(plate->leftCapWidth(), 30);
            EXPECT_EQ(plate->topCapHeight(), 20);
        }
    }
    TestDriver driver(Device::Idiom::Phone);
    platform::Log::Capture log;
    auto odd = mainButton(5, {0, 0, 300, 60}, {30, 10, 40, 40});
    EXPECT_FALSE(odd->background()->image());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("5"));
}

TEST(MainMenuButton, ATapRunsTheTargetsActionWithTheTapView) {
    MenuScreen screen(Device::Idiom::Phone);
    auto b = mainButton(1, {10, 100, 300, 60}, {30, 110, 40, 40});
    screen.root->addSubview(b);
    b->setOrientation(kOrientationLandscapeRight);
    screen.driver.tap({50, 130});  // on the animal
    auto target = std::make_shared<Target>();
    b->setTarget(target, &Target::pressed);
    screen.driver.tap({50, 130});
    screen.driver.tap({280, 150});
    EXPECT_EQ(target->sent, (std::vector<View*>{b->tapRecognizer().get(), b->tapRecognizer().get()}));
}

// The divider keeps off the rounded ends: 4 (tablet) or 2 (phone) points from the top button's top,
// 10 or 5 from the bottom button's foot.
TEST(SimpleMainMenuButton, LaysOutItsIconAndDividerAtOnce) {
    struct Case {
        Device::Idiom idiom;
        int type;
        Rect divider;
    };
    const Case cases[] = {
        {Device::Idiom::Pad, 0, {136, 4, 2, 116}}, {Device::Idiom::Pad, 1, {136, 0, 2, 120}},
        {Device::Idiom::Pad, 2, {136, 0, 2, 110}}, {Device::Idiom::Phone, 0, {68, 2, 2, 118}},
        {Device::Idiom::Phone, 1, {68, 0, 2, 120}}, {Device::Idiom::Phone, 2, {68, 0, 2, 115}},
    };
    for (const auto& c : cases) {
        TestDriver driver(c.idiom);
        auto b = std::make_shared<SimpleMainMenuButton>(button("SimpleMainMenuButton", c.type, part({20, 200, 600, 120}),
                                                               part({180, 240, 200, 40}, "main_menu/start"),
                                                               part({40, 230, 57, 57}, "main_menu/settings")));
        EXPECT_EQ(b->delimeter()->frame(), c.divider) << c.type;
        EXPECT_EQ(b->icon()->frame(), Rect(20, 30, 57, 57));
        EXPECT_EQ(b->text()->frame(), Rect(160, 40, 200, 40));
        EXPECT_EQ(b->background()->frame(), Rect(0, 0, 600, 120));
        EXPECT_EQ(b->subviews().back(), b->tapRecognizer());
        EXPECT_EQ(b->delimeter()->backgroundColor(), Color::rgb255(90, 146, 188));
    }
}

// A layout file of the bundle (tests/menu/data beside the application's bundle) places the three
// classes, which the menu registers at start-up.
TEST(MenuLayoutClasses, ALayoutFileBuildsAndShowsThem) {
    layout_test::TempBundle bundle;
    bundle.linkContentsOf(bundle.previousBundle());
    bundle.linkContentsOf(AC_TEST_DATA_DIR);
    MenuLayoutClasses::registerAll();
    MenuScreen screen(Device::Idiom::Phone);
    auto page = std::make_shared<ManualLayoutContainer>(Rect(0, 0, 480, 320), "menu_buttons.plist");
    page->setBackgroundColor(Color::rgb(0.2, 0.4, 0.8));
    screen.root->addSubview(page);
    page->setOrientation(kOrientationLandscapeRight);
    ASSERT_EQ(page->subviews().size(), 3u);
    auto* swinging = dynamic_cast<MainMenuButton*>(page->subviews()[0].get());
    auto* still = dynamic_cast<SimpleMainMenuButton*>(page->subviews()[1].get());
    auto* bouncing = dynamic_cast<MLBouncingView*>(page->subviews()[2].get());
    ASSERT_TRUE(swinging && still && bouncing);
    EXPECT_EQ(swinging->type(), 0);
    EXPECT_EQ(still->type(), 2);
    EXPECT_EQ(swinging->animal()->imageName(), "animation/balloon");
    EXPECT_EQ(swinging->animal()->layer().anchorPoint(), Point(0.5, 1));
    EXPECT_EQ(bouncing->imageName(), "animation/ball");
    EXPECT_FALSE(bouncing->isAnimating()) << "only the button starts its animal";

    screen.driver.advance(0.5);
    const Bitmap frame = screen.driver.render();
    // The light plates on the blue page, the divider, the text's green, the ball's picture.
    for (const Point& plate : {Point{400, 30}, Point{400, 180}}) {
        const auto p = frame.pixelAtPoint(plate);
        EXPECT_TRUE(p.red > 220 && p.green > 220 && p.blue > 220) << plate.y;
    }
    EXPECT_TRUE(near(frame.pixelAtPoint({20 + 68 + 1, 150}), Color::rgb255(90, 146, 188)));
    const auto text = frame.pixelAtPoint({still->frame().x() + still->text()->frame().x() + 10, still->frame().y() + still->text()->frame().midY()});
    EXPECT_GT(text.green, text.red + 40);
    EXPECT_GT(frame.pixelAtPoint(bouncing->center()).alpha, 0);
}
