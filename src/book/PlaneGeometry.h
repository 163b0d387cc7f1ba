#pragma once
// Pure functions on points of the plane for the page's fold. Single precision unless a function says
// otherwise: the tolerances at the edges are tuned to it. Degenerate input (a line through two equal
// points, concentric circles) gives meaningless values; callers avoid it. Out-values a function does
// not write keep what the caller put there.

#include "book/BookTypes.h"

float sqr(float x);
float det(float a, float b, float c, float d);
double ddet(double a, double b, double c, double d);
// Squares summed in single precision, the root taken in double.
float distance(PointF a, PointF b);
// x between l and r (either order) within 0.001, compared in double precision; NO for a NaN.
bool belongs(float l, float r, float x);
// The closed intervals [a, b] and [c, d] overlap (either bound order).
bool intersect_1(float a, float b, float c, float d);
// The closed segments AB and CD share a point.
bool sectionABIntersectSectionCD(PointF a, PointF b, PointF c, PointF d);
// Where the lines AB and CD meet; (0, 0) with parallel set when they do not.
PointF linesIntersectionPoint(PointF a, PointF b, PointF c, PointF d, bool& parallel);
// Positive when p lies left of the directed line a->b (y upward), negative right, 0 on it.
float pointPosRelativeToLine(PointF p, PointF a, PointF b);
float distanceToLine(PointF p, PointF a, PointF b);
// v turned about o by angle radians (counter-clockwise with y upward); z passes through.
Vertex3D rotatePoint(PointF o, float angle, Vertex3D v);
// v mirrored across the line ab; z passes through.
Vertex3D reflectPoint(PointF a, PointF b, Vertex3D v);
// The point on the ray p0->p2 at distance |d| from the line p0p1; dist is p2's distance from that line.
// p2 on the line (no such point): p0, with dist 0.
PointF findPoint(PointF p0, PointF p1, PointF p2, float d, float& dist);
// The common points of two circles: count 0, 1 (p1) or 2 (p1 left of the direction c1->c2, p2 right).
void circlesIntersection(PointF c1, float r1, PointF c2, float r2, int& count, PointF& p1, PointF& p2);
