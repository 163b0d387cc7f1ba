#include "info/CopyrightCell.h"

#include "core/cards/Card.h"
#include "core/cards/CopyrightInfo.h"
#include "core/settings/TextFormat.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

using namespace platform::ui;

namespace {

// The title is aligned left twice, within the label and within the button, whose content would
// otherwise be centred.
std::shared_ptr<Button> makeLink(LineBreakMode cut) {
    auto button = std::make_shared<Button>(ButtonType::Custom);
    button->setTitleColor(Color::rgb(0, 0, 1));
    button->titleLabel().setFont(Font::named("PTSans-Regular", 14));
    button->titleLabel().setLineBreakMode(cut);
    button->titleLabel().setTextAlignment(TextAlignment::Left);
    button->setContentHorizontalAlignment(ContentHorizontalAlignment::Left);
    return button;
}

}  // namespace

CopyrightCell::CopyrightCell(TableViewCellStyle style, std::string reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier)) {
    cardName_ = std::make_shared<Label>();
    cardName_->setBackgroundColor(Color::clear());
    cardName_->setFont(Font::named("PTSans-Regular", 17));
    author_ = makeLink(LineBreakMode::TruncateHead);
    author_->addTarget(this, [this](Control&) { goAuthor(); }, ControlEventTouchUpInside);
    source_ = makeLink(LineBreakMode::TruncateTail);
    source_->addTarget(this, [this](Control&) { goSource(); }, ControlEventTouchUpInside);
    contentView().addSubview(cardName_);
    contentView().addSubview(author_);
    contentView().addSubview(source_);
}

void CopyrightCell::setCard(std::shared_ptr<Card> card) {
    // Compares pointers, so a card altered in place needs a call to update() to show it.
    if (card == card_) return;
    card_ = std::move(card);
    update();
}

void CopyrightCell::update() {
    // With no card or no record the links get empty titles, so a reused row keeps no text of its
    // former card.
    auto record = card_ ? card_->copyright() : nullptr;
    cardName_->setText(card_ ? card_->cardName() : std::string());
    author_->setTitle(record ? TextFormat::format("Some rights reserved by %@", {record->authorName()}) : std::string());
    source_->setTitle(record ? record->sourceURL() : std::string());
}

void CopyrightCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const double cw = contentView().bounds().width();
    // For a width of 320 the name is 240 wide and each link 300; the lowest view ends at 125.
    cardName_->setFrame(Rect(10, 10, cw * 3 / 4, 30));
    author_->setFrame(Rect(10, 45, cw - 20, 35));
    source_->setFrame(Rect(10, 90, cw - 20, 35));
}

void CopyrightCell::goAuthor() {
    if (auto record = card_ ? card_->copyright() : nullptr) record->goAuthor();
}

void CopyrightCell::goSource() {
    if (auto record = card_ ? card_->copyright() : nullptr) record->goSource();
}
