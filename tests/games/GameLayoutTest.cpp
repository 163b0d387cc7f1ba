// The games' screen laid out for the tablet and the phone: cells, bar, buttons and labels, the
// tablet's menu button under the grid's frame, and a rotation.
#include <gtest/gtest.h>

#include "GameScreenTestSupport.h"
#include "games/GameScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

using namespace platform::ui;
using games_test::GameSession;
using games_test::GameTest;
using games_test::pairs;
using platform::Device;

namespace {

// Expected values are written to two decimals, so 0.005 allows for their rounding and no more.
void expectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 0.005);
    EXPECT_NEAR(actual.y(), expected.y(), 0.005);
    EXPECT_NEAR(actual.width(), expected.width(), 0.005);
    EXPECT_NEAR(actual.height(), expected.height(), 0.005);
}

}  // namespace

// Whichever side limits the cell, its proportions hold: 224.75 / 220.81 and 81.43 / 80 are about
// 1.018 for pictures, 82.25 / 58.75 and 141.5 / 101.07 about 1.4 for letters.
TEST_F(GameTest, CellsFillTheFreeSpaceWithTheCardTypesProportions) {
    struct Case {
        Device::Idiom idiom;
        int mode, level;
        Size cell;
    };
    const Case cases[] = {
        {Device::Idiom::Pad, CardView::kPictures, 0, {224.75, 220.81}},   // height from the width
        {Device::Idiom::Phone, CardView::kLetters, 2, {82.25, 58.75}},    // width from the height
        {Device::Idiom::Pad, CardView::kLetters, 3, {141.5, 101.07}},     // width from the free space
        {Device::Idiom::Phone, CardView::kPictures, 1, {81.43, 80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.mode));
        // Must come before the session, whose constructor already makes the screen and its cards.
        games_test::selectSetting(settingCardType, c.mode);
        GameSession s(c.idiom, pairs(c.level));
        EXPECT_NEAR(s.game->grid()->cellSize().width, c.cell.width, 0.005);
        EXPECT_NEAR(s.game->grid()->cellSize().height, c.cell.height, 0.005);
        // The screen is landscape, so the longer side of the grid has to run across it.
        EXPECT_LE(s.game->grid()->rowsCount(), s.game->grid()->columnsCount());
        // The cards lie inside the grid and clear of the bar.
        for (size_t i = 0; i < s.cardCount(); ++i) {
            const Rect f = s.card(i)->frame();
            EXPECT_GE(f.minX(), 0);
            EXPECT_LE(f.maxX(), s.game->grid()->frame().width() + 1e-9);
            // Card frames are relative to the grid and the bar's to the screen. They compare
            // directly because the grid starts at the screen's top left corner. The 1e-9 covers
            // floating-point rounding.
            EXPECT_LE(f.maxY(), s.game->bottomBar()->frame().minY() + 1e-9);
        }
    }
}

// The clock and score bars sit 8 apart around the middle: on the tablet they end at 508 and start
// at 516, around 512, and on the phone 236 and 244 lie around 240. The buttons keep 11 from the
// left edge and 8 from the right, as in 918 + 98 = 1016 of 1024.
TEST_F(GameTest, TheBarCarriesTheButtonsAtItsEndsAndTheClockAndScoreAtItsMiddle) {
    struct Case {
        Device::Idiom idiom;
        // Each frame is relative to its parent: the buttons and the two small bars to the bottom
        // bar, the icons and labels to their own small bar.
        Rect grid, overlay, bar, menu, restart, timeBar, aimBar, timeIcon, aimIcon, timeLabel, scoresLabel;
        double fontSize;
    };
    // On the tablet the grid reaches 708, 40 below the bar's top at 668, while the victory overlay
    // stops at the bar. On the phone the grid ends at 260, 2 above the bar.
    const Case cases[] = {
        {Device::Idiom::Pad, Rect(0, 0, 1024, 708), Rect(0, 0, 1024, 668), Rect(0, 668, 1024, 100),
         Rect(11, 10, 98, 78), Rect(918, 10, 98, 78), Rect(338, 11, 170, 80), Rect(516, 11, 170, 80),
         Rect(8, 14, 50, 50), Rect(8, 15, 50, 50), Rect(80, 25, 60, 30), Rect(80, 25, 60, 30), 24},
        {Device::Idiom::Phone, Rect(0, 0, 480, 260), Rect(0, 0, 480, 262), Rect(0, 262, 480, 58),
         Rect(11, 9.5, 48, 39), Rect(424, 9.5, 48, 39), Rect(136, 8, 100, 44), Rect(244, 8, 100, 44),
         Rect(8, 9, 24, 24), Rect(8, 10, 24, 24), Rect(34, 2, 64, 44), Rect(34, 2, 64, 44), 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fontSize);
        GameSession s(c.idiom, pairs(0));
        auto& g = *s.game;
        expectRect(g.grid()->frame(), c.grid);
        expectRect(g.victoryOverlay()->frame(), c.overlay);
        expectRect(g.bottomBar()->frame(), c.bar);
        expectRect(g.menuButton()->frame(), c.menu);
        expectRect(g.restartButton()->frame(), c.restart);
        expectRect(g.timeBar()->frame(), c.timeBar);
        expectRect(g.aimBar()->frame(), c.aimBar);
        expectRect(g.timeIcon()->frame(), c.timeIcon);
        expectRect(g.aimIcon()->frame(), c.aimIcon);
        expectRect(g.timeLabel()->frame(), c.timeLabel);
        expectRect(g.scoresLabel()->frame(), c.scoresLabel);
        for (const auto& label : {g.timeLabel(), g.scoresLabel()}) {
            EXPECT_EQ(label->font(), Font::named("PTSans-Regular", c.fontSize));
            EXPECT_EQ(label->textColor(), Color::rgb(0, 122 / 255.0, 197 / 255.0, 1));
            EXPECT_EQ(label->textAlignment(), TextAlignment::Left);
        }
        // Frames come out right even when a picture failed to load, so the images are checked on
        // their own.
        EXPECT_TRUE(g.menuButton()->image());
        EXPECT_TRUE(g.restartButton()->image());
        EXPECT_TRUE(g.background()->image());
        for (const auto& picture : {g.timeBar(), g.aimBar(), g.timeIcon(), g.aimIcon()}) EXPECT_TRUE(picture->image());
        // The icon and label frames above mean nothing without the right parent, since both small
        // bars use nearly the same numbers.
        EXPECT_EQ(g.timeIcon()->superview(), g.timeBar().get());
        EXPECT_EQ(g.timeLabel()->superview(), g.timeBar().get());
        EXPECT_EQ(g.scoresLabel()->superview(), g.aimBar().get());
    }
}

TEST_F(GameTest, OnATabletTheTopOfTheMenuButtonUnderTheGridsFrameWorks) {
    GameSession s(Device::Idiom::Pad, pairs(0));
    // A null target converts to window coordinates, which the tap needs: the button's top is at
    // 668 + 10 = 678.
    const Rect button = s.game->menuButton()->convertRectToView(s.game->menuButton()->bounds(), nullptr);
    // Without this overlap, from 678 to 708, the tap would prove nothing about the grid letting
    // touches through.
    ASSERT_LT(button.minY(), s.game->grid()->frame().maxY());  // the grid's frame covers its top
    // At 683 the tap falls well inside the overlap. If the grid took it, the game would stay on
    // top of the navigation stack.
    s.driver().tap({button.midX(), button.minY() + 5});
    EXPECT_EQ(s.navigation->topViewController(), s.root.get());
}

TEST_F(GameTest, ARotationLaysTheScreenOutAgain) {
    GameSession s(Device::Idiom::Phone, pairs(1));
    // Both frames are copied before they are wiped, to compare with after the rotation.
    const Rect bar = s.game->bottomBar()->frame();
    const Rect card = s.card(0)->frame();
    // Emptying the frames ensures that only a new layout can bring the old values back. The bar
    // stands for the screen's own parts and the card for the grid's contents.
    s.game->bottomBar()->setFrame(Rect());
    s.card(0)->setFrame(Rect());
    EXPECT_TRUE(s.game->shouldAutorotateToInterfaceOrientation(kOrientationLandscapeLeft));
    // Only the landscape direction is accepted of the two asked about, so the screen keeps its
    // size and the new frames must equal the old ones exactly.
    EXPECT_FALSE(s.game->shouldAutorotateToInterfaceOrientation(kOrientationPortrait));
    ASSERT_TRUE(s.driver().window().rotateTo(kOrientationLandscapeLeft));
    EXPECT_EQ(s.game->bottomBar()->frame(), bar);
    EXPECT_EQ(s.card(0)->frame(), card);
}
