#pragma once
// One row of a table: a content view holding the text label, an accessory at the right (a standard
// picture, or a view of one's own) and the row's background, which in a grouped table is the row's
// part of its rounded white group. A tap on the row highlights it blue (unless its selection style is
// none) and the table selects it; controls inside the row take their own touches. Subclasses lay out
// their own views in layoutSubviews(), after calling the base. Make cells with std::make_shared.

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace platform::ui {

class CellAccessory;
class CellBackground;
class Label;
enum class CellPosition;
enum class TableViewStyle;

enum class TableViewCellStyle { Default };
enum class TableViewCellAccessoryType { None, DisclosureIndicator, Checkmark };
enum class TableViewCellSelectionStyle { None, Blue };

class TableViewCell : public View {
public:
    static constexpr double kSelectionFadeDuration = 0.3;  // of an animated change of the highlight

    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default, std::string reuseIdentifier = {});
    ~TableViewCell() override;

    TableViewCellStyle style() const { return style_; }
    // The name the table pools the cell under when it leaves the screen; empty: not reused.
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }

    // Where a row's own views go; it leaves room for the accessory.
    View& contentView() { return *content_; }
    // In the content view, 10 points in from both ends; bold 17, black.
    Label& textLabel() { return *text_; }

    TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(TableViewCellAccessoryType type);
    // Shown in place of the standard accessory, keeping its size; nullptr: the standard one.
    const std::shared_ptr<View>& accessoryView() const { return accessoryView_; }
    void setAccessoryView(std::shared_ptr<View> view);

    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle style);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated = false);

    // The table calls it on every cell that leaves the screen, before it waits in the reuse pool, so a
    // waiting cell stops acting on what it showed. The table has cleared its highlight and selection.
    virtual void prepareForReuse() {}

    void layoutSubviews() override;

private:
    friend class TableView;
    void setPosition(CellPosition position);
    void updateHighlight(bool animated);

    TableViewCellStyle style_;
    std::string reuseIdentifier_;
    std::shared_ptr<CellBackground> background_, selectedBackground_;
    std::shared_ptr<View> content_;
    std::shared_ptr<Label> text_;
    TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
    std::shared_ptr<CellAccessory> accessory_;
    std::shared_ptr<View> accessoryView_;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Blue;
    bool selected_ = false, highlighted_ = false, lit_ = false;
    Color textColor_;  // the label's own colour while the highlight shows it white
};

}  // namespace platform::ui
