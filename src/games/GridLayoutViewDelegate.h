#pragma once
// Hears the short, still taps on the cards of a grid.

#include <memory>

namespace platform::ui {
class View;
}
class GridLayoutView;

class GridLayoutViewDelegate {
public:
    virtual ~GridLayoutViewDelegate() = default;
    // The card under the lifted finger and its index among the grid's views.
    virtual void tapInsideGrid(GridLayoutView& grid, const std::shared_ptr<platform::ui::View>& view, int index) = 0;
};
