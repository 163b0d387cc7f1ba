/*
 * Pins down the text forms of points, sizes and rectangles and the edge rules of Rect. Text that
 * does not fit the expected form gives a zero value, not an error.
 */
#include <gtest/gtest.h>

#include "platform/ui/Geometry.h"

using namespace platform::ui;

TEST(Geometry, RectTextFormsReadAndWrite) {
    struct Case {
        const char* text;
        Rect expected;
    } cases[] = {
        {"{{0, 60}, {100, 40}}", Rect(0, 60, 100, 40)},
        {"{{-2.5,3},{4,5}}", Rect(-2.5, 3, 4, 5)},
        {"  {{1, 2}, {3, 4}} ", Rect(1, 2, 3, 4)},
        {"", Rect()},
        {"{{1, 2}, {3}}", Rect()},
        {"{1, 2, 3, 4}", Rect()},
        {"{{1, x}, {3, 4}}", Rect()},
    };
    for (const auto& c : cases) EXPECT_EQ(rectFromString(c.text), c.expected) << c.text;
    EXPECT_EQ(toString(Rect(1, 2.5, 30, 40)), "{{1, 2.5}, {30, 40}}");
    EXPECT_EQ(pointFromString("{0.5, 0.25}"), (Point{0.5, 0.25}));
    // Text of a rectangle is not read as a point, even though it begins with one.
    EXPECT_EQ(pointFromString("{{0, 0}, {1, 1}}"), Point{});
    EXPECT_EQ(sizeFromString("{20, 30}"), (Size{20, 30}));
}

TEST(Geometry, ContainsIsHalfOpenAndWorksOnNegativeSizes) {
    Rect r(10, 10, 20, 20);
    EXPECT_TRUE(r.contains({10, 10}));
    EXPECT_TRUE(r.contains({29.9, 29.9}));
    EXPECT_FALSE(r.contains({30, 15}));
    EXPECT_FALSE(r.contains({15, 30}));
    Rect flipped(30, 30, -20, -20);
    EXPECT_TRUE(flipped.contains({15, 15}));
    EXPECT_EQ(flipped.standardized(), r);
    EXPECT_FALSE(Rect(0, 0, 0, 10).contains({0, 0}));
    // Across, 25 to 35 meets 10 to 30 in 25 to 30; down, 0 to 15 meets 10 to 30 in 10 to 15.
    EXPECT_EQ(r.intersection(Rect(25, 0, 10, 15)), Rect(25, 10, 5, 5));
    EXPECT_TRUE(r.intersection(Rect(40, 40, 5, 5)).isEmpty());
}
