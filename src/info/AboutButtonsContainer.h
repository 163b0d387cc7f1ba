#pragma once
// The about screen's row of three link buttons: the product's Twitter page, its web site (captioned
// with the site's host) and its LiveJournal blog, from the build settings "ProductTwitterURL",
// "ProductSiteURL" and "ProductBlogURL". A tap asks before the address opens in the browser; a link
// whose setting is empty, or no web address, tells that it is not set up. Make it with
// std::make_shared. Main thread only.

#include <memory>
#include <string>

#include "platform/ui/View.h"

class AboutButton;

class AboutButtonsContainer : public platform::ui::View {
public:
    // initWithFrame: three buttons, each a third of the width and as high as the row.
    explicit AboutButtonsContainer(const platform::ui::Rect& frame);

    // The buttons' actions.
    void goTwitter();
    void goSite();
    void goLJ();
    // The confirmation's answer: any button but the cancel button (0) opens the pending address.
    void alertViewClickedButtonAtIndex(int buttonIndex);

    AboutButton* twitterButton() const { return goTwitter_.get(); }
    AboutButton* siteButton() const { return goSite_.get(); }
    AboutButton* blogButton() const { return goLJ_.get(); }
    const std::string& pendingURL() const { return pendingURL_; }

    // A link setting's address when it is a web address, else empty (logged when it is set).
    static std::string linkSetting(const char* settingKey);
    // The alert for a link whose setting gave no address.
    static void showLinkNotSetUp();

    // The host of an http or https address ("https://www.example.org:8080/x" gives
    // "www.example.org"); empty for anything else.
    static std::string hostOf(const std::string& url);

private:
    void ask(const char* settingKey, const std::string& message, const std::string& cancel, const std::string& go);

    std::shared_ptr<AboutButton> goTwitter_, goSite_, goLJ_;
    std::string pendingURL_;
};
