#pragma once
// The about screen: the about page of the interface language, a file in Caches shown in a page view
// inside a white bordered box over the paper background, with the row of link buttons under it.
// Each time it builds its view it brings the page, the logo, the style sheet and the font from the
// bundle into Caches (a page already there stays: the updater may have written it), asks the
// updater for a newer page from the build setting "AboutPageURL" followed by the string table's
// "ABOUT_URLS", and reloads the page when the updater reports one. The page runs without scripts.
// A store link ("itms-apps:") asks first; on "YES" it sends a usage event and opens the build
// setting "StorePageURL", as the desktop has no store program. Other links load in the page view.
// Make it with std::make_shared. Main thread only.

#include <memory>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ViewController.h"
#include "platform/web/WebView.h"

class AboutButtonsContainer;

class AboutController : public platform::ui::ViewController, public platform::ui::WebViewDelegate {
public:
    // The alert tag of the store prompt.
    static constexpr int kStorePromptTag = 1;
    static constexpr const char* kStoreEvent = "Открытие iTunes";

    // init: the title "ABOUT" and the observation of the updater's reports.
    AboutController();
    ~AboutController() override;

    void loadView() override;
    void viewWillAppear(bool animated) override;

    // Prepares the cache files and starts the update (see above); sets filePath.
    void updateAboutFile();
    // Reloads what the page view shows.
    void reloadWebView();

    bool webViewShouldStartLoad(platform::ui::WebView& webView, const std::string& address,
                                platform::ui::WebViewNavigationType type) override;
    // The store prompt's answer; 0 is "NO".
    void alertViewClickedButtonAtIndex(int tag, int buttonIndex);

    platform::ui::WebView* web() const { return web_.get(); }
    AboutButtonsContainer* buttons() const { return buttons_.get(); }
    const std::string& filePath() const { return filePath_; }
    // The store address waiting for the answer to the prompt.
    const std::string& appURl() const { return appURl_; }

private:
    std::shared_ptr<platform::ui::WebView> web_;
    std::shared_ptr<AboutButtonsContainer> buttons_;
    std::string filePath_;
    std::string appURl_;
    platform::ObserverToken updated_;
};
