#pragma once
// The cards of a memory game laid out as a grid of equal cells, row by row in the order they were
// added, the free space spread into gaps of at most 10 points (the margins take the rest, so the
// cards are centred; a short last row is centred on its own). A short, still touch on a card is
// reported to the delegate. Main thread only.
//
// A tap: one finger alone on the screen, lifted over a card without a move event having found it
// older than 1 s or more than 30 points away on either axis; held still, it counts however long.
// A second finger cancels it. Points between the cards are not the grid's: the views beneath take
// them.

#include <memory>
#include <vector>

#include "core/touch/SingleTouchTracker.h"
#include "games/GridLayoutViewDelegate.h"
#include "platform/ui/View.h"

class GridLayoutView : public platform::ui::View {
public:
    static constexpr int kNotFound = -1;
    static constexpr double kMaxGap = 10;

    explicit GridLayoutView(const platform::ui::Rect& frame = {});

    // Appends the view to the cards and to the subviews; views are never removed one by one.
    void addNextSubview(std::shared_ptr<platform::ui::View> view);
    int indexOfView(const platform::ui::View* view) const;
    const std::vector<std::shared_ptr<platform::ui::View>>& allViews() const { return allViews_; }

    // The layout widens the margins it needs for centring and keeps them, so a second layout of the
    // same frame places the cards alike; callers set them again before each layout.
    double leftMargin() const { return leftMargin_; }
    void setLeftMargin(double value) { leftMargin_ = value; }
    double rightMargin() const { return rightMargin_; }
    void setRightMargin(double value) { rightMargin_ = value; }
    double topMargin() const { return topMargin_; }
    void setTopMargin(double value) { topMargin_ = value; }
    double bottomMargin() const { return bottomMargin_; }
    void setBottomMargin(double value) { bottomMargin_ = value; }
    const platform::ui::Size& cellSize() const { return cellSize_; }
    void setCellSize(const platform::ui::Size& size) { cellSize_ = size; }
    // At least two of each: the gaps are the free space divided by one less than the count.
    int rowsCount() const { return rowsCount_; }
    void setRowsCount(int value) { rowsCount_ = value; }
    int columnsCount() const { return columnsCount_; }
    void setColumnsCount(int value) { columnsCount_ = value; }

    // Not kept alive.
    std::shared_ptr<GridLayoutViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<GridLayoutViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void layoutSubviews() override;
    platform::ui::View* hitTest(const platform::ui::Point& point) override;

    void touchesBegan(const platform::ui::TouchSet& touches, const platform::ui::Event& event) override;
    void touchesMoved(const platform::ui::TouchSet& touches, const platform::ui::Event& event) override;
    void touchesEnded(const platform::ui::TouchSet& touches, const platform::ui::Event& event) override;
    void touchesCancelled(const platform::ui::TouchSet& touches, const platform::ui::Event& event) override;

private:
    double leftMargin_ = 0, rightMargin_ = 0, topMargin_ = 0, bottomMargin_ = 0;
    platform::ui::Size cellSize_;
    int rowsCount_ = 0, columnsCount_ = 0;
    std::vector<std::shared_ptr<platform::ui::View>> allViews_;
    std::weak_ptr<GridLayoutViewDelegate> delegate_;
    SingleTouchTracker tracker_;
};
