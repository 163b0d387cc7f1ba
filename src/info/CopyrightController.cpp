#include "info/CopyrightController.h"

#include "core/cards/Card.h"
#include "core/catalogue/CardSet.h"
#include "info/CopyrightCell.h"
#include "info/TableScreenFrame.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/ui/NavigationController.h"

using namespace platform::ui;

CopyrightController::CopyrightController(std::shared_ptr<CardSet> set) : set_(std::move(set)) {
    // Without a set the list stays empty and the table has no rows.
    if (!set_) return;
    for (const auto& card : set_->cards())
        if (card->copyright()) cardsWithCopyright_.push_back(card);
}

void CopyrightController::loadView() {
    ViewController::loadView();
    // Needs a shared_ptr that already owns the controller, so this could not be done in the
    // constructor.
    auto self = std::static_pointer_cast<CopyrightController>(shared_from_this());
    tableView_ = TableScreenFrame::install(*view(), 135, self, self);
    // The holder's title, and the bar's: the screen is shown with its bar.
    std::string title = platform::LocalizedStrings::get("COPYRIGHT_SETTINGS_TITLE");
    if (auto* navigation = navigationController()) navigation->setTitle(title);
    setTitle(title);
}

int CopyrightController::numberOfRowsInSection(TableView&, int) { return int(cardsWithCopyright_.size()); }

std::shared_ptr<TableViewCell> CopyrightController::cellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<CopyrightCell>(tableView.dequeueReusableCellWithIdentifier(kCellIdentifier));
    // The cast gives null both when there is no cell to reuse and when the cell is of another
    // type.
    if (!cell) {
        cell = std::make_shared<CopyrightCell>(TableViewCellStyle::Default, kCellIdentifier);
        cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    }
    // Set on new and reused cells alike; at() throws for a row outside the list.
    cell->setCard(cardsWithCopyright_.at(size_t(indexPath.row)));
    return cell;
}

void CopyrightController::didSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
}
