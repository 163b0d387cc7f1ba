/*
 * Checks a panel of buttons that slides up from behind its own bottom edge next to a toggle
 * button. Most tests start from a screen that builds the panel, places it by the toggle and lays
 * it out, then drive it with show and hide while the clock is stepped by hand. The panel's own
 * frame stays put; the state shows in the background's y, which is 0 when shown and the panel's
 * height when hidden. Frames are given in points, and the tablet's are double the phone's.
 */
#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "core/cards/ExactNameImage.h"
#include "menu/ShopSubmenu.h"
#include "platform/foundation/Log.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

using namespace menu_test;

namespace {

// The menu's three share buttons with the shipped pictures.
std::vector<std::shared_ptr<Button>> shareButtons() {
    std::vector<std::shared_ptr<Button>> buttons;
    // Three names because the three-button background is the one that has a picture; the panel
    // takes its size from it.
    for (const char* name : {"main_menu/facebook%@.png", "main_menu/vkontakte%@.png", "main_menu/twitter%@.png"}) {
        auto button = std::make_shared<Button>();
        button->setImage(ExactNameImage::named(name));
        buttons.push_back(button);
    }
    return buttons;
}

struct PopupScreen {
    // Declared first, so the device is set up before the initialisers below make the panel and
    // load pictures for it.
    MenuScreen screen;
    // Its centre is (225, 275). The panel is centred on that x and has its bottom edge at that y:
    // on the phone 225 - 90 / 2 = 180 and 275 - 180 = 95, on the tablet 225 - 180 / 2 = 135 and
    // 275 - 360 = -85.
    std::shared_ptr<Button> toggle = std::make_shared<Button>(Rect(200, 250, 50, 50));
    std::shared_ptr<ShopSubmenu> popup = std::make_shared<ShopSubmenu>(shareButtons());

    PopupScreen(Device::Idiom idiom, double scale) : screen(idiom, scale) {
        screen.root->addSubview(popup);
        screen.root->addSubview(toggle);
        popup->placeWithView(*toggle);
        // Lays the panel out at once, since the tests read frames without waiting for a drawn
        // frame.
        popup->layoutIfNeeded();
    }
    double backgroundY() const { return popup->backgroundView()->frame().y(); }
};

}  // namespace

TEST(ShopSubmenu, PlacedOnTheToggleWithItsButtonsSpreadOverTheBackground) {
    struct Case {
        const char* device;
        Device::Idiom idiom;
        double scale;
        Rect panel;
        std::vector<double> tops;
        double buttonHeight, insetTop, insetSide;
    };
    // Phone: a 90 x 180 panel; 70 x 26 button pictures; step 45 minus 30. Tablet: twice that.
    const std::vector<Case> cases = {
        {"phone", Device::Idiom::Phone, 1, Rect(180, 95, 90, 180), {15, 60, 105}, 46, 10, 10},
        {"phone at scale 2", Device::Idiom::Phone, 2, Rect(180, 95, 90, 180), {15, 60, 105}, 46, 10, 10},
        {"tablet", Device::Idiom::Pad, 1, Rect(135, -85, 180, 360), {30, 120, 210}, 92, 20, 20},
    };
    for (const auto& c : cases) {
        PopupScreen p(c.idiom, c.scale);
        EXPECT_EQ(p.popup->frame(), c.panel) << c.device;
        EXPECT_EQ(p.popup->backgroundSize(), c.panel.size) << c.device;
        // Clipping is what hides the lowered background; without it the buttons would be seen
        // below the panel.
        EXPECT_TRUE(p.popup->clipsToBounds());
        EXPECT_FALSE(p.popup->visible());
        // Hidden: just below the panel's bottom edge.
        EXPECT_EQ(p.popup->backgroundView()->frame(), Rect(0, c.panel.height(), c.panel.width(), c.panel.height()))
            << c.device;
        // Stops the test before the loop reads past a shorter list.
        ASSERT_EQ(p.popup->buttons().size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            const auto& button = p.popup->buttons()[i];
            EXPECT_EQ(button->superview(), p.popup->backgroundView().get());
            EXPECT_EQ(button->frame(), Rect(0, c.tops[i], c.panel.width(), c.buttonHeight)) << c.device << " " << i;
            EXPECT_EQ(button->imageEdgeInsets(), (EdgeInsets{c.insetTop, c.insetSide, c.insetTop, c.insetSide}))
                << c.device;
            // The picture fills the space between the insets.
            EXPECT_EQ(button->imageView().frame().size, (Size{c.panel.width() - 2 * c.insetSide,
                                                              c.buttonHeight - 2 * c.insetTop}))
                << c.device;
        }
    }
}

TEST(ShopSubmenu, ShowAndHideAreDroppedWhileMovingOrInThatStateAlready) {
    PopupScreen p(Device::Idiom::Phone, 1);
    p.popup->hide(true);  // hidden already
    EXPECT_FALSE(p.popup->isAnimating());
    EXPECT_FALSE(p.popup->backgroundView()->hasAnimations());

    // Two toggles within the slide: the second is dropped, the panel ends shown.
    p.popup->show(true);
    // The flag turns at the start of the slide, so it does not tell whether the panel has arrived;
    // isAnimating does.
    EXPECT_TRUE(p.popup->visible());
    EXPECT_TRUE(p.popup->isAnimating());
    p.screen.driver.advance(0.1);
    // The presentation frame is where the background is drawn at this moment, while its plain
    // frame need not show the slide's progress.
    const double halfway = p.popup->backgroundView()->presentationFrame().y();
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 180);
    p.popup->hide(true);
    // The dropped hide leaves the flag as it was and is not kept for later: at 0.25 s the panel
    // rests at 0, shown.
    EXPECT_TRUE(p.popup->visible());
    p.screen.driver.advance(0.15);
    EXPECT_FALSE(p.popup->isAnimating());
    EXPECT_EQ(p.backgroundY(), 0);
    EXPECT_EQ(p.popup->backgroundView()->presentationFrame().y(), 0);

    // Shown already: no new slide.
    p.popup->show(true);
    EXPECT_FALSE(p.popup->isAnimating());
    EXPECT_FALSE(p.popup->backgroundView()->hasAnimations());

    // A layout pass keeps the place of either state.
    p.popup->setNeedsLayout();
    p.popup->layoutIfNeeded();
    EXPECT_EQ(p.backgroundY(), 0);
    p.popup->hide(false);
    EXPECT_FALSE(p.popup->isAnimating());
    EXPECT_EQ(p.backgroundY(), 180);
    p.popup->setNeedsLayout();
    p.popup->layoutIfNeeded();
    EXPECT_EQ(p.backgroundY(), 180);

    // The flag's setter moves nothing.
    p.popup->setVisible(true);
    EXPECT_EQ(p.backgroundY(), 180);
    p.popup->hide(true);
    EXPECT_TRUE(p.popup->isAnimating());
    p.screen.driver.advance(0.25);
    EXPECT_FALSE(p.popup->isAnimating());
    EXPECT_EQ(p.backgroundY(), 180);
}

TEST(ShopSubmenu, BackgroundNamesByButtonCountAndDevice) {
    struct Case {
        Device::Idiom idiom;
        double scale;
        size_t buttons;
        const char* name;
    };
    // The tablet takes the "@2x" file even at scale 1, because its panel is twice as large in
    // points.
    const std::vector<Case> cases = {
        {Device::Idiom::Phone, 1, 3, "popup_button/popup_background_3.png"},
        {Device::Idiom::Phone, 2, 3, "popup_button/popup_background_3@2x.png"},
        {Device::Idiom::Pad, 1, 3, "popup_button/popup_background_3@2x.png"},
        {Device::Idiom::Pad, 1, 4, "popup_button/popup_background_4@2x.png"},
    };
    for (const auto& c : cases) {
        // Sets the device that the name is worked out for, and goes away before the next case sets
        // another.
        TestDriver driver(c.idiom, c.scale);
        EXPECT_EQ(ExactNameImage::nameFor(ShopSubmenu::backgroundNameFor(c.buttons)), c.name);
    }

    // Only three buttons have a picture: four make an empty panel and say which file is missing.
    TestDriver driver(Device::Idiom::Pad, 1);
    // Must be in place before the panel is made, as the missing picture is logged during
    // construction.
    platform::Log::Capture log;
    std::vector<std::shared_ptr<Button>> four;
    for (int i = 0; i < 4; ++i) four.push_back(std::make_shared<Button>());
    ShopSubmenu popup(four);
    EXPECT_TRUE(log.contains("popup_button/popup_background_4@2x.png"));
    EXPECT_EQ(popup.backgroundSize(), Size{});
    // The buttons are added even though the panel has no size.
    EXPECT_EQ(popup.backgroundView()->subviews().size(), 4u);
}

TEST(ShopSubmenu, OneSpinnerPerButtonInPlaceOfItsPicture) {
    PopupScreen p(Device::Idiom::Phone, 1);
    p.popup->show(false);
    // A spinner is made at the first request for its button, not together with the panel.
    EXPECT_FALSE(p.popup->indicator(1));
    p.popup->setButtonAtIndex(1, true);
    auto spinner = p.popup->indicator(1);
    ASSERT_TRUE(spinner);
    EXPECT_EQ(spinner->style(), ActivityIndicatorViewStyle::WhiteLarge);
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_FALSE(spinner->isHidden());
    EXPECT_TRUE(p.popup->buttons()[1]->isHidden());
    EXPECT_EQ(spinner->superview(), p.popup->backgroundView().get());
    // Already centred without a layout pass, so it appears in the right place at once.
    EXPECT_EQ(spinner->center(), p.popup->buttons()[1]->center());

    p.popup->setButtonAtIndex(1, true);
    p.popup->setButtonAtIndex(1, false);
    // Switching on again or off keeps the same spinner; it is stopped and hidden, not removed.
    // Otherwise each use would leave one more subview behind.
    EXPECT_EQ(p.popup->indicator(1), spinner);
    EXPECT_EQ(p.popup->backgroundView()->subviews().size(), 4u);  // three buttons, one spinner
    EXPECT_FALSE(spinner->isAnimating());
    EXPECT_TRUE(spinner->isHidden());
    EXPECT_FALSE(p.popup->buttons()[1]->isHidden());

    // A layout pass puts it on the centre of the button's picture: x 45, y 2 * 45 - 20 + 26 / 2.
    spinner->setCenter({0, 0});
    p.popup->setNeedsLayout();
    p.popup->layoutIfNeeded();
    EXPECT_EQ(spinner->center(), (Point{45, 83}));
    EXPECT_FALSE(p.popup->indicator(0));
    // Valid indexes are 0 to 2. Index 3 is ignored and adds no view.
    p.popup->setButtonAtIndex(3, true);  // no such button
    EXPECT_FALSE(p.popup->indicator(3));
    EXPECT_EQ(p.popup->backgroundView()->subviews().size(), 4u);
}
