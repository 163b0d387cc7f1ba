#pragma once
// Plain functions of the book view.

#include "book/BookTypes.h"
#include "platform/ui/Geometry.h"

// Multiplies the current GL matrix by the look-at transform: z = eye - centre and x = up x z, both
// normalised, y = z x x; the rotation whose rows are x, y and z, then a translation by -eye.
void gluLookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY, float centerZ, float upX, float upY,
               float upZ);

// A location in points as book pixels (times displayScale).
PointF pointToPixel(const platform::ui::Point& point);
