/*
 * Checks plane geometry with figures worked out by hand: intervals, segments, lines and circles,
 * and points that are turned, mirrored or placed at a distance. Several tests run a table of cases
 * and put a label or the inputs into the failure message. Output parameters are preset to a
 * recognisable value, so that a result left unwritten can be told from a computed one.
 */
#include "book/PlaneGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

void expectPoint(PointF got, PointF want, const std::string& what, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
}
}  // namespace

// The bounds may come in either order, and a value may lie about 0.001 outside them. A NaN as
// bound or value must give false, so the answer cannot come from negating a failed comparison.
TEST(PlaneGeometry, BelongsWithinAThousandth) {
    struct Case {
        float l, r, x;
        bool want;
    } cases[] = {
        {0, 10, 10.0009f, true}, {0, 10, 10.002f, false}, {10, 0, 5, true},     {10, 0, -0.0009f, true},
        {10, 0, -0.002f, false}, {0, 10, kNaN, false},    {kNaN, 10, 5, false}, {0, kNaN, 5, false},
    };
    for (const Case& c : cases) EXPECT_EQ(belongs(c.l, c.r, c.x), c.want) << c.l << " " << c.r << " " << c.x;
}

TEST(PlaneGeometry, IntervalsOverlapInEitherOrder) {
    struct Case {
        float a, b, c, d;
        bool want;
    } cases[] = {
        {0, 10, 10, 20, true},  // touching
        {10, 0, 20, 10, true},  {0, 10, 10.001f, 20, false}, {0, 10, 3, 4, true}, {20, 30, 0, 10, false},
    };
    for (const Case& c : cases) EXPECT_EQ(intersect_1(c.a, c.b, c.c, c.d), c.want) << c.a << " " << c.c;
}

// The disjoint pair tells segments from lines: the lines cross at (5.5, 5.5), which is on AB but
// outside CD, whose x runs from 11 to 20. Collinear pairs have a zero determinant, so the overlap
// of their extents has to decide.
TEST(PlaneGeometry, SegmentsThatShareAPoint) {
    struct Case {
        const char* what;
        PointF a, b, c, d;
        bool want;
    } cases[] = {
        {"crossing", {0, 0}, {10, 10}, {0, 10}, {10, 0}, true},
        {"disjoint", {0, 0}, {10, 10}, {11, 0}, {20, -9}, false},
        {"collinear, overlapping", {0, 0}, {10, 10}, {5, 5}, {20, 20}, true},
        {"collinear, apart", {0, 0}, {10, 10}, {11, 11}, {20, 20}, false},
        {"parallel", {0, 0}, {10, 0}, {0, 1}, {10, 1}, false},
        {"touching at an end", {0, 0}, {10, 0}, {10, 0}, {10, 5}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(sectionABIntersectSectionCD(c.a, c.b, c.c, c.d), c.want) << c.what;
}

TEST(PlaneGeometry, WhereLinesMeet) {
    bool parallel = true;
    expectPoint(linesIntersectionPoint({0, 0}, {10, 10}, {10, 0}, {10, 10}, parallel), {10, 10}, "meeting");
    EXPECT_FALSE(parallel);
    // A determinant of 0.05 is small but not parallel.
    parallel = true;
    // Directions (0.5, 0.5) and (0.6, 0.7) give 0.5 * 0.7 - 0.5 * 0.6 = 0.05. Dividing by so small
    // a number magnifies rounding, hence the wider tolerance below.
    const PointF p = linesIntersectionPoint({0, 0}, {0.5f, 0.5f}, {1, 0}, {1.6f, 0.7f}, parallel);
    EXPECT_FALSE(parallel);
    expectPoint(p, {7, 7}, "steep", 1e-3f);
    parallel = false;
    // Parallel lines give the origin, which could also be a real meeting point, so a caller has to
    // read the flag.
    expectPoint(linesIntersectionPoint({0, 0}, {10, 0}, {0, 1}, {10, 1}, parallel), {0, 0}, "parallel");
    EXPECT_TRUE(parallel);
}

TEST(PlaneGeometry, SideDistanceRotationAndReflection) {
    EXPECT_FLOAT_EQ(pointPosRelativeToLine({0, 1}, {0, 0}, {1, 0}), 1);
    EXPECT_FLOAT_EQ(pointPosRelativeToLine({0, -1}, {0, 0}, {1, 0}), -1);
    EXPECT_FLOAT_EQ(pointPosRelativeToLine({5, 0}, {0, 0}, {1, 0}), 0);
    EXPECT_FLOAT_EQ(distanceToLine({3, 4}, {0, 0}, {10, 0}), 4);
    EXPECT_NEAR(distanceToLine({0, 10}, {0, 0}, {10, 10}), 7.0710678f, 1e-5f);

    const Vertex3D turned = rotatePoint({1, 1}, float(M_PI / 2), {2, 1, 7});
    EXPECT_NEAR(turned.x, 1, 1e-6f);
    EXPECT_NEAR(turned.y, 2, 1e-6f);
    EXPECT_EQ(turned.z, 7);
    const Vertex3D mirrored = reflectPoint({0, 0}, {1, 1}, {2, 0, 5});
    EXPECT_NEAR(mirrored.x, 0, 1e-6f);
    EXPECT_NEAR(mirrored.y, 2, 1e-6f);
    EXPECT_EQ(mirrored.z, 5);

    EXPECT_FLOAT_EQ(sqr(-3), 9);
    EXPECT_FLOAT_EQ(det(1, 2, 3, 4), -2);
    EXPECT_DOUBLE_EQ(ddet(1, 2, 3, 4), -2);
    EXPECT_FLOAT_EQ(distance({0, 0}, {3, 4}), 5);
}

// The wanted point lies on the ray from p0 to p2, d away from the line p0-p1, and dist receives
// p2's own distance from that line. In the nearly horizontal case the exact point would be (3,
// 0.0003); the expected y of 0 shows that the slope is dropped.
TEST(PlaneGeometry, FindPointOnARayAtADistanceFromALine) {
    struct Case {
        const char* what;
        PointF p0, p1, p2;
        float d;
        PointF want;
        float dist;
    } cases[] = {
        {"the ray crosses the line's other side first", {0, 0}, {0, 10}, {10, 10}, 3, {3, 3}, 10},
        {"nearly horizontal: measured along the ray", {0, 0}, {0, 10}, {10, 0.001f}, 3, {3, 0}, 10},
        {"nearly horizontal, leftward", {0, 0}, {0, 10}, {-10, 0.001f}, 3, {-3, 0}, 10},
        {"a slanted line", {0, 0}, {10, 10}, {0, 10}, 7.0710678f, {0, 10}, 7.0710678f},
        // P2 on the line: a flap without area.
        {"p2 on the line", {0, 0}, {10, 10}, {5, 5}, 3, {0, 0}, 0},
        {"p2 at p0", {0, 0}, {0, 10}, {0, 0}, 3, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        float dist = -1;
        const PointF q = findPoint(c.p0, c.p1, c.p2, c.d, dist);
        expectPoint(q, c.want, c.what, 1e-4f);
        EXPECT_NEAR(dist, c.dist, 1e-4f) << c.what;
    }
}

// With radii of 5 and centres 8 apart, the chord lies 4 along and its half length is the root of
// 25 - 16, so 3. At distance 10 the half length is 0 and only the first point is written.
TEST(PlaneGeometry, CirclesMeetInTwoPointsOneOrNone) {
    int count = -1;
    PointF p1{-1, -1}, p2{-1, -1};
    circlesIntersection({0, 0}, 5, {8, 0}, 5, count, p1, p2);
    EXPECT_EQ(count, 2);
    expectPoint(p1, {4, 3}, "left of the centres' direction");
    expectPoint(p2, {4, -3}, "right of it");

    p1 = p2 = {-1, -1};
    circlesIntersection({0, 0}, 5, {10, 0}, 5, count, p1, p2);
    EXPECT_EQ(count, 1);
    expectPoint(p1, {5, 0}, "touching");
    expectPoint(p2, {-1, -1}, "not written");

    p1 = {-1, -1};
    circlesIntersection({0, 0}, 5, {11, 0}, 5, count, p1, p2);
    EXPECT_EQ(count, 0);
    expectPoint(p1, {-1, -1}, "not written");

    // Around another centre, at an angle.
    circlesIntersection({100, 200}, 5, {100, 208}, 5, count, p1, p2);
    EXPECT_EQ(count, 2);
    expectPoint(p1, {97, 204}, "left of upward");
    expectPoint(p2, {103, 204}, "right of upward");
}
