#pragma once
// Geometry in points: the origin is the top-left corner and y grows downward.

#include <string>

namespace platform::ui {

struct Point {
    double x = 0, y = 0;
    bool operator==(const Point&) const = default;
    Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
};

struct Size {
    double width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

// A rectangle may have a negative size; the min/max accessors and the tests work on its
// standardised form, as the phone platform's do.
struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(Point o, Size s) : origin(o), size(s) {}
    Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}

    double x() const { return origin.x; }
    double y() const { return origin.y; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    double minX() const;
    double maxX() const;
    double midX() const { return origin.x + size.width / 2; }
    double minY() const;
    double maxY() const;
    double midY() const { return origin.y + size.height / 2; }
    Point center() const { return {midX(), midY()}; }

    Rect standardized() const;
    // No area: zero width or zero height.
    bool isEmpty() const { return size.width == 0 || size.height == 0; }
    // Half-open: the left and top edges belong to the rectangle, the right and bottom edges do not.
    bool contains(const Point& p) const;
    bool intersects(const Rect& other) const;
    Rect intersection(const Rect& other) const;  // empty zero rectangle when they do not meet
    Rect insetBy(double dx, double dy) const;
    Rect offsetBy(double dx, double dy) const { return {origin.x + dx, origin.y + dy, size.width, size.height}; }

    bool operator==(const Rect&) const = default;
};

// Distances inward from each edge of a rectangle (a button's picture insets).
struct EdgeInsets {
    double top = 0, left = 0, bottom = 0, right = 0;
    bool operator==(const EdgeInsets&) const = default;
    Rect inset(const Rect& r) const {
        return {r.origin.x + left, r.origin.y + top, r.size.width - left - right, r.size.height - top - bottom};
    }
};

// The phone platform's text forms: "{x, y}", "{w, h}", "{{x, y}, {w, h}}". Parsing is lenient about
// spaces; text that cannot be read gives the zero value.
std::string toString(const Point& p);
std::string toString(const Size& s);
std::string toString(const Rect& r);
Point pointFromString(const std::string& text);
Size sizeFromString(const std::string& text);
Rect rectFromString(const std::string& text);

}  // namespace platform::ui
