/*
 * Lists two resets in section 0 and, while any service is signed in, one sign-out row per service
 * in section 1. A reset is remembered in pendingReset_ and carried out when the alert is answered,
 * while a sign-out happens at once. The three sign-in flags are the shared state: the row list is
 * derived from them on each call, so a flag must change before the table is told to update.
 */
#include "settings/ResetSettingsController.h"

#include "core/cards/Card.h"
#include "core/cards/CardsData.h"
#include "core/settings/SettingsManager.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/SharingKit.h"
#include "platform/ui/Alert.h"
#include "platform/ui/TableViewCell.h"
#include "settings/SettingsScreenFrame.h"
#include "sharing/FacebookSharer.h"
#include "sharing/TwitterSharer.h"
#include "vkontakte/VKontakteSharer.h"

using namespace platform::ui;
using platform::LocalizedStrings;
using platform::services::SharingKit;

namespace {

enum : int { kResetSection = 0, kLogoutSection = 1 };

// Any class name other than Facebook's or Twitter's gets the VKontakte text, so a further service
// would need its own branch.
std::string logoutKey(const std::string& className) {
    if (className == FacebookSharer::kClassName) return "LOGOUT_FROM_FACEBOOK";
    if (className == TwitterSharer::kClassName) return "LOGOUT_FROM_TWITTER";
    return "LOGOUT_FROM_VKONTAKTE";
}

}  // namespace

ResetSettingsController::ResetSettingsController() {
    facebookLogedOn_ = SharingKit::isServiceAuthorized(FacebookSharer::kClassName);
    twitterLogedOn_ = SharingKit::isServiceAuthorized(TwitterSharer::kClassName);
    // VKontakte is judged by a stored mark, while the other two are asked of the sharing kit.
    vkontakteLogedOn_ = platform::UserDefaults::standard().boolForKey(VKontakteSharer::kUsedRecentlyKey);
}

// The order here decides the rows: with only Twitter and VKontakte signed in, row 0 is Twitter and
// row 1 VKontakte. Once Twitter is signed out, VKontakte becomes row 0.
std::vector<std::string> ResetSettingsController::signedInServices() const {
    std::vector<std::string> services;
    if (facebookLogedOn_) services.push_back(FacebookSharer::kClassName);
    if (twitterLogedOn_) services.push_back(TwitterSharer::kClassName);
    if (vkontakteLogedOn_) services.push_back(VKontakteSharer::kClassName);
    return services;
}

void ResetSettingsController::loadView() {
    auto self = std::static_pointer_cast<ResetSettingsController>(shared_from_this());
    tableView_ = SettingsScreenFrame::loadView(*this, {}, self, self);
}

// The sign-out section exists only while it has a row, which is why the last sign-out deletes the
// section instead of reloading it.
int ResetSettingsController::numberOfSectionsInTableView(TableView&) { return signedInServices().empty() ? 1 : 2; }

int ResetSettingsController::numberOfRowsInSection(TableView&, int section) {
    if (section == kResetSection) return 2;
    return section == kLogoutSection ? int(signedInServices().size()) : 0;
}

std::shared_ptr<TableViewCell> ResetSettingsController::cellForRowAtIndexPath(TableView& tableView,
                                                                              const IndexPath& indexPath) {
    std::string key;
    if (indexPath.section == kResetSection) {
        key = indexPath.row == 0 ? "RESET_ALL_SETTINGS" : "ERASE_ALL_RECORDED_SOUNDS";
    } else {
        const auto services = signedInServices();
        // A row outside the list leaves the key empty, and the cell is then made with empty text.
        if (indexPath.row >= 0 && indexPath.row < int(services.size())) key = logoutKey(services[indexPath.row]);
    }
    return SettingsScreenFrame::textCell(tableView, key.empty() ? std::string() : LocalizedStrings::get(key));
}

void ResetSettingsController::didSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    // Sign-out needs no confirmation and leaves pendingReset_ as it was.
    if (indexPath.section == kLogoutSection) {
        logoutServiceAtRow(indexPath.row);
        return;
    }
    if (indexPath.section != kResetSection) return;
    // Set before the alert opens, because the answer brings only a button index and not which row
    // was tapped.
    pendingReset_ = indexPath.row == 0 ? kResetSettings : kEraseRecordings;
    const std::string message = pendingReset_ == kResetSettings ? LocalizedStrings::get("ALL_SETTINGS_WILL_BE_RESET")
                                                                : SettingsScreenFrame::text("RESET_RECORDED_SOUNDS");
    // The alert keeps the screen alive until it is answered.
    auto self = std::static_pointer_cast<ResetSettingsController>(shared_from_this());
    Alert::show(LocalizedStrings::get("WARNING"), message, LocalizedStrings::get("CANCEL"),
                {LocalizedStrings::get("CONTINUE")}, [self](int index) { self->alertViewClickedButtonAtIndex(index); });
}

void ResetSettingsController::alertViewClickedButtonAtIndex(int buttonIndex) {
    if (buttonIndex == 0) return;
    if (pendingReset_ == kResetSettings) {
        SettingsManager::manager().reset();
        return;
    }
    // Without a card list from the opener, a confirmed erase does nothing.
    if (!cards_) return;
    for (const auto& card : cards_->allCards()) card->clearCustom();
}

void ResetSettingsController::logoutServiceAtRow(int row) {
    // A local copy, so the reference to the service's name stays valid while the flags change
    // below.
    const auto services = signedInServices();
    if (row < 0 || row >= int(services.size())) return;
    const std::string& service = services[row];
    // The kit hands out the application's one VKontakte sharer, whose logout also clears
    // "vkontakteUsedRecently".
    SharingKit::logout(service);
    // The flag is cleared before the table is touched, because the table's counts come from the
    // flags. With one service left, the section count falls from 2 to 1, which matches the
    // deletion below; with two left, the reload finds one row.
    if (service == FacebookSharer::kClassName) facebookLogedOn_ = false;
    else if (service == TwitterSharer::kClassName) twitterLogedOn_ = false;
    else vkontakteLogedOn_ = false;
    // The sign-out also works before the table has been loaded; there is just nothing to update.
    if (!tableView_) return;
    if (signedInServices().empty()) tableView_->deleteSections({kLogoutSection}, TableViewRowAnimation::Fade);
    else tableView_->reloadSections({kLogoutSection}, TableViewRowAnimation::Fade);
}
