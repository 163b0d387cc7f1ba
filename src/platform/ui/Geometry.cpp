/*
 * Computes rectangle edges, overlaps and insets, and converts points, sizes and rectangles to and
 * from text. Parsing checks the punctuation and the numbers together, and the three fromString
 * functions turn a failed parse into a zero value.
 */
#include "platform/ui/Geometry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace platform::ui {

// With x 10 and width -4, minX is 6 and maxX is 10.
double Rect::minX() const { return std::min(origin.x, origin.x + size.width); }
double Rect::maxX() const { return std::max(origin.x, origin.x + size.width); }
double Rect::minY() const { return std::min(origin.y, origin.y + size.height); }
double Rect::maxY() const { return std::max(origin.y, origin.y + size.height); }

Rect Rect::standardized() const { return {minX(), minY(), maxX() - minX(), maxY() - minY()}; }

bool Rect::contains(const Point& p) const {
    return !isEmpty() && p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
}

bool Rect::intersects(const Rect& other) const { return !intersection(other).isEmpty(); }

Rect Rect::intersection(const Rect& other) const {
    double x0 = std::max(minX(), other.minX()), x1 = std::min(maxX(), other.maxX());
    double y0 = std::max(minY(), other.minY()), y1 = std::min(maxY(), other.maxY());
    // Rectangles that only share an edge do not intersect.
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// Standardising first makes positive distances move inward even for a negative size. Too large an
// inset gives a negative size: width 10 with dx 6 becomes -2.
Rect Rect::insetBy(double dx, double dy) const {
    Rect s = standardized();
    return {s.origin.x + dx, s.origin.y + dy, s.size.width - 2 * dx, s.size.height - 2 * dy};
}

namespace {
std::string number(double v) {
    char buf[64];
    // %g keeps six significant digits, so 1234567 is written as 1.23457e+06 and does not read back
    // exactly.
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// The numbers of a text form in order, or an empty list when the braces and commas do not match
// the expected shape ("{a, b}" or "{{a, b}, {c, d}}").
std::vector<double> numbers(const std::string& text, size_t expected) {
    std::vector<double> out;
    // Records the punctuation with an n for each number: "{1, 2}" becomes "{n,n}". Comparing it at
    // the end also proves the count, so callers can index a non-empty result directly.
    std::string shape;
    const char* p = text.c_str();
    while (*p) {
        if (*p == '{' || *p == '}' || *p == ',') {
            shape += *p++;
        } else if (*p == ' ' || *p == '\t' || *p == '\n') {
            ++p;
        } else {
            char* end = nullptr;
            double v = std::strtod(p, &end);
            // strtod did not advance, so this is no number; returning here also keeps the loop
            // from running forever.
            if (end == p) return {};
            out.push_back(v);
            shape += 'n';
            p = end;
        }
    }
    const char* want = expected == 2 ? "{n,n}" : "{{n,n},{n,n}}";
    if (shape != want) return {};
    return out;
}
}  // namespace

std::string toString(const Point& p) { return "{" + number(p.x) + ", " + number(p.y) + "}"; }
std::string toString(const Size& s) { return "{" + number(s.width) + ", " + number(s.height) + "}"; }
std::string toString(const Rect& r) { return "{" + toString(r.origin) + ", " + toString(r.size) + "}"; }

Point pointFromString(const std::string& text) {
    auto n = numbers(text, 2);
    return n.empty() ? Point{} : Point{n[0], n[1]};
}

Size sizeFromString(const std::string& text) {
    auto n = numbers(text, 2);
    return n.empty() ? Size{} : Size{n[0], n[1]};
}

Rect rectFromString(const std::string& text) {
    auto n = numbers(text, 4);
    return n.empty() ? Rect{} : Rect{n[0], n[1], n[2], n[3]};
}

}  // namespace platform::ui
