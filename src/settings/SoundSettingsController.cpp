/*
 * Shows the sound settings as a table whose layout depends on the cached flag soundOn_. A change
 * of the sound setting reaches the observer, which calls soundChanged to refresh the flag and
 * reload the table. The table's callbacks translate the shown section through logicalSection, so
 * that one set of section names serves both layouts. The record-voice row pushes a set picker,
 * whose pick comes back through setPickController.
 */
#include "settings/SoundSettingsController.h"

#include <algorithm>

#include "core/catalogue/CardSet.h"
#include "core/catalogue/CardSetsManager.h"
#include "core/settings/LanguageHandler.h"
#include "core/settings/SettingsManager.h"
#include "platform/ui/NavigationController.h"
#include "settings/SetPickController.h"
#include "settings/SettingsScreenFrame.h"

using namespace platform::ui;

namespace {

// Logical sections of the sound-on layout.
enum : int { kMusicSection, kSoundSection, kPlayTypeSection, kMagicSoundSection, kRecordVoiceSection };
constexpr int kPlayTypeValues = 3;  // rows 0 to 2; row 3 is the short-letter switch

}  // namespace

SoundSettingsController::SoundSettingsController() {
    soundOn_ = SettingsManager::manager().switchValueForKey(settingSoundOn);
    // Any setting's announcement: the sound setting is looked up by key, so that the one a reset
    // makes is followed as well.
    settingObserver_ = platform::NotificationCenter::defaultCenter().addObserver(settingChanged, nullptr, [this](const platform::Notification& n) {
        auto sound = SettingsManager::manager().settingForKey(settingSoundOn);
        // The null test keeps a notification without an object from matching a missing setting.
        // The comparison is by address, so changes of other settings are ignored.
        if (sound && n.object == static_cast<const Setting*>(sound.get())) soundChanged();
    });
}

void SoundSettingsController::soundChanged() {
    // The flag must be refreshed before the reload, because the section count and the mapping are
    // read from it. Before loadView there is no table, and only the flag changes.
    soundOn_ = SettingsManager::manager().switchValueForKey(settingSoundOn);
    if (tableView_) tableView_->reloadData();
}

void SoundSettingsController::loadView() {
    auto self = std::static_pointer_cast<SoundSettingsController>(shared_from_this());
    tableView_ = SettingsScreenFrame::loadView(*this, "MENU_TITLE_0", self, self);
}

// With sound off, shown section 2 stands for 2 + 2 = 4, the record-voice entry, while sections 0
// and 1 stay as they are. The shift of two skips the play-type and magic-sound sections, so it
// depends on the order of the enum.
int SoundSettingsController::logicalSection(int section) const {
    return !soundOn_ && section > kSoundSection ? section + 2 : section;
}

int SoundSettingsController::numberOfSectionsInTableView(TableView&) { return soundOn_ ? 5 : 3; }

int SoundSettingsController::numberOfRowsInSection(TableView&, int section) {
    if (section < 0 || section > kRecordVoiceSection) return 0;
    // The play-type section has 3 + 1 = 4 rows, the last one for the switch.
    return logicalSection(section) == kPlayTypeSection ? kPlayTypeValues + 1 : 1;
}

std::string SoundSettingsController::titleForHeaderInSection(TableView&, int section) {
    return logicalSection(section) == kPlayTypeSection ? SettingsScreenFrame::text(settingPlayType) : std::string();
}

std::shared_ptr<TableViewCell> SoundSettingsController::cellForRowAtIndexPath(TableView& tableView,
                                                                              const IndexPath& indexPath) {
    switch (logicalSection(indexPath.section)) {
        case kMusicSection: return SettingsScreenFrame::switchCell(settingMusicOn, &tableView);
        case kSoundSection: return SettingsScreenFrame::switchCell(settingSoundOn, &tableView);
        case kPlayTypeSection:
            if (indexPath.row < kPlayTypeValues) return SettingsScreenFrame::valueCell(settingPlayType, indexPath.row);
            return SettingsScreenFrame::switchCell(settingShortLetter, &tableView);
        case kMagicSoundSection: return SettingsScreenFrame::switchCell(settingMagicSounds, &tableView);
        default: return SettingsScreenFrame::disclosureCell("RECORD_VOICE");
    }
}

void SoundSettingsController::didSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) {
    switch (logicalSection(indexPath.section)) {
        case kPlayTypeSection:
            if (indexPath.row < kPlayTypeValues) SettingsScreenFrame::selectValue(settingPlayType, indexPath.row);
            // The reload moves the checkmark from the old value's row to the new one.
            tableView.reloadData();
            break;
        case kRecordVoiceSection:
            tableView.deselectRowAtIndexPath(indexPath, true);
            openRecordVoice();
            break;
        default: break;
    }
}

void SoundSettingsController::openRecordVoice() {
    auto* navigation = navigationController();
    // Without a navigation controller nothing is opened, and the menu is not told to stop its
    // music.
    if (!navigation) return;
    std::vector<std::shared_ptr<CardSet>> downloaded;
    for (const auto& set : CardSetsManager::manager().cardSets())
        if (set->state() == CardSet::kDownloaded) downloaded.push_back(set);
    auto picker = std::make_shared<SetPickController>(std::move(downloaded));
    picker->setUserInfo(SetPickController::kRecordTag);
    // The picker holds its delegate weakly, so it relies on this controller staying alive beneath
    // it on the stack.
    picker->setDelegate(std::static_pointer_cast<SoundSettingsController>(shared_from_this()));
    picker->setTitle(SettingsScreenFrame::text("RECORD_VOICE"));
    navigation->pushViewController(picker, true);
    if (auto menu = LanguageHandler::manager().delegate()) menu->ForceStop();
}

void SoundSettingsController::setPickController(SetPickController& picker, const std::shared_ptr<CardSet>& pickedSet) {
    SetPickController::pushScreenForPickedSet(picker, pickedSet);
}
