/*
 * Builds the book's camera matrix on the current GL matrix stack and scales touch locations from
 * points to book pixels. The two small vector helpers serve only the camera.
 */
#include "book/BookViewFunctions.h"

#include <cmath>

#include "core/base/Globals.h"
#include "platform/gl/GLFunctions.h"

namespace {
struct Vec3 {
    float x, y, z;
};

Vec3 cross(const Vec3& a, const Vec3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

Vec3 normalized(const Vec3& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A vector without length is returned as it is, which avoids a division by zero.
    if (length == 0) return v;
    return {v.x / length, v.y / length, v.z / length};
}
}  // namespace

void gluLookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY, float centerZ, float upX, float upY,
               float upZ) {
    const Vec3 z = normalized({eyeX - centerX, eyeY - centerY, eyeZ - centerZ});
    const Vec3 x = normalized(cross({upX, upY, upZ}, z));
    const Vec3 y = normalized(cross(z, x));
    // Column-major, as GL reads it: the rows of the rotation are x, y and z.
    const GLfloat m[16] = {x.x, y.x, z.x, 0, x.y, y.y, z.y, 0, x.z, y.z, z.z, 0, 0, 0, 0, 1};
    const auto& gl = platform::gl::Functions::current();
    // The rotation goes in before the translation, so a vertex is first moved by -eye and then
    // turned; the other order would turn it about the wrong point.
    gl.MultMatrixf(m);
    gl.Translatef(-eyeX, -eyeY, -eyeZ);
}

PointF pointToPixel(const platform::ui::Point& point) {
    return {float(point.x * displayScale), float(point.y * displayScale)};
}
