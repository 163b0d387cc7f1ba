#pragma once
// Inside the UI layer only: what a table cell shows behind its content. In a grouped table, the row's
// part of its group: white, rounded at the group's ends, outlined, with the separator to the next
// row; in a plain table a white row with its separator. The selected form is the blue highlight in
// the same shape.

#include "platform/ui/View.h"

namespace platform::ui {

enum class CellPosition { Plain, Single, Top, Middle, Bottom };

class CellBackground : public View {
public:
    static constexpr double kCornerRadius = 8;

    explicit CellBackground(bool selected);
    void setPosition(CellPosition position);
    CellPosition position() const { return position_; }
    void draw(Canvas& canvas) override;

private:
    bool selected_;
    CellPosition position_ = CellPosition::Plain;
};

}  // namespace platform::ui
