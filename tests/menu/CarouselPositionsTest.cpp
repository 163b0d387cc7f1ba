// The carousel's positions: geometry, the order table by language, and the one mapping of pages to
// sets that every caller uses.
#include <gtest/gtest.h>

#include <optional>

#include "menu/CarouselPositions.h"

using platform::ui::Rect;

// On a tablet 452 + 112 gives a page of 564; the first tile starts at 56 and the one at index 4 at
// 56 + 4 * 564 = 2312.
TEST(CarouselPositions, TilesLieOnePageApartWithHalfAGapBeforeTheFirst) {
    struct Case {
        bool tablet;
        double tile, spacing, page;
    };
    for (const Case c : {Case{true, 452, 112, 564}, Case{false, 200, 50, 250}}) {
        SCOPED_TRACE(c.tablet ? "tablet" : "phone");
        const auto geometry = CarouselPositions::geometry(c.tablet);
        EXPECT_EQ(geometry.page(), c.page);
        EXPECT_EQ(geometry.tileFrame(0), Rect(c.spacing / 2, 0, c.tile, c.tile));
        EXPECT_EQ(geometry.tileFrame(4), Rect(c.spacing / 2 + 4 * c.page, 0, c.tile, c.tile));
    }
    // Two sets and three games: five pages.
    EXPECT_EQ(CarouselPositions(2, true).count(), 5u);
    // Games follow the sets, so with two sets the first game is on page 2.
    EXPECT_EQ(CarouselPositions(2, true).gamePosition(0), 2u);
}

TEST(CarouselPositions, TheBuiltInSetsSwapOutsideRussianAndEveryPageShowsWhatItMakesCurrent) {
    using Order = std::array<size_t, CarouselPositions::kOrderSize>;
    EXPECT_EQ(CarouselPositions(2, true).order(), (Order{0, 1, 2, 3, 4}));
    EXPECT_EQ(CarouselPositions(2, false).order(), (Order{1, 0, 2, 3, 4}));
    // One set alone has nothing to swap with.
    EXPECT_EQ(CarouselPositions(1, false).order(), (Order{0, 1, 2, 3, 4}));

    struct Case {
        size_t sets;
        bool russian;
        std::vector<std::optional<size_t>> shown;  // by page, from -1 to past the end
    };
    const std::optional<size_t> none;
    const Case cases[] = {
        {2, true, {none, 0, 1, none, none, none, none}},
        {2, false, {none, 1, 0, none, none, none, none}},
        {1, false, {none, 0, none, none, none, none}},
        {7, false, {none, 1, 0, 2, 3, 4, 5, 6, none, none, none, none}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sets) + (c.russian ? " rus" : " eng"));
        const CarouselPositions positions(c.sets, c.russian);
        // Entry 0 stands for page -1, so page is i - 1. With seven sets the pages run past the
        // five entries of the order table, and there set 5 is simply on page 5.
        for (size_t i = 0; i < c.shown.size(); ++i) {
            const long page = long(i) - 1;
            EXPECT_EQ(positions.setIndexAt(page), c.shown[i]) << "page " << page;
            if (c.shown[i]) {
                // The way back must agree: with two sets outside Russian, page 0 shows set 1, and
                // set 1 is at position 0.
                EXPECT_EQ(positions.positionOfSetIndex(*c.shown[i]), size_t(page));
            }
        }
    }
}

// The offset is divided by the page width and rounded: 281 / 564 is just under a half and gives 0,
// 283 / 564 just over and gives 1. Nothing is clamped, so -300 gives -1 and 5.6 pages give 6;
// setIndexAt answers such pages with none.
TEST(CarouselPositions, AnOffsetGivesTheNearestPageAlsoPastTheEnds) {
    EXPECT_EQ(CarouselPositions::pageForOffset(0, 564), 0);
    EXPECT_EQ(CarouselPositions::pageForOffset(281, 564), 0);
    EXPECT_EQ(CarouselPositions::pageForOffset(283, 564), 1);
    EXPECT_EQ(CarouselPositions::pageForOffset(-300, 564), -1);
    EXPECT_EQ(CarouselPositions::pageForOffset(250 * 5.6, 250), 6);
}
