#include "settings/SetPickController.h"

#include <algorithm>

#include "cards/RecordController.h"
#include "core/cards/Card.h"
#include "core/cards/CardsData.h"
#include "core/catalogue/CardSet.h"
#include "core/catalogue/CardSetsManager.h"
#include "core/settings/LanguageHandler.h"
#include "info/CopyrightController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"
#include "settings/SettingsScreenFrame.h"

using namespace platform::ui;

SetPickController::SetPickController(std::vector<std::shared_ptr<CardSet>> cardSetsToDisplay)
    : cardSetsToDisplay_(std::move(cardSetsToDisplay)) {}

// Sets "0" and "1" take their titles from the string table, so id "0" looks up "SET0_NAME"; any
// other set shows its own name.
std::string SetPickController::titleForSet(const CardSet& set) {
    const std::string id = set.setId();
    if (id == "0" || id == "1") return SettingsScreenFrame::text("SET" + id + "_NAME");
    return set.name();
}

void SetPickController::pushScreenForPickedSet(SetPickController& picker, const std::shared_ptr<CardSet>& set) {
    auto* navigation = picker.navigationController();
    // A picker outside a navigation controller, or a null set, opens nothing, and so does a tag
    // other than the two below.
    if (!navigation || !set) return;
    if (picker.userInfo() == kRecordTag)
        navigation->pushViewController(RecordController::initWithCards(set->getCards()), true);
    else if (picker.userInfo() == kCopyrightTag)
        navigation->pushViewController(std::make_shared<CopyrightController>(set), true);
}

void SetPickController::loadView() {
    auto self = std::static_pointer_cast<SetPickController>(shared_from_this());
    tableView_ = SettingsScreenFrame::loadView(*this, {}, self, self);
}

// Covered by what a pick opened, the picker is still on the stack; popped, or dropped with the rest
// of the stack, it has left for good.
void SetPickController::viewDidDisappear(bool) {
    auto* navigation = navigationController();
    // left_ limits ForcePlay to one call, however often the screen disappears afterwards.
    if (left_ || !navigation) return;
    const auto& stack = navigation->viewControllers();
    // Still being on the stack means the picker is only covered and may show again, so the menu is
    // not told yet.
    if (std::any_of(stack.begin(), stack.end(), [this](const auto& screen) { return screen.get() == this; })) return;
    left_ = true;
    if (auto menu = LanguageHandler::manager().delegate()) menu->ForcePlay();
}

int SetPickController::numberOfSectionsInTableView(TableView&) { return 2; }

int SetPickController::numberOfRowsInSection(TableView&, int section) {
    // The erase row in section 1 is there even when no sets are listed.
    return section == 0 ? int(cardSetsToDisplay_.size()) : 1;
}

std::shared_ptr<TableViewCell> SetPickController::cellForRowAtIndexPath(TableView& tableView,
                                                                        const IndexPath& indexPath) {
    // at() throws std::out_of_range for a row with no set; a negative row becomes a huge size_t
    // and is caught the same way.
    auto cell = SettingsScreenFrame::textCell(tableView, indexPath.section == 0
                                                             ? titleForSet(*cardSetsToDisplay_.at(size_t(indexPath.row)))
                                                             : SettingsScreenFrame::text("ERASE_SOUNDS"));
    cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
    return cell;
}

void SetPickController::didSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == 0) {
        // Without a delegate, a pick only removes the row's highlight.
        if (auto told = delegate()) told->setPickController(*this, cardSetsToDisplay_.at(size_t(indexPath.row)));
        return;
    }
    // Held weakly, so the question does not keep the picker alive: if it is gone when the user
    // confirms, nothing is erased.
    std::weak_ptr<SetPickController> weak = std::static_pointer_cast<SetPickController>(shared_from_this());
    SettingsScreenFrame::confirm("RESET_RECORDED_SOUNDS", [weak] {
        if (auto picker = weak.lock()) picker->eraseRecordedSounds();
    });
}

void SetPickController::eraseRecordedSounds() {
    // Covers every card of every listed set, not just one picked set; sets left out of the list
    // keep their recordings.
    for (const auto& set : cardSetsToDisplay_)
        for (const auto& card : set->getCards()->allCards()) card->clearCustom();
    // The cleared marks are kept at once: the recordings' files are gone already.
    if (!cardSetsToDisplay_.empty()) CardSetsManager::manager().saveInBackground();
}
