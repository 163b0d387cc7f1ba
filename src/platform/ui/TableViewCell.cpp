/*
 * Keeps a row's looks in step with its selection, highlight and accessory. Selected and
 * highlighted are separate flags that updateHighlight() folds into one lit state; when that
 * changes, it shows the selected background through its alpha, turns the label white and tells the
 * standard accessory. Changing an accessory swaps subviews and asks for layout, and
 * layoutSubviews() then places the accessory first and gives the content view and label the width
 * that is left.
 */
#include "platform/ui/TableViewCell.h"

#include <cmath>

#include "platform/ui/Label.h"
#include "platform/ui/internal/CellAccessory.h"
#include "platform/ui/internal/CellBackground.h"

namespace platform::ui {

namespace {
constexpr double kTextInset = 10;       // of the text label within the content view
constexpr double kAccessoryMargin = 10;  // from the accessory to the row's right end
constexpr double kAccessoryGap = 5;      // between the content view and the accessory
}  // namespace

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect(0, 0, 320, 44)), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
    background_ = std::make_shared<CellBackground>(false);
    selectedBackground_ = std::make_shared<CellBackground>(true);
    // Matches lit_ starting false: updateHighlight() returns early while nothing changes, so it
    // would not hide this view.
    selectedBackground_->setAlpha(0);
    content_ = std::make_shared<View>();
    text_ = std::make_shared<Label>();
    text_->setFont(Font::boldSystem(17));
    content_->addSubview(text_);
    addSubview(background_);
    addSubview(selectedBackground_);
    addSubview(content_);
    setOpaque(false);
}

TableViewCell::~TableViewCell() = default;

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type) {
    if (type == accessoryType_) return;
    accessoryType_ = type;
    if (accessory_) {
        accessory_->removeFromSuperview();
        accessory_.reset();
    }
    if (type != TableViewCellAccessoryType::None) {
        accessory_ = std::make_shared<CellAccessory>(type);
        // updateHighlight() reaches only the accessory that exists at the time, so one made while
        // the row is lit takes the state here.
        accessory_->setHighlighted(lit_);
        // Hidden, not left out, so that clearing the accessory view brings the standard one back.
        accessory_->setHidden(accessoryView_ != nullptr);
        addSubview(accessory_);
    }
    setNeedsLayout();
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> view) {
    if (view == accessoryView_) return;
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(view);
    if (accessoryView_) addSubview(accessoryView_);
    if (accessory_) accessory_->setHidden(accessoryView_ != nullptr);
    setNeedsLayout();
}

void TableViewCell::setSelectionStyle(TableViewCellSelectionStyle style) {
    selectionStyle_ = style;
    // A lit row given the style None goes dark at once; a selected one given Blue lights up.
    updateHighlight(false);
}

void TableViewCell::setSelected(bool selected, bool animated) {
    selected_ = selected;
    updateHighlight(animated);
}

void TableViewCell::setHighlighted(bool highlighted, bool animated) {
    highlighted_ = highlighted;
    updateHighlight(animated);
}

void TableViewCell::updateHighlight(bool animated) {
    const bool lit = (selected_ || highlighted_) && selectionStyle_ == TableViewCellSelectionStyle::Blue;
    // Also guards textColor_: a highlighted row that then becomes selected stays lit, and a second
    // pass would save white as the label's own colour.
    if (lit == lit_) return;
    lit_ = lit;
    auto show = [&] { selectedBackground_->setAlpha(lit ? 1 : 0); };
    if (animated) View::animate(kSelectionFadeDuration, show);
    else show();
    if (lit) {
        textColor_ = text_->textColor();
        text_->setTextColor(Color::white());
    } else {
        text_->setTextColor(textColor_);
    }
    if (accessory_) accessory_->setHighlighted(lit);
}

void TableViewCell::setPosition(CellPosition position) {
    background_->setPosition(position);
    selectedBackground_->setPosition(position);
}

void TableViewCell::layoutSubviews() {
    const Rect b = bounds();
    background_->setFrame(b);
    selectedBackground_->setFrame(b);
    double right = b.width();
    View* accessory = accessoryView_ ? accessoryView_.get() : accessory_.get();
    if (accessory && !accessory->isHidden()) {
        const Size s = accessory->frame().size;
        // In a row 320 wide an accessory 10 wide starts at 300; the content view then ends at 295
        // and the label runs from 10 to 285.
        const double x = b.width() - kAccessoryMargin - s.width;
        accessory->setFrame(Rect(x, std::round((b.height() - s.height) / 2), s.width, s.height));
        right = x - kAccessoryGap;
    }
    content_->setFrame(Rect(0, 0, std::max(0.0, right), b.height()));
    text_->setFrame(Rect(kTextInset, 0, std::max(0.0, right - 2 * kTextInset), b.height()));
}

}  // namespace platform::ui
