/*
 * Lays out three link buttons and takes each tap through a question to the browser. A button calls
 * its go method, which hands a setting's name and the texts to ask. That checks the address,
 * stores it as pending and shows an alert; the answer comes back to alertViewClickedButtonAtIndex,
 * which opens or drops the address.
 */
#include "info/AboutButtonsContainer.h"

#include "core/cards/CopyrightInfo.h"
#include "core/settings/LanguageHandler.h"
#include "info/AboutButton.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Alert.h"
#include "platform/ui/UrlOpener.h"

using namespace platform::ui;

namespace {
std::string text(const char* key) { return LanguageHandler::manager().stringForKey(key); }
}  // namespace

AboutButtonsContainer::AboutButtonsContainer(const Rect& frame) : View(frame) {
    // A row 300 wide gives buttons 100 wide at x = 0, 100 and 200.
    const double w = frame.width() / 3, h = frame.height();
    goTwitter_ = std::make_shared<AboutButton>(Rect(0, 0, w, h), 0);
    goTwitter_->setText("Twitter");
    // The row owns its buttons, so the actions hold a plain pointer; a shared one would make a
    // cycle.
    goTwitter_->setTarget(this, [this] { goTwitter(); });
    goSite_ = std::make_shared<AboutButton>(Rect(w, 0, w, h), 1);
    std::string host = hostOf(platform::BuildSettings::get("ProductSiteURL"));
    // Without a usable address the button shows a general caption, and a tap on it leads to the
    // "not set up" alert.
    goSite_->setText(host.empty() ? text("WEB_SITE") : host);
    goSite_->setTarget(this, [this] { goSite(); });
    goLJ_ = std::make_shared<AboutButton>(Rect(2 * w, 0, w, h), 2);
    goLJ_->setText("LiveJournal");
    goLJ_->setTarget(this, [this] { goLJ(); });
    addSubview(goTwitter_);
    addSubview(goSite_);
    addSubview(goLJ_);
}

std::string AboutButtonsContainer::hostOf(const std::string& url) {
    if (!CopyrightInfo::isOpenableAddress(url)) return {};
    size_t start = url.find("://") + 3;
    // With no "/", "?" or "#" after the start, the count is huge and substr stops at the end of
    // the string.
    std::string authority = url.substr(start, url.find_first_of("/?#", start) - start);
    // The user part goes before the port, as it may hold a colon of its own.
    if (size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    if (size_t colon = authority.find(':'); colon != std::string::npos) authority.erase(colon);
    return authority;
}

std::string AboutButtonsContainer::linkSetting(const char* settingKey) {
    std::string address = platform::BuildSettings::get(settingKey);
    if (CopyrightInfo::isOpenableAddress(address)) return address;
    if (!address.empty()) platform::Log::line(std::string("about screen: ") + settingKey + " is no web address");
    return {};
}

void AboutButtonsContainer::showLinkNotSetUp() { Alert::show(text("WARNING"), text("LINK_NOT_SET_UP"), text("OK")); }

void AboutButtonsContainer::goTwitter() { ask("ProductTwitterURL", text("GO_TO_TWITTER"), text("CANCEL"), text("GO")); }

void AboutButtonsContainer::goSite() { ask("ProductSiteURL", text("GO_WEB"), text("CANCEL"), text("GO")); }

void AboutButtonsContainer::goLJ() {
    ask("ProductBlogURL", text("GO_TO_LJ"), platform::LocalizedStrings::get("CANCEL"),
        platform::LocalizedStrings::get("GO_TO_WEBSITE"));
}

void AboutButtonsContainer::ask(const char* settingKey, const std::string& message, const std::string& cancel,
                                const std::string& go) {
    // The setting is read again at each tap, so nothing is pending unless the address passed the
    // check.
    std::string address = linkSetting(settingKey);
    if (address.empty()) {
        showLinkNotSetUp();
        return;
    }
    // Stored before the alert is shown, because the answer reads it.
    pendingURL_ = address;
    // The alert keeps the row alive until it is answered.
    auto self = std::static_pointer_cast<AboutButtonsContainer>(shared_from_this());
    // Cancel is button 0 and the single other button is 1.
    Alert::show(text("WARNING"), message, cancel, {go}, [self](int index) { self->alertViewClickedButtonAtIndex(index); });
}

void AboutButtonsContainer::alertViewClickedButtonAtIndex(int buttonIndex) {
    if (buttonIndex != 0 && !pendingURL_.empty()) UrlOpener::openURL(pendingURL_);
    // Cleared after either answer, so a repeated answer opens nothing.
    pendingURL_.clear();
}
