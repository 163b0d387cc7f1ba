/*
 * Runs a four-section settings table for one memory game, with the game's rules deciding which
 * keys are edited. Drawing and selecting both go through settingKeyForSection(), so a row shows
 * the same setting that a tap on it changes. SettingsScreenFrame builds the table and the cells;
 * this class chooses the sections, the taller switch row and the reset of records.
 */
#include "games/MatchSettingsController.h"

#include "games/GameScreen.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "settings/BoolSettingCell.h"
#include "settings/SettingsScreenFrame.h"

using namespace platform::ui;

namespace {

// The order is the order on screen; kSections comes last so that its value, 4, is the number of
// sections.
enum : int { kCardSourceSection, kCardKindSection, kSayNameSection, kResetRecordsSection, kSections };

}  // namespace

MatchSettingsController::MatchSettingsController() : MatchSettingsController(GameScreen::pairsRules(), "MENU_TITLE_2") {}

// Only a reference to the rules is kept, so they must outlive the screen; the games' static rules
// do.
MatchSettingsController::MatchSettingsController(const MemoryGameRules& rules, std::string titleKey)
    : rules_(rules), titleKey_(std::move(titleKey)) {}

std::string MatchSettingsController::settingKeyForSection(int section) const {
    if (section == kCardSourceSection) return rules_.gameLanguageKey;
    if (section == kCardKindSection) return rules_.cardsTypeKey;
    return {};
}

const char* MatchSettingsController::sayNameKey() const { return rules_.finalLetterKey; }

void MatchSettingsController::loadView() {
    // The screen must already be owned by a shared_ptr here, which is why this work can't move
    // into the constructor. The same object is passed for both roles, data source and delegate.
    auto self = std::static_pointer_cast<MatchSettingsController>(shared_from_this());
    tableView_ = SettingsScreenFrame::loadView(*this, titleKey_, self, self);
}

int MatchSettingsController::numberOfSectionsInTableView(TableView&) { return kSections; }

int MatchSettingsController::numberOfRowsInSection(TableView&, int section) {
    switch (section) {
        case kCardSourceSection:
        case kCardKindSection: return 2;
        case kSayNameSection:
        case kResetRecordsSection: return 1;
        default: return 0;
    }
}

std::string MatchSettingsController::titleForHeaderInSection(TableView&, int section) {
    const std::string key = settingKeyForSection(section);
    // The switch and reset sections have no list key, so their header is empty.
    return key.empty() ? std::string() : SettingsScreenFrame::text(key);
}

std::optional<double> MatchSettingsController::heightForRowAtIndexPath(TableView&, const IndexPath& indexPath) {
    return indexPath.section == kSayNameSection ? kSwitchRowHeight : SettingsScreenFrame::kRowHeight;
}

std::shared_ptr<TableViewCell> MatchSettingsController::cellForRowAtIndexPath(TableView&, const IndexPath& indexPath) {
    switch (indexPath.section) {
        case kSayNameSection: {
            // The cell is adjusted after it is built, and the cast and label checks leave a cell
            // of another kind as it came.
            auto cell = SettingsScreenFrame::switchCell(rules_.finalLetterKey);
            // The longer sentence gets two lines in the taller row.
            if (auto row = std::dynamic_pointer_cast<BoolSettingCell>(cell); row && row->label()) {
                Label& label = *row->label();
                const Rect frame = label.frame();
                // Moving up 10 and growing by 20 keeps the vertical centre: y 30 with height 28
                // becomes y 20 with height 48, both centred on 44.
                label.setFrame(Rect(frame.x(), frame.y() - 10, frame.width(), frame.height() + 20));
                label.setLineBreakMode(LineBreakMode::WordWrap);
                label.setNumberOfLines(2);
            }
            return cell;
        }
        case kResetRecordsSection: return SettingsScreenFrame::disclosureCell("RESET_RECORDS");
        // Only the two list sections reach this, and the row number picks the value.
        default: return SettingsScreenFrame::valueCell(settingKeyForSection(indexPath.section), indexPath.row);
    }
}

void MatchSettingsController::didSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) {
    if (indexPath.section == kCardSourceSection || indexPath.section == kCardKindSection) {
        SettingsScreenFrame::selectValue(settingKeyForSection(indexPath.section), indexPath.row);
    } else if (indexPath.section == kResetRecordsSection) {
        // The alert's callback holds the screen weakly, so an answer that comes after the screen
        // is gone resets nothing, and a pending alert doesn't keep it alive.
        std::weak_ptr<MatchSettingsController> weak =
            std::static_pointer_cast<MatchSettingsController>(shared_from_this());
        SettingsScreenFrame::confirm("ARE_YOU_SURE_RECS", [weak] {
            if (auto screen = weak.lock()) screen->resetRecords();
        });
    }
    // The checkmark moves at once; a tap on the switch row's body changes nothing.
    tableView.reloadData();
}

void MatchSettingsController::resetRecords() {
    auto& defaults = platform::UserDefaults::standard();
    // Zero is written under each key rather than the key being removed. Only this game's four keys
    // are touched, so the other games keep their records.
    for (const char* key : rules_.recordKeys) defaults.setInteger(key, 0);
}
