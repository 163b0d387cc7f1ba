#pragma once
// Whether a settings screen's paper picture shows where no row covers it: the share of pixels, in a
// strip along the left edge of the screen's root view, that differ from the picture stretched over
// that view.

#include <cstdlib>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace testsupport {

inline double paperMismatch(const platform::ui::Bitmap& frame, const platform::ui::View& root,
                            const platform::ui::Image& paper, double stripWidth) {
    using namespace platform::ui;
    const Point origin = root.convertPointToView({0, 0}, nullptr);
    const Size size = root.bounds().size;
    const double scale = frame.scale();
    Bitmap expected(int(size.width * scale), int(size.height * scale), scale);
    Canvas(expected).drawImage(paper, Rect(0, 0, size.width, size.height));
    int off = 0, total = 0;
    for (int y = 0; y < expected.height(); y += 3)
        for (int x = 0; x < int(stripWidth * scale); ++x, ++total) {
            auto a = frame.pixel(int(origin.x * scale) + x, int(origin.y * scale) + y), b = expected.pixel(x, y);
            off += std::abs(a.red - b.red) > 24 || std::abs(a.green - b.green) > 24 || std::abs(a.blue - b.blue) > 24;
        }
    return total ? double(off) / total : 1;
}

}  // namespace testsupport
