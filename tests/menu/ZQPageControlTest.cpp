/*
 * Checks a row of page dots: one "on" dot for the current page and an "off" dot for every other
 * page. The tests set a frame, a page count and a current page, then read the dots' frames back,
 * mostly through a helper that gathers them into one row and checks that they share a size, a
 * height and a parent. The count has to be set before the current page, because a page outside the
 * count is refused.
 */
#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "menu/ZQPageControl.h"
#include "platform/ui/ImageView.h"

using namespace menu_test;

namespace {

// Doubles as the expected value in the case table, so the order of the fields matters there.
struct Row {
    double onX;
    std::vector<double> offXs;
    double y, dot;
};

Row rowOf(const ZQPageControl& control) {
    // The "on" dot sets the y and the size that each "off" dot is then held to.
    Row row{control.onButton()->frame().x(), {}, control.onButton()->frame().y(), control.onButton()->frame().width()};
    for (const auto& dot : control.offButtons()) {
        row.offXs.push_back(dot->frame().x());
        EXPECT_EQ(dot->frame().y(), row.y);
        EXPECT_EQ(dot->frame().size, (Size{row.dot, row.dot}));
        EXPECT_EQ(dot->superview(), &control);
    }
    return row;
}

// A phone's 480 x 20 row with a page count and a current page.
struct PhoneRow {
    MenuScreen screen{Device::Idiom::Phone};
    std::shared_ptr<ZQPageControl> control = std::make_shared<ZQPageControl>(Rect(0, 0, 480, 20));

    PhoneRow(int pages, int current) {
        screen.root->addSubview(control);
        // Count first: with the calls swapped, page 7 of 8 would be refused while there are no
        // pages yet.
        control->setNumberOfPages(pages);
        control->setCurrentPage(current);
    }
};

}  // namespace

TEST(ZQPageControl, DotsCentredOnWholePoints) {
    struct Case {
        const char* name;
        Device::Idiom idiom;
        double scale;
        Rect frame;
        int pages, current;
        Row expected;
    };
    // On a phone a dot is 6 wide with gaps of 8. Eight take 8 * 6 + 7 * 8 = 104, so the row starts
    // at (480 - 104) / 2 = 188 and page 2 is at 188 + 2 * 14 = 216. With a width of 481 and two
    // pages, 461 / 2 = 230.5 is cut to 230. The tablet has dots of 12 and gaps of 16: 68 wide,
    // from 478.
    const std::vector<Case> cases = {
        {"phone, 8 pages, page 2", Device::Idiom::Phone, 1, Rect(0, 290, 480, 20), 8, 2,
         {216, {188, 202, 230, 244, 258, 272, 286}, 7, 6}},
        {"phone at scale 2: the same points", Device::Idiom::Phone, 2, Rect(0, 290, 480, 20), 8, 2,
         {216, {188, 202, 230, 244, 258, 272, 286}, 7, 6}},
        {"half points cut", Device::Idiom::Phone, 1, Rect(0, 0, 481, 21), 2, 0, {230, {244}, 7, 6}},
        {"one page", Device::Idiom::Phone, 1, Rect(0, 0, 480, 20), 1, 0, {237, {}, 7, 6}},
        {"tablet, 3 pages, page 1", Device::Idiom::Pad, 1, Rect(0, 700, 1024, 40), 3, 1, {506, {478, 534}, 14, 12}},
    };
    for (const auto& c : cases) {
        MenuScreen screen(c.idiom, c.scale);
        auto control = std::make_shared<ZQPageControl>();
        screen.root->addSubview(control);
        control->setFrame(c.frame);
        control->setNumberOfPages(c.pages);
        control->setCurrentPage(c.current);
        const Row row = rowOf(*control);
        EXPECT_EQ(row.onX, c.expected.onX) << c.name;
        EXPECT_EQ(row.offXs, c.expected.offXs) << c.name;
        EXPECT_EQ(row.y, c.expected.y) << c.name;
        EXPECT_EQ(row.dot, c.expected.dot) << c.name;
        EXPECT_FALSE(control->onButton()->isHidden()) << c.name;
        EXPECT_EQ(control->currentPage(), c.current);
        // The shipped dots, a pixel per dot point on a phone, the "@2x" ones elsewhere.
        ASSERT_TRUE(control->onButton()->image()) << c.name;
        const int pixels = c.idiom == Device::Idiom::Phone && c.scale == 1 ? 6 : 12;
        EXPECT_EQ(control->onButton()->image()->pixelWidth(), pixels) << c.name;
        // A single page has no "off" dot to look at.
        if (!control->offButtons().empty()) {
            ASSERT_TRUE(control->offButtons()[0]->image());
            EXPECT_EQ(control->offButtons()[0]->image()->pixelWidth(), pixels) << c.name;
            EXPECT_NE(control->offButtons()[0]->image(), control->onButton()->image());
        }
    }
}

TEST(ZQPageControl, NoPagesShowNothing) {
    PhoneRow row(0, 0);
    auto& control = row.control;
    EXPECT_TRUE(control->onButton()->isHidden());
    // The one subview left is the "on" dot, which is hidden rather than removed when there are no
    // pages.
    EXPECT_EQ(control->subviews().size(), 1u);
    control->setNumberOfPages(3);
    EXPECT_FALSE(control->onButton()->isHidden());
    control->setNumberOfPages(0);
    EXPECT_TRUE(control->onButton()->isHidden());
    EXPECT_TRUE(control->offButtons().empty());
    EXPECT_EQ(control->subviews().size(), 1u);
    EXPECT_EQ(control->currentPage(), 0);
}

TEST(ZQPageControl, RefusedChangesRebuildAndMoveNothing) {
    PhoneRow row(8, 2);
    auto& control = row.control;
    // A copy that shares ownership. Comparing it later compares pointers, and as the old dots stay
    // alive, rebuilt ones could not pass for them by landing at the same address.
    const auto dots = control->offButtons();
    control->setNumberOfPages(8);
    EXPECT_EQ(control->offButtons(), dots);
    // -1, 8 and 100 lie outside 0 to 7, and 2 is the current page already.
    for (int page : {-1, 8, 2, 100}) {
        control->setCurrentPage(page);
        EXPECT_EQ(control->currentPage(), 2) << page;
        EXPECT_EQ(control->onButton()->frame().x(), 216) << page;
    }
    control->setNumberOfPages(-1);
    EXPECT_EQ(control->numberOfPages(), 8);
    EXPECT_EQ(control->offButtons(), dots);

    // A new frame lays the row out again.
    control->setFrame(Rect(0, 0, 240, 10));
    // The row is still 104 wide: (240 - 104) / 2 = 68, plus 2 * 14 is 96. The height gives (10 -
    // 6) / 2 = 2.
    EXPECT_EQ(control->onButton()->frame(), Rect(96, 2, 6, 6));
}

TEST(ZQPageControl, AFallingPageCountBringsTheCurrentPageToTheLast) {
    PhoneRow eight(8, 7);
    auto& control = eight.control;
    // Keeps the old dots alive, so the test can see that they were taken out of the control.
    const auto old = control->offButtons();
    control->setNumberOfPages(5);
    EXPECT_EQ(control->currentPage(), 4);
    ASSERT_EQ(control->offButtons().size(), 4u);
    for (const auto& dot : old) EXPECT_EQ(dot->superview(), nullptr);
    // 5 dots: 5 * 6 + 4 * 8 = 62 wide, from 209.
    const Row row = rowOf(*control);
    // The current page is now the last, index 4: 209 + 4 * 14 = 265.
    EXPECT_EQ(row.onX, 265);
    EXPECT_EQ(row.offXs, (std::vector<double>{209, 223, 237, 251}));
    control->setCurrentPage(1);
    // The "on" dot has moved to 223, so the "off" dots leave that place out and fill 265 instead.
    EXPECT_EQ(rowOf(*control).offXs, (std::vector<double>{209, 237, 251, 265}));
}
