#include "games/GridLayoutView.h"

#include <cstdlib>

#include "platform/foundation/Log.h"
#include "platform/ui/Event.h"
#include "platform/ui/Touch.h"

using namespace platform::ui;

namespace {

// Kept in release builds: a layout that cannot place its cards is a programming error.
void require(bool condition, const char* what) {
    if (condition) return;
    platform::Log::printf("Assertion failed: %s (GridLayoutView layoutSubviews)", what);
    std::abort();
}

// The gap between `count` cells of `cell` points along `length`: what the two margins leave, at most
// kMaxGap; the margins take the surplus in equal halves (so the cells are centred) and keep it.
double spread(double length, double& before, double& after, double cell, int count) {
    double gap = (length - before - after - cell * count) / (count - 1);
    if (gap > GridLayoutView::kMaxGap) {
        const double surplus = (gap - GridLayoutView::kMaxGap) * (count - 1) / 2;
        before += surplus;
        after += surplus;
        gap = GridLayoutView::kMaxGap;
    }
    return gap;
}

}  // namespace

GridLayoutView::GridLayoutView(const Rect& frame) : View(frame) {
    allViews_.reserve(33);
    setBackgroundColor(Color::clear());
}

void GridLayoutView::addNextSubview(std::shared_ptr<View> view) {
    view->setAutoresizingMask(AutoresizingNone);
    allViews_.push_back(view);
    addSubview(std::move(view));
}

int GridLayoutView::indexOfView(const View* view) const {
    for (size_t i = 0; i < allViews_.size(); ++i)
        if (allViews_[i].get() == view) return int(i);
    return kNotFound;
}

void GridLayoutView::layoutSubviews() {
    const Rect frame = this->frame();
    if (frame.isEmpty()) return;
    require(rowsCount_ > 1, "rowsCount > 1");
    require(columnsCount_ > 1, "columnsCount > 1");
    const double width = frame.width(), height = frame.height();

    const double gapX = spread(width, leftMargin_, rightMargin_, cellSize_.width, columnsCount_);
    const double gapY = spread(height, topMargin_, bottomMargin_, cellSize_.height, rowsCount_);
    // A short last row is centred.
    const int inLastRow = int(allViews_.size() % size_t(columnsCount_));
    const double lastX =
        inLastRow != 0 ? (width - inLastRow * (cellSize_.width + gapX) + gapX) / 2 : leftMargin_;
    require(gapX > 0, "spaceX > 0");
    require(gapY > 0, "spaceY > 0");

    int row = 0, column = 0;
    for (const auto& view : allViews_) {
        const double x0 = row == rowsCount_ - 1 ? lastX : leftMargin_;
        view->setFrame(Rect(x0 + column * (gapX + cellSize_.width), topMargin_ + row * (gapY + cellSize_.height),
                            cellSize_.width, cellSize_.height));
        if (++column == columnsCount_) {
            column = 0;
            ++row;
        }
    }
}

View* GridLayoutView::hitTest(const Point& point) {
    View* hit = View::hitTest(point);
    return hit == this ? nullptr : hit;
}

void GridLayoutView::touchesBegan(const TouchSet& touches, const Event& event) {
    View::touchesBegan(touches, event);
    // Two fingers on the screen make no tap, whichever views they landed on.
    if (event.allTouches().size() == 1) tracker_.began(touches, this);
    else tracker_.drop();
}

void GridLayoutView::touchesMoved(const TouchSet& touches, const Event& event) {
    View::touchesMoved(touches, event);
    if (tracker_.isAmong(touches)) tracker_.addTapStep(this);
}

void GridLayoutView::touchesEnded(const TouchSet& touches, const Event& event) {
    View::touchesEnded(touches, event);
    if (!tracker_.isAmong(touches)) return;
    const Point location = tracker_.touch()->locationInView(this);
    tracker_.drop();
    for (size_t i = 0; i < allViews_.size(); ++i) {
        if (!allViews_[i]->frame().contains(location)) continue;
        auto keep = shared_from_this();  // the delegate may take the grid away
        auto view = allViews_[i];
        if (auto delegate = this->delegate()) delegate->tapInsideGrid(*this, view, int(i));
        return;
    }
}

void GridLayoutView::touchesCancelled(const TouchSet& touches, const Event& event) {
    View::touchesCancelled(touches, event);
    if (tracker_.isAmong(touches)) tracker_.drop();
}
