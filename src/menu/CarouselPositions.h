#pragma once
// Where the carousel's tiles lie and what each shows. With S sets there are S + 3 positions, and the
// scroll view's page p is position p: positions below S show sets, the order table naming the index
// in the set list of each (the two built-in sets swap places outside a Russian interface), and
// positions S, S + 1, S + 2 the pairs, triples and quads games. Everything that maps pages to sets
// goes through here, so the tile shown at a page and the set made current there are the same.

#include <array>
#include <cstddef>
#include <optional>

#include "platform/ui/Geometry.h"

class CarouselPositions {
public:
    static constexpr int kGameCount = 3;
    static constexpr size_t kOrderSize = 5;

    // Square tiles, a gap between them; a page is one tile and one gap.
    struct Geometry {
        double tile, spacing;
        double page() const { return tile + spacing; }
        platform::ui::Rect tileFrame(size_t position) const {
            return {spacing / 2 + page() * double(position), 0, tile, tile};
        }
    };
    static Geometry geometry(bool tablet) { return tablet ? Geometry{452, 112} : Geometry{200, 50}; }

    CarouselPositions(size_t setCount, bool russian);

    // Entry n: the index of the set at position n, for the first positions.
    const std::array<size_t, kOrderSize>& order() const { return order_; }
    size_t setCount() const { return setCount_; }
    size_t count() const { return setCount_ + kGameCount; }

    // The index in the set list shown at a set position; nothing for a game position or past the end.
    std::optional<size_t> setIndexAt(long position) const;
    // The position that shows the set list's index (below setCount()).
    size_t positionOfSetIndex(size_t index) const;
    size_t gamePosition(int game) const { return setCount_ + size_t(game); }

    // The nearest whole page to a content offset, which may lie outside the positions (a bounce).
    static long pageForOffset(double x, double pageWidth);

private:
    size_t setCount_;
    std::array<size_t, kOrderSize> order_;
};
