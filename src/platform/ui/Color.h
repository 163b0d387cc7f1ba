#pragma once
// A colour: red, green, blue and alpha components from 0 to 1 (not premultiplied).

namespace platform::ui {

struct Color {
    double red = 0, green = 0, blue = 0, alpha = 0;

    static Color rgb(double r, double g, double b, double a = 1) { return {r, g, b, a}; }
    // Components given in 0..255, as layouts often write them.
    static Color rgb255(int r, int g, int b, double a = 1) { return {r / 255.0, g / 255.0, b / 255.0, a}; }
    static Color white(double w = 1, double a = 1) { return {w, w, w, a}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color clear() { return {0, 0, 0, 0}; }

    Color withAlpha(double a) const { return {red, green, blue, a}; }
    bool isClear() const { return alpha <= 0; }
    bool operator==(const Color&) const = default;
};

}  // namespace platform::ui
