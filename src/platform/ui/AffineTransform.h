#pragma once
// A 2-D affine transform as the phone platform writes it: a point (x, y) goes to
// (a·x + c·y + tx, b·x + d·y + ty). Angles are in radians; with y growing downward a positive angle
// turns clockwise on screen.

#include "platform/ui/Geometry.h"

namespace platform::ui {

struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform rotation(double angle);
    static AffineTransform scale(double sx, double sy);
    static AffineTransform translation(double tx, double ty);

    // This transform applied first, then `next`.
    AffineTransform concatenated(const AffineTransform& next) const;
    // A rotation, scale or translation applied before this transform (the phone platform's
    // "rotate", "scale" and "translate" of a transform).
    AffineTransform rotated(double angle) const { return rotation(angle).concatenated(*this); }
    AffineTransform scaled(double sx, double sy) const { return scale(sx, sy).concatenated(*this); }
    AffineTransform translated(double x, double y) const { return translation(x, y).concatenated(*this); }
    // The identity when this transform cannot be inverted.
    AffineTransform inverted() const;

    Point apply(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The smallest upright rectangle holding the transformed rectangle.
    Rect apply(const Rect& r) const;
    bool isIdentity() const { return *this == AffineTransform{}; }
    // The turn of the x axis: atan2(b, a).
    double rotationAngle() const;

    bool operator==(const AffineTransform&) const = default;
};

}  // namespace platform::ui
