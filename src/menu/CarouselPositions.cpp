#include "menu/CarouselPositions.h"

#include <cmath>

CarouselPositions::CarouselPositions(size_t setCount, bool russian) : setCount_(setCount), order_{0, 1, 2, 3, 4} {
    // With fewer than two sets there is nothing to swap, and an index 1 would name no set.
    if (!russian && setCount >= 2) order_ = {1, 0, 2, 3, 4};
}

std::optional<size_t> CarouselPositions::setIndexAt(long position) const {
    if (position < 0 || size_t(position) >= setCount_) return std::nullopt;
    return size_t(position) < kOrderSize ? order_[size_t(position)] : size_t(position);
}

size_t CarouselPositions::positionOfSetIndex(size_t index) const {
    for (size_t n = 0; n < kOrderSize; ++n)
        if (order_[n] == index) return n;
    return index;
}

long CarouselPositions::pageForOffset(double x, double pageWidth) { return std::lround(x / pageWidth); }
