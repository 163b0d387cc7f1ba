// The grid's cells, gaps and centring, and what counts as a tap on a card.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GamesTestSupport.h"
#include "games/GridLayoutView.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Button.h"

using namespace platform::ui;
using games_test::GameDevice;

namespace {

// Checks the grid in two ways: by laying out plain views and comparing their frames, and by
// sending touches through a test window to see which ones reach the delegate. makeGrid builds the
// grids for both halves but leaves the layout to the caller, so layoutSubviews must run before
// frames are read or cards touched. In the touch tests this recorder collects the reported taps,
// while a button under the grid counts the touches the grid lets through.
struct RecordingDelegate : GridLayoutViewDelegate {
    // The pointers serve only to compare identity; the grid owns the views.
    std::vector<std::pair<View*, int>> taps;
    void tapInsideGrid(GridLayoutView&, const std::shared_ptr<View>& view, int index) override {
        taps.push_back({view.get(), index});
    }
};

// One margin goes to all four sides. Cards are added in index order, and their number may be less
// than rows times columns, which leaves the last row short.
std::shared_ptr<GridLayoutView> makeGrid(const Rect& frame, int rows, int columns, Size cell, int cards,
                                         double margin = 10) {
    auto grid = std::make_shared<GridLayoutView>(frame);
    grid->setRowsCount(rows);
    grid->setColumnsCount(columns);
    grid->setCellSize(cell);
    grid->setLeftMargin(margin);
    grid->setRightMargin(margin);
    grid->setTopMargin(margin);
    grid->setBottomMargin(margin);
    for (int i = 0; i < cards; ++i) grid->addNextSubview(std::make_shared<View>());
    return grid;
}

std::vector<Rect> framesOf(const GridLayoutView& grid) {
    std::vector<Rect> frames;
    for (const auto& v : grid.allViews()) frames.push_back(v->frame());
    return frames;
}

// Some expected positions are sums of thirds, such as 5 + 119 + 1/3, so exact equality would fail
// on rounding.
void expectFrame(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

}  // namespace

// The gap is the width left after margins and cells, divided by columns - 1, and at most 10. In
// the first case the height works the same way: 200 - 20 - 100 leaves 80, which is cut to 10, so
// the top margin becomes (200 - 110) / 2 = 45. In the tight case 480 - 10 - 448 = 22 over three
// gaps gives 7.33, below the cap, and the margins stay at 5.
TEST(GridLayoutView, LaysTheCardsOutInCappedGapsAndCentresTheShortLastRow) {
    struct Case {
        std::string name;
        Rect frame;
        double margin;
        int rows, columns;
        Size cell;
        int cards;
        std::vector<Rect> expected;
        double left, top;
    };
    const Case cases[] = {
        // 300 wide, 4 columns of 50: a gap of 26.67 is capped at 10 and both margins grow by 25.
        {"300-point row", Rect(0, 0, 300, 200), 10, 2, 4, {50, 50}, 8,
         {Rect(35, 45, 50, 50), Rect(95, 45, 50, 50), Rect(155, 45, 50, 50), Rect(215, 45, 50, 50),
          Rect(35, 105, 50, 50), Rect(95, 105, 50, 50), Rect(155, 105, 50, 50), Rect(215, 105, 50, 50)},
         35, 45},
        // Seven cards in three columns: the third row's one card is centred.
        {"seven in three columns", Rect(0, 0, 300, 300), 10, 3, 3, {80, 80}, 7,
         {Rect(20, 20, 80, 80), Rect(110, 20, 80, 80), Rect(200, 20, 80, 80), Rect(20, 110, 80, 80),
          Rect(110, 110, 80, 80), Rect(200, 110, 80, 80), Rect(110, 200, 80, 80)},
         20, 20},
        // Gaps below the cap stay as they are.
        {"tight", Rect(0, 0, 480, 260), 5, 2, 4, {112, 120}, 8,
         {Rect(5, 5, 112, 120), Rect(5 + 119 + 1 / 3.0, 5, 112, 120), Rect(5 + 238 + 2 / 3.0, 5, 112, 120),
          Rect(363, 5, 112, 120), Rect(5, 135, 112, 120), Rect(5 + 119 + 1 / 3.0, 135, 112, 120),
          Rect(5 + 238 + 2 / 3.0, 135, 112, 120), Rect(363, 135, 112, 120)},
         5, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto grid = makeGrid(c.frame, c.rows, c.columns, c.cell, c.cards, c.margin);
        grid->layoutSubviews();
        auto frames = framesOf(*grid);
        // Fatal, because the loop below indexes the expected frames by the same number.
        ASSERT_EQ(frames.size(), c.expected.size());
        for (size_t i = 0; i < frames.size(); ++i) expectFrame(frames[i], c.expected[i]);
        EXPECT_DOUBLE_EQ(grid->leftMargin(), c.left);
        EXPECT_DOUBLE_EQ(grid->rightMargin(), c.left);
        EXPECT_DOUBLE_EQ(grid->topMargin(), c.top);
        // The widened margins are kept: a second layout finds gaps of exactly 10 and the same frames.
        grid->layoutSubviews();
        auto again = framesOf(*grid);
        for (size_t i = 0; i < again.size(); ++i) expectFrame(again[i], c.expected[i]);
        EXPECT_DOUBLE_EQ(grid->leftMargin(), c.left);
    }
}

// With no width the gap would come to 0 - 20 - 100 = -120, which the spaceX check refuses, so the
// layout has to leave an empty frame alone before it gets that far. The cards then keep their zero
// frames.
TEST(GridLayoutView, AnEmptyFrameLaysNothingOutAndIndexesFollowInsertion) {
    auto grid = makeGrid(Rect(), 2, 2, {50, 50}, 4);
    grid->layoutSubviews();
    for (const auto& f : framesOf(*grid)) EXPECT_EQ(f, Rect());
    EXPECT_EQ(grid->indexOfView(grid->allViews()[2].get()), 2);
    View stranger;
    EXPECT_EQ(grid->indexOfView(&stranger), GridLayoutView::kNotFound);
}

// The threadsafe style runs each dying statement in a freshly started process. One row or column
// is refused because the gap is shared among count - 1 places, which would be zero. In the last
// case 100 - 20 - 120 gives -40.
TEST(GridLayoutViewDeathTest, AGridOfOneRowOrColumnIsRefused) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(makeGrid(Rect(0, 0, 300, 100), 1, 4, {50, 50}, 4)->layoutSubviews(), "rowsCount > 1");
    EXPECT_DEATH(makeGrid(Rect(0, 0, 100, 300), 4, 1, {50, 50}, 4)->layoutSubviews(), "columnsCount > 1");
    // Cells that do not fit leave no gap.
    EXPECT_DEATH(makeGrid(Rect(0, 0, 100, 300), 2, 2, {60, 50}, 4)->layoutSubviews(), "spaceX > 0");
}

namespace {

// Four cards of 100 x 100 in a 300 x 230 grid at the window's origin: x 45..145 and 155..255,
// y 10..110 and 120..220; a button fills the screen beneath the grid.
class GridTaps : public ::testing::Test {
protected:
    // Declared first, so the temporary home is in place before the device and the views are made,
    // and goes away after them.
    platform::test::TempHome home;
    GameDevice device{platform::Device::Idiom::Pad};
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<GridLayoutView> grid;
    int buttonTaps = 0;

    void SetUp() override {
        auto screen = device.showPlainScreen();
        // Added before the grid and so beneath it. It gets a touch only where the grid's hit test
        // finds nothing.
        auto button = std::make_shared<Button>(screen->bounds());
        button->addTarget(this, [this](Control&) { ++buttonTaps; }, ControlEventTouchUpInside);
        screen->addSubview(button);
        grid = makeGrid(Rect(0, 0, 300, 230), 2, 2, {100, 100}, 4);
        grid->setDelegate(delegate);
        screen->addSubview(grid);
        // Laid out by hand so that the cards have their frames before the first touch arrives.
        grid->layoutSubviews();
    }
    View* card(int i) const { return grid->allViews()[size_t(i)].get(); }
};

}  // namespace

// A tap needs one finger that stays within 30 points of where it went down, makes no move after
// the first second and lifts on a card. Time alone does not spoil it: five seconds without a move
// still counts, while a move of one point after 1.01 s does not. The 31-point drift goes back to
// its start before lifting and still fails, so going too far once is remembered. The lift between
// cards drifts only 10 points, but x = 150 lies in the gap from 145 to 155.
TEST_F(GridTaps, OnlyAShortStillTouchOnACardIsATap) {
    auto& d = device.driver;
    struct Case {
        std::string name;
        std::function<void()> gesture;
        int card;  // -1: no tap
    };
    const Case cases[] = {
        {"a still finger", [&] { d.tap({200, 170}); }, 3},
        {"held for 5 s",
         [&] {
             int f = d.press({60, 20});
             d.advance(5);
             d.release(f);
         },
         0},
        {"a drift of 30 points",
         [&] {
             int f = d.press({160, 50});
             d.move(f, {175, 50});
             d.move(f, {190, 50});
             d.release(f);
         },
         1},
        {"two fingers",
         [&] {
             auto f = d.pressTogether({{60, 20}, {200, 170}});
             d.release(f[0]);
             d.release(f[1]);
         },
         -1},
        {"a second finger on another card",
         [&] {
             int f = d.press({60, 20});
             int g = d.press({200, 170});
             d.release(g);
             d.release(f);
         },
         -1},
        {"a drift of 31 points",
         [&] {
             int f = d.press({160, 50});
             d.move(f, {160, 81});
             d.move(f, {160, 50});
             d.release(f);
         },
         -1},
        {"a move after more than 1 s",
         [&] {
             int f = d.press({60, 20});
             d.advance(1.01);
             d.move(f, {61, 20});
             d.release(f);
         },
         -1},
        {"lifted between two cards",
         [&] {
             int f = d.press({140, 50});
             d.move(f, {150, 50});
             d.release(f);
         },
         -1},
        {"cancelled",
         [&] {
             int f = d.press({60, 20});
             d.cancel(f);
         },
         -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The delegate is shared by all the gestures, so each starts from an empty list.
        delegate->taps.clear();
        c.gesture();
        if (c.card < 0) {
            EXPECT_TRUE(delegate->taps.empty());
        } else {
            ASSERT_EQ(delegate->taps.size(), 1u);
            EXPECT_EQ(delegate->taps[0].first, card(c.card));
            EXPECT_EQ(delegate->taps[0].second, c.card);
        }
    }
    // Every gesture began on a card, so the button beneath got none of them, not even those the
    // grid turned down.
    EXPECT_EQ(buttonTaps, 0);
}

// The hit test gives null between the cards and in the margin, which lets the button take those
// touches: two of the three taps are the button's and one is the delegate's.
TEST_F(GridTaps, APointBetweenTheCardsReachesTheViewBeneath) {
    EXPECT_EQ(grid->hitTest({150, 50}), nullptr);
    EXPECT_EQ(grid->hitTest({60, 20}), card(0));
    device.driver.tap({150, 50});  // between two cards
    device.driver.tap({20, 20});   // in the margin
    device.driver.tap({60, 20});   // on a card
    EXPECT_EQ(buttonTaps, 2);
    EXPECT_EQ(delegate->taps.size(), 1u);
}
