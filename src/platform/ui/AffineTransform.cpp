/*
 * Builds and combines 2D transforms held as six numbers, a to d for the linear part and tx, ty for
 * the shift. Points count as rows multiplied from the left, which fixes the signs and the order of
 * products throughout.
 */
#include "platform/ui/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

AffineTransform AffineTransform::rotation(double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {c, s, -s, c, 0, 0};
}

AffineTransform AffineTransform::scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }

AffineTransform AffineTransform::translation(double tx, double ty) { return {1, 0, 0, 1, tx, ty}; }

// This transform applies first, then n: a shift by 10 followed by a scale of 2 has tx 20, the
// other way round 10.
AffineTransform AffineTransform::concatenated(const AffineTransform& n) const {
    return {a * n.a + b * n.c,          a * n.b + b * n.d,          c * n.a + d * n.c,
            c * n.b + d * n.d,          tx * n.a + ty * n.c + n.tx, tx * n.b + ty * n.d + n.ty};
}

AffineTransform AffineTransform::inverted() const {
    const double det = a * d - b * c;
    // A transform that flattens the plane, such as a scale by 0, has no inverse; the identity
    // stands in and avoids the division.
    if (std::fabs(det) < 1e-12) return identity();
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

// The result is the upright box around the four mapped corners, so a 10 by 20 rectangle turned a
// quarter becomes 20 by 10.
Rect AffineTransform::apply(const Rect& r) const {
    const Rect s = r.standardized();
    const Point corners[4] = {apply(s.origin), apply(Point{s.maxX(), s.minY()}), apply(Point{s.minX(), s.maxY()}),
                              apply(Point{s.maxX(), s.maxY()})};
    double x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Point& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Lies between -pi and pi, so a rotation by 3/2 pi reads back as -pi/2.
double AffineTransform::rotationAngle() const { return std::atan2(b, a); }

}  // namespace platform::ui
