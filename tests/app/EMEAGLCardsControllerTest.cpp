// With the default setting the main menu opens a set as the book, turned by the mouse.
#include <gtest/gtest.h>

#include "MainMenuTestSupport.h"
#include "app/vaskelAppDelegate.h"
#include "book/EMEAGLBookView.h"
#include "cards/EMEAGLCardsController.h"
#include "cards/ViewerTestSupport.h"
#include "core/cards/Card.h"
#include "core/cards/CardsData.h"
#include "core/catalogue/CardSet.h"

using EMEAGLCardsControllerTest = menu_test::MenuFixture;
using platform::ui::TestDriver;

TEST_F(EMEAGLCardsControllerTest, TheDefaultSettingOpensTheBookWhichTheMouseTurns) {
    show();
    vaskelAppDelegate::unpackBuiltInSets();  // the pictures, as the start-up has them
    menu->goCardsForSet(CardSetsManager::manager().getSetWithId("0"));
    driver->advance(1.5);  // the slide, then the splash's fade
    auto* viewer = dynamic_cast<EMEAGLCardsController*>(navigation->topViewController());
    ASSERT_NE(viewer, nullptr);
    ASSERT_NE(viewer->bookView(), nullptr);
    EXPECT_EQ(viewer->splash(), nullptr);
    EXPECT_EQ(viewer->currentCard()->set()->setId(), "0");
    // The expected card is taken before the drag and compared once the page has turned.
    const auto second = viewer->cards()->nextCard();
    viewer->currentCard()->stopSound(false);

    driver->resizeWidget(1024, 768);  // a pixel a point
    // The press lands 9 points from the right edge of the 1024 wide window. Five moves, a sixtieth
    // of a second apart, then pull the page left to x 200.
    driver->mouse(TestDriver::Mouse::Press, 1015, 400);
    for (double x : {950.0, 800.0, 600.0, 400.0, 200.0}) {
        driver->mouse(TestDriver::Mouse::Move, x, 410);
        driver->advance(1.0 / 60);
    }
    driver->mouse(TestDriver::Mouse::Release, 200, 410);
    // Letting go does not end the turn: the book still counts as dragging here, so the current
    // card is read only after another 0.8 seconds.
    EXPECT_TRUE(viewer->bookView()->draggingInProgress());
    driver->advance(0.8);
    EXPECT_EQ(viewer->currentCard(), second);
    const auto picture = second->cardImageForOrientation(viewer->interfaceOrientation());
    ASSERT_TRUE(picture);
    // The picture is expected centred: 152 + 720 + 152 = 1024 across and 114 + 540 + 114 = 768
    // down. The comparison allows a small difference rather than asking for equal pixels.
    EXPECT_LT(viewer_test::mismatch(driver->render(), platform::ui::Rect(152, 114, 720, 540), *picture), 0.03);
    second->stopSound(false);

    viewer->quit(nullptr);
    driver->advance(1);
    EXPECT_EQ(navigation->topViewController(), menu.get());
}
