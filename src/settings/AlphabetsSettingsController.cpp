/*
 * Shows kid mode as a switch in section 0 and the list settings as two-row sections below it. The
 * number of sections, their titles and their rows all depend on kidMode_, a copy of the stored
 * switch that is refreshed when the notification arrives, just before the table reloads.
 * settingKeyForSection is the one place that maps a section to its setting, so drawing a row and
 * selecting it agree.
 */
#include "settings/AlphabetsSettingsController.h"

#include "core/settings/SettingsManager.h"
#include "settings/BoolSettingCell.h"
#include "settings/SettingsScreenFrame.h"

using namespace platform::ui;

void AlphabetsSettingsController::loadView() {
    // Read before the table is made, since the section count depends on it.
    kidMode_ = SettingsManager::manager().switchValueForKey(settingKidMode);
    // The leading :: names the notification's constant; without it the method of the same name
    // would be found.
    kidModeObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
        ::kidModeChanged, nullptr, [this](const platform::Notification&) { kidModeChanged(); });
    auto self = std::static_pointer_cast<AlphabetsSettingsController>(shared_from_this());
    tableView_ = SettingsScreenFrame::loadView(*this, "MENU_TITLE_1", self, self);
}

void AlphabetsSettingsController::kidModeChanged() {
    kidMode_ = SettingsManager::manager().switchValueForKey(settingKidMode);
    // The observer is registered before the table exists, so a change may arrive with nothing to
    // reload.
    if (tableView_) tableView_->reloadData();
}

std::string AlphabetsSettingsController::settingKeyForSection(int section) const {
    // Section 2 is the tap action normally but the flip animation in kid mode, where section 3 has
    // no key. The section count below must match: 3 sections in kid mode, otherwise 4.
    switch (section) {
        case 1: return settingRandomCardOrder;
        case 2: return kidMode_ ? settingFlipAnimation : settingTapAction;
        case 3: return kidMode_ ? std::string() : settingFlipAnimation;
        default: return {};
    }
}

int AlphabetsSettingsController::numberOfSectionsInTableView(TableView&) { return kidMode_ ? 3 : 4; }

int AlphabetsSettingsController::numberOfRowsInSection(TableView&, int section) { return section == 0 ? 1 : 2; }

std::string AlphabetsSettingsController::titleForHeaderInSection(TableView&, int section) {
    const std::string key = settingKeyForSection(section);
    // The switch's section 0 has no key and therefore no title.
    return key.empty() ? std::string() : SettingsScreenFrame::text(key);
}

std::shared_ptr<TableViewCell> AlphabetsSettingsController::cellForRowAtIndexPath(TableView&,
                                                                                  const IndexPath& indexPath) {
    if (indexPath.section == 0) return SettingsScreenFrame::switchCell(settingKidMode);
    return SettingsScreenFrame::valueCell(settingKeyForSection(indexPath.section), indexPath.row);
}

void AlphabetsSettingsController::didSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) {
    if (indexPath.section == 0) return;
    SettingsScreenFrame::selectValue(settingKeyForSection(indexPath.section), indexPath.row);
    tableView.reloadData();
}
