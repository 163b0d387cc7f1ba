/*
 * Shows a table in which the section number is the entry: it indexes the title keys, picks the
 * accessory and selects the action for a tap. A tap pushes a screen on the navigation stack, opens
 * the share menu, or asks before leaving for the store page. The store address is read only after
 * the user has answered. The rows keep no state of their own, so a reload simply builds them
 * again.
 */
#include "settings/AboutSettingsController.h"

#include "core/base/Globals.h"
#include "core/cards/ExactNameImage.h"
#include "core/settings/LanguageHandler.h"
#include "feedback/FeedbackController.h"
#include "info/AboutButtonsContainer.h"
#include "info/AboutController.h"
#include "info/DevelopersController.h"
#include "platform/net/Reachability.h"
#include "platform/services/ShareItem.h"
#include "platform/services/SharingKit.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/UrlOpener.h"
#include "settings/SettingsScreenFrame.h"

using namespace platform::ui;
using platform::services::ShareItem;

namespace {

// Indexed by section, so the order must follow Entry: kRate is 4 and finds the fifth key. An entry
// added to the enum without a key at the same position would read a wrong title or run past the
// end.
constexpr const char* kEntryKeys[] = {"DESCRIPTION", "FEEDBACK", "DEVELOPERS", "TELL_A_FRIEND", "RATE_PELKORA"};

std::string text(const char* key) { return SettingsScreenFrame::text(key); }

}  // namespace

std::string AboutSettingsController::fiveStarsName() {
    return std::string("5stars") + (displayScale == 2 ? "@2x" : "") + ".png";
}

std::shared_ptr<ImageView> AboutSettingsController::fiveStarsView() {
    auto image = Image::named(fiveStarsName());
    auto view = std::make_shared<ImageView>(image);
    // A picture that is not found gives an empty size, so the view is 0 by 0 instead of reading
    // through a null image.
    const Size size = image ? ExactNameImage::sizeOf(*image) : Size();
    view->setFrame({0, 0, size.width, size.height});
    return view;
}

std::shared_ptr<ShareItem> AboutSettingsController::recommendation() {
    // Only "rus" selects the Russian logo; every other interface language gets the English one.
    const char* logo = LanguageHandler::manager().curLang() == "rus" ? "logo_rus.png" : "logo_eng.png";
    return ShareItem::cardText(text("LETTER_BODY"), Image::named(logo), text("LETTER_TITLE"),
                               AboutButtonsContainer::linkSetting("ProductSiteURL"));
}

void AboutSettingsController::loadView() {
    // shared_from_this needs a shared_ptr that already owns the controller, so this cannot move
    // into a constructor. The same pointer is passed twice because the controller is both the
    // table's data source and its delegate.
    auto self = std::static_pointer_cast<AboutSettingsController>(shared_from_this());
    tableView_ = SettingsScreenFrame::loadView(*this, "MENU_TITLE_5", self, self);
}

int AboutSettingsController::numberOfSectionsInTableView(TableView&) { return kEntriesCount; }

int AboutSettingsController::numberOfRowsInSection(TableView&, int) { return 1; }

std::shared_ptr<TableViewCell> AboutSettingsController::cellForRowAtIndexPath(TableView&, const IndexPath& indexPath) {
    const int section = indexPath.section;
    // Guards the key array below: section 5 equals kEntriesCount and would read past its end, so
    // it gets a blank cell.
    if (section < 0 || section >= kEntriesCount) return std::make_shared<TableViewCell>();
    auto cell = SettingsScreenFrame::disclosureCell(kEntryKeys[section]);
    cell->setSelectionStyle(TableViewCellSelectionStyle::Blue);
    if (section == kRate) {
        // The row starts as a disclosure cell like the others; the stars then take the place of
        // its arrow, as this entry opens no further screen.
        cell->setAccessoryType(TableViewCellAccessoryType::None);
        cell->setAccessoryView(fiveStarsView());
    }
    return cell;
}

void AboutSettingsController::didSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) {
    switch (indexPath.section) {
        case kDescription: push(std::make_shared<AboutController>()); break;
        case kFeedback: push(FeedbackController::init()); break;
        case kDevelopers: push(std::make_shared<DevelopersController>()); break;
        case kTellAFriend:
            // Offline only the alert shows: the row stays as it is.
            if (!tellAFriend()) return;
            break;
        case kRate: rate(); break;
        default: break;
    }
    // Reached by every case except the offline return, so also by a section that matches no entry.
    tableView.reloadData();
}

void AboutSettingsController::push(std::shared_ptr<ViewController> screen) {
    // Outside a navigation controller nothing opens and the new screen is simply released.
    if (auto* navigation = navigationController()) navigation->pushViewController(std::move(screen), true);
}

bool AboutSettingsController::tellAFriend() {
    if (platform::net::Reachability::reachabilityForInternetConnection()->currentReachabilityStatus() ==
        platform::net::Reachability::NotReachable) {
        Alert::show(text("NO_CONNECTION"), text("NO_CONNECTION_FULL"), text("OK"));
        return false;
    }
    // True means that the menu was asked for, not that the user shared anything.
    platform::services::SharingKit::showShareMenu(recommendation());
    return true;
}

void AboutSettingsController::rate() {
    // The alert keeps the screen alive until it is answered.
    auto self = std::static_pointer_cast<AboutSettingsController>(shared_from_this());
    // Only asks. With "CANCEL" as button 0, "GO" comes back as index 1 and leads on to the store
    // page.
    Alert::show(text("WARNING"), text("APPSTORE_REDIRECT"), text("CANCEL"), {text("GO")},
                [self](int index) { self->alertViewClickedButtonAtIndex(index); });
}

void AboutSettingsController::alertViewClickedButtonAtIndex(int buttonIndex) {
    if (buttonIndex == 0) return;
    const std::string store = AboutButtonsContainer::linkSetting("StorePageURL");
    if (store.empty()) AboutButtonsContainer::showLinkNotSetUp();
    else UrlOpener::openURL(store);
}
