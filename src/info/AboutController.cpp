/*
 * Shows a local HTML page and keeps it up to date. loadView builds the views, has updateAboutFile
 * put the page and its companions into the cache folder and start a background update, then loads
 * the local copy at once without waiting for the server. When the updater reports success, the
 * observer set up in the constructor moves to the main thread and reloads the page view. Store
 * links in the page are stopped in webViewShouldStartLoad and go through an alert to
 * alertViewClickedButtonAtIndex.
 */
#include "info/AboutController.h"

#include "core/base/Globals.h"
#include "core/cards/ImageHelpers.h"
#include "core/settings/LanguageHandler.h"
#include "core/statistics/CrashBreadcrumb.h"
#include "info/AboutButtonsContainer.h"
#include "info/ZQUpdater.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Paths.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/UrlOpener.h"

using namespace platform::ui;
using platform::FileUtil;

namespace {

std::string text(const char* key) { return LanguageHandler::manager().stringForKey(key); }

// Copies a bundle file into Caches unless a file of that name is there already.
void copyIfMissing(const std::string& source, const std::string& target) {
    // An existing target wins even when the bundle's file differs, so a changed bundle file does
    // not reach a cache that already has one of that name.
    if (source.empty() || FileUtil::exists(target)) return;
    if (auto bytes = FileUtil::readFile(source)) FileUtil::writeFileAtomically(target, *bytes);
}

}  // namespace

AboutController::AboutController() {
    setTitle(text("ABOUT"));
    // The report comes on the updater's thread; the reload waits for the main thread.
    updated_ = platform::NotificationCenter::defaultCenter().addObserver(
        kZQUpdaterSucceed, nullptr, [this](const platform::Notification&) {
            // The posted task holds a weak reference: a controller closed before the task runs is
            // not kept alive, and the reload is skipped.
            std::weak_ptr<ViewController> weak = weak_from_this();
            platform::MainThread::post([weak] {
                if (auto self = std::static_pointer_cast<AboutController>(weak.lock())) self->reloadWebView();
            });
        });
}

AboutController::~AboutController() = default;

// The order of adding is the order of stacking: background, box, page, then buttons. The
// controller must already be owned by a shared_ptr, as shared_from_this is used below.
void AboutController::loadView() {
    ViewController::loadView();
    View& root = *view();
    const double W = root.bounds().width(), H = root.bounds().height();
    const unsigned flexible = AutoresizingFlexibleWidth | AutoresizingFlexibleHeight;

    auto background = std::make_shared<ImageView>(root.bounds());
    background->setImage(ImageHelpers::imageWithResourceName("tableBg"));
    background->setAutoresizingMask(flexible);
    root.addSubview(background);

    // On a 320 by 480 view the box spans y = 10 to 410, the page lies 10 points inside it, from y
    // = 20 to 400, and the button row takes y = 415 to 465.
    auto box = std::make_shared<View>(Rect(5, 10, W - 10, H - 80));
    box->setBackgroundColor(Color::white());
    box->layer().setCornerRadius(10);
    box->layer().setBorderWidth(1);
    box->layer().setBorderColor(Color::rgb255(171, 171, 171));
    box->setOpaque(true);
    box->setAutoresizingMask(flexible);
    root.addSubview(box);

    web_ = std::make_shared<WebView>(Rect(15, 20, W - 30, H - 100));
    web_->setScalesPageToFit(true);
    // Clear and not opaque, so the white box shows behind the page.
    web_->setBackgroundColor(Color::clear());
    web_->setOpaque(false);
    // The page can come from the server and lies in Caches beside other files: no scripts.
    web_->setJavaScriptEnabled(false);
    web_->setAutoresizingMask(flexible);
    web_->setDelegate(std::static_pointer_cast<AboutController>(shared_from_this()));
    root.addSubview(web_);

    buttons_ = std::make_shared<AboutButtonsContainer>(Rect(3, H - 65, W - 6, 50));
    // The space above the row takes up a change of height, which keeps the row at the bottom edge.
    buttons_->setAutoresizingMask(AutoresizingFlexibleTopMargin);
    root.addSubview(buttons_);

    // Has to come before the load, because it sets filePath_ and puts the first copy of the page
    // there.
    updateAboutFile();
    web_->loadRequest(WebView::fileAddress(filePath_));
}

void AboutController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    CrashBreadcrumb::enter("Pelkora: About controller");
}

// Every language but "eng" uses the second set of names. The steps go on when a file is missing,
// so one absent resource does not stop the others or the update.
void AboutController::updateAboutFile() {
    // This flag picks the page, the logo and their cache names together, so that both languages
    // can lie in the cache side by side.
    const bool english = LanguageHandler::manager().curLang() == "eng";
    const std::string caches = platform::Paths::caches();
    filePath_ = FileUtil::join(caches, english ? "about_eng.html" : "about.html");

    // The logo is replaced on every visit.
    std::string logo = std::string("logo") + (english ? "_eng" : "_rus") + (isIpad ? "~ipad" : "");
    // On an English tablet "logo_eng~ipad.png" is written as "logo_eng.png": the cached name does
    // not depend on the device class. If the bundle's logo cannot be read, the cached one stays.
    if (auto bytes = FileUtil::readFile(platform::Bundle::pathForResource(logo, "png"))) {
        std::string error;
        if (!FileUtil::writeFileAtomically(FileUtil::join(caches, english ? "logo_eng.png" : "logo.png"), *bytes, &error))
            platform::Log::line("about screen: the logo could not be written: " + error);
    }
    // The style sheet and the font have one cache name for both languages and are copied once.
    copyIfMissing(platform::Bundle::pathForResource("landscape", "css"), FileUtil::join(caches, "landscape.css"));
    copyIfMissing(platform::Bundle::pathForResource("PTS55F", "ttf"), FileUtil::join(caches, "PTS55F.ttf"));
    // The phone's page also on a tablet; the style sheet sizes it.
    copyIfMissing(platform::Bundle::pathForResource(english ? "about~iphone_eng" : "about~iphone", "html"), filePath_);

    std::string server = platform::BuildSettings::get("AboutPageURL");
    // Without a server the page copied above, or the one already cached, is what the screen shows.
    if (server.empty()) {
        platform::Log::debug("about screen: no about page server is configured; the page is not updated");
        return;
    }
    // The updater gets the path of the file on show, so a plain reload is enough to display a
    // newer page.
    ZQUpdater::downloadInBackgroundFileIfUpdated(filePath_, server + text("ABOUT_URLS"));
}

void AboutController::reloadWebView() {
    // The observer exists from construction on, so a report can come before loadView has made the
    // page view.
    if (web_) web_->reload();
}

// Returning true lets the page view load the address, false stops it.
bool AboutController::webViewShouldStartLoad(WebView&, const std::string& address, WebViewNavigationType) {
    // A search from the end limited to position 0 is a test for the prefix, so "itms-apps:"
    // further on in an address does not count.
    if (address.rfind("itms-apps:", 0) != 0) return true;
    appURl_ = address;
    std::weak_ptr<ViewController> weak = weak_from_this();
    // The answer comes after this method has returned. The weak reference lets the controller go
    // away while the alert is open; the answer then does nothing.
    Alert::show(text("BUY_APP_TITLE"), text("BUY_APP_MESSAGE"), text("NO"), {text("YES")}, [weak](int index) {
        if (auto self = std::static_pointer_cast<AboutController>(weak.lock()))
            self->alertViewClickedButtonAtIndex(kStorePromptTag, index);
    });
    return false;
}

void AboutController::alertViewClickedButtonAtIndex(int tag, int buttonIndex) {
    // Leaves before the usage events, so a "NO" is not reported.
    if (buttonIndex == 0 || tag != kStorePromptTag) return;
    platform::Dictionary parameters{{"Девайс", isIpad ? "iPad" : "iPhone"},
                                    {"Язык интерфейса", LanguageHandler::manager().curLang()}};
    // The same event with the same parameters goes to both analytics services, before the setting
    // is looked up, so it is sent even when no store address is set up.
    platform::services::Analytics::first()->logEvent(kStoreEvent, parameters);
    platform::services::Analytics::second()->logEvent(kStoreEvent, parameters);
    // The page's own store address has no handler on the desktop: the store's web page opens.
    std::string store = AboutButtonsContainer::linkSetting("StorePageURL");
    if (!store.empty()) UrlOpener::openURL(store);
    else AboutButtonsContainer::showLinkNotSetUp();
}
