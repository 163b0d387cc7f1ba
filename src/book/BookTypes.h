#pragma once
// The book's plain records, in single precision like its GL arrays. Book coordinates are pixels
// (points times displayScale).

struct PointF {
    float x = 0, y = 0;
    bool operator==(const PointF&) const = default;
};

struct SizeF {
    float width = 0, height = 0;
    bool operator==(const SizeF&) const = default;
};

struct RectF {
    PointF origin;
    SizeF size;
    bool operator==(const RectF&) const = default;
};

// A vertex of the page grid, a sprite or a shadow.
struct Vertex3D {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vertex3D&) const = default;
};

struct TexCoord {
    float u = 0, v = 0;
    bool operator==(const TexCoord&) const = default;
};

inline Vertex3D vc(float x, float y, float z) { return {x, y, z}; }
inline TexCoord tc(float u, float v) { return {u, v}; }
inline PointF convert3dTo2d(const Vertex3D& v) { return {v.x, v.y}; }
