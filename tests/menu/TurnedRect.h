#pragma once
// Whether a rendered frame shows an upright rectangle of one colour turned about its centre: two
// points near the turned rectangle's corners that the upright one does not reach have its colour,
// and a point near the upright one's corner that the turned one leaves out does not.

#include <cmath>

#include "MenuTestSupport.h"

namespace menu_test {

inline bool showsTurned(const Bitmap& frame, const Point& centre, const Size& size, double angle, const Color& colour) {
    const AffineTransform turn = AffineTransform::rotation(angle);
    auto at = [&](double fx, double fy, bool turned) {
        const Point corner{fx * size.width / 2, fy * size.height / 2};
        const Point p = turned ? turn.apply(corner) : corner;
        return frame.pixelAtPoint({centre.x + p.x, centre.y + p.y});
    };
    // Towards the turned corners beyond the upright box's edges, and towards the upright corner
    // that the turn moves away.
    const double s = angle > 0 ? 1 : -1;
    return near(at(0.9, 0.9 * s, true), colour) && near(at(0.9, -0.9 * s, true), colour) &&
           !near(at(0.95, -0.95 * s, false), colour);
}

}  // namespace menu_test
