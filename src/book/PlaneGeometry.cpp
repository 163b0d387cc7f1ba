/*
 * Answers the fold's geometric questions with line equations and determinants. Both line
 * intersection functions build their lines with one helper and solve the pair by Cramer's rule;
 * the segment test then checks the solution against each segment's extent. The functions keep no
 * state, so they can be called in any order.
 */
#include "book/PlaneGeometry.h"

#include <algorithm>
#include <cmath>

float sqr(float x) { return x * x; }

float det(float a, float b, float c, float d) { return a * d - b * c; }

double ddet(double a, double b, double c, double d) { return a * d - b * c; }

float distance(PointF a, PointF b) {
    const float sum = sqr(a.x - b.x) + sqr(a.y - b.y);
    return float(std::sqrt(double(sum)));
}

// The NaN check comes first because std::min and std::max may drop a NaN: with l = 1 and r = NaN
// both return 1, and x = 1 would pass.
bool belongs(float l, float r, float x) {
    if (std::isnan(l) || std::isnan(r) || std::isnan(x)) return false;
    return double(std::min(l, r)) <= double(x) + 0.001 && double(x) - 0.001 <= double(std::max(l, r));
}

// Touching ends count: [0, 2] and [2, 5] overlap. There is no tolerance here.
bool intersect_1(float a, float b, float c, float d) {
    return std::max(a, b) >= std::min(c, d) && std::max(c, d) >= std::min(a, b);
}

namespace {
// The line through p and q as a·x + b·y + c = 0.
struct Line {
    float a, b, c;
};
// The coefficients are not normalised: (a, b) is as long as the segment pq, so a·x + b·y + c is
// the distance from the line times that length.
Line lineThrough(PointF p, PointF q) {
    const float a = p.y - q.y, b = q.x - p.x;
    return {a, b, -a * p.x - b * p.y};
}
}  // namespace

bool sectionABIntersectSectionCD(PointF a, PointF b, PointF c, PointF d) {
    const Line l1 = lineThrough(a, b), l2 = lineThrough(c, d);
    const float zn = det(l1.a, l1.b, l2.a, l2.b);
    if (zn != 0) {
        const float x = -det(l1.c, l1.b, l2.c, l2.b) / zn;
        const float y = -det(l1.a, l1.c, l2.a, l2.c) / zn;
        // The lines' crossing must fall inside both segments. Both axes are tested because a
        // vertical segment has a single x, leaving y to decide, and a horizontal one the reverse.
        return belongs(a.x, b.x, x) && belongs(a.y, b.y, y) && belongs(c.x, d.x, x) && belongs(c.y, d.y, y);
    }
    // Parallel lines share points only when they coincide, which the two zero determinants
    // establish; the segments must then overlap along both axes.
    return det(l1.a, l1.c, l2.a, l2.c) == 0 && det(l1.b, l1.c, l2.b, l2.c) == 0 && intersect_1(a.x, b.x, c.x, d.x) &&
           intersect_1(a.y, b.y, c.y, d.y);
}

PointF linesIntersectionPoint(PointF a, PointF b, PointF c, PointF d, bool& parallel) {
    const Line l1 = lineThrough(a, b), l2 = lineThrough(c, d);
    // A product of two floats fits a double exactly, so nearly parallel lines lose less here than
    // in the single precision segment test.
    const double zn = ddet(l1.a, l1.b, l2.a, l2.b);
    // The determinant grows with the lengths of both segments, so this limit is not a fixed angle.
    if (std::fabs(zn) < 1e-8) {
        parallel = true;
        return {0, 0};
    }
    parallel = false;
    return {float(-ddet(l1.c, l1.b, l2.c, l2.b) / zn), float(-ddet(l1.a, l1.c, l2.a, l2.c) / zn)};
}

// The cross product of ab and ap: a (0, 0), b (2, 0), p (1, 3) gives 6, the distance 3 times the
// length 2.
float pointPosRelativeToLine(PointF p, PointF a, PointF b) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

float distanceToLine(PointF p, PointF a, PointF b) {
    return std::fabs((a.y - b.y) * p.x + (b.x - a.x) * p.y + (a.x * b.y - b.x * a.y)) /
           std::sqrt(sqr(b.x - a.x) + sqr(b.y - a.y));
}

Vertex3D rotatePoint(PointF o, float angle, Vertex3D v) {
    const float c = std::cos(angle), s = std::sin(angle);
    const float dx = v.x - o.x, dy = v.y - o.y;
    return {o.x + dx * c - dy * s, o.y + dx * s + dy * c, v.z};
}

// t places the foot of the perpendicular along ab and is not clamped, so the foot may lie beyond
// either end. With a (0, 0), b (2, 0), v (1, 3), t is 0.5, the foot (1, 0) and the result (1, -3).
Vertex3D reflectPoint(PointF a, PointF b, Vertex3D v) {
    const float ux = b.x - a.x, uy = b.y - a.y;
    const float t = ((v.x - a.x) * ux + (v.y - a.y) * uy) / (ux * ux + uy * uy);
    const float fx = a.x + t * ux, fy = a.y + t * uy;
    return {v.x + 2 * (fx - v.x), v.y + 2 * (fy - v.y), v.z};
}

PointF findPoint(PointF p0, PointF p1, PointF p2, float d, float& dist) {
    const float k = p2.y - p0.y;
    const float ex = p2.x - p0.x;
    // The general case divides by k, so a small k needs its own branch.
    if (std::fabs(double(k)) < double(0.01f)) {
        // A nearly horizontal ray; the line p0p1 is taken to stand perpendicular to it.
        dist = std::fabs(ex);
        if (dist == 0) return p0;
        return {p0.x + ex * std::fabs(d) / dist, p0.y};
    }
    const float length = distance(p0, p1);
    const float a = p0.y - p1.y, b = p1.x - p0.x, c = p0.x * p1.y - p0.y * p1.x;
    const float denominator = b * k + a * ex;
    if (denominator == 0) {
        // p2 lies on the line p0p1: no point of the ray has another distance from it.
        dist = 0;
        return p0;
    }
    // Solves a·x + b·y + c = signedD·length for y, with x replaced by its value on the line p0p2.
    auto qy = [&](float signedD) { return (signedD * length * k + a * p0.y * ex - a * p0.x * k - c * k) / denominator; };
    float y = qy(d);
    // t is the fraction of the way from p0 to p2. A negative t means the point fell behind p0, so
    // the other sign of d is used. Distance grows linearly from 0 at p0, hence p2's distance is |d
    // / t|. For p0 (0, 0), p1 (2, 0), p2 (3, 4) and d = 2, y is 2, t is 0.5, dist is 4 and the
    // result (1.5, 2).
    const float t = (y - p0.y) / k;
    if (t < 0) y = qy(-d);
    dist = std::fabs(d / t);
    return {p0.x + (y - p0.y) * ex / k, y};
}

void circlesIntersection(PointF c1, float r1, PointF c2, float r2, int& count, PointF& p1, PointF& p2) {
    const float dx = c2.x - c1.x, dy = c2.y - c1.y;
    const float a = -2 * dx, b = -2 * dy;
    // With c1 as origin, subtracting the circle equations leaves the line a·x + b·y + c = 0 that
    // carries the common points.
    const float c = dx * dx + dy * dy + r1 * r1 - r2 * r2;
    const float q = a * a + b * b;
    constexpr float kTolerance = 1e-9f;
    // The line passes farther from c1 than r1: the circles are apart, or one lies inside the
    // other.
    if (c * c > r1 * r1 * q + kTolerance) {
        count = 0;
        return;
    }
    const PointF m{c1.x - a * c / q, c1.y - b * c / q};
    const float difference = c * c - r1 * r1 * q;
    if (std::fabs(double(difference)) < double(kTolerance)) {
        count = 1;
        p1 = m;
        return;
    }
    count = 2;
    // Half the chord divided by the length of (a, b), ready to scale the direction (b, -a).
    // Centres (0, 0) and (6, 0) with both radii 5 give m = (3, 0), root = 1/3, p1 = (3, 4) and p2
    // = (3, -4).
    const float root = std::sqrt((r1 * r1 - c * c / q) / q);
    p1 = {m.x + b * root, m.y - a * root};
    p2 = {m.x - b * root, m.y + a * root};
}
