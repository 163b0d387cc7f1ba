#pragma once
// A row of the copyright screen: a card's name, the link "Some rights reserved by <author>" (cut at
// its head when too long) and the link of the picture's source address (cut at its tail). Either
// link asks through the card's copyright record, which then opens the address. Make it with
// std::make_shared. Main thread only.

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

class Card;

namespace platform::ui {
class Button;
class Label;
}  // namespace platform::ui

class CopyrightCell : public platform::ui::TableViewCell {
public:
    explicit CopyrightCell(platform::ui::TableViewCellStyle style = platform::ui::TableViewCellStyle::Default,
                           std::string reuseIdentifier = {});

    const std::shared_ptr<Card>& card() const { return card_; }
    // Shows the card; the card shown already changes nothing.
    void setCard(std::shared_ptr<Card> card);
    // Fills the three views from the card.
    void update();
    void layoutSubviews() override;

    // The links' actions.
    void goAuthor();
    void goSource();

    platform::ui::Label& cardName() const { return *cardName_; }
    platform::ui::Button& author() const { return *author_; }
    platform::ui::Button& source() const { return *source_; }

private:
    std::shared_ptr<Card> card_;
    std::shared_ptr<platform::ui::Label> cardName_;
    std::shared_ptr<platform::ui::Button> author_, source_;
};
