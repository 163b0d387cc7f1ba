#pragma once
// Inside the UI layer only: the pictures of a table cell's standard accessories, the grey chevron of
// a disclosure indicator and the blue checkmark; white while the row is highlighted.

#include "platform/ui/TableViewCell.h"

namespace platform::ui {

class CellAccessory : public View {
public:
    explicit CellAccessory(TableViewCellAccessoryType type);
    TableViewCellAccessoryType type() const { return type_; }
    void setHighlighted(bool highlighted);
    void draw(Canvas& canvas) override;

private:
    TableViewCellAccessoryType type_;
    bool highlighted_ = false;
};

}  // namespace platform::ui
