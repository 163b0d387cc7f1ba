#pragma once
// The VKontakte login screen: VKontakte's own login page in a web view, a Cancel button on the left
// of the navigation bar and a small spinner on the right while a page loads. It watches every address
// the page is about to open: the success page hands the session in its address to the delegate and
// closes the screen, the failure page closes it and tells the delegate the login was cancelled.
// Presented modally inside a navigation controller. Main thread only.
//
// Only the login page's own scheme, host and port count: there, an address whose last path segment
// is "login_success.html" and whose query (or, without a query, fragment) starts with "session="
// carries the session as percent-escaped JSON; one whose last segment is "login_failure.html", with
// no query or fragment, is the failure page. Every other address opens as a page. Nothing of an
// address or of the session is logged.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/ViewController.h"
#include "platform/web/WebView.h"

namespace platform::ui {
class ActivityIndicatorView;
}

class VKAuthController;

class VKAuthControllerDelegate {
public:
    virtual ~VKAuthControllerDelegate() = default;
    // After the success page, once the screen is being dismissed; its five session fields are set.
    virtual void authDidFinish(VKAuthController& controller) = 0;
    // After the failure page, or when the success page's session cannot be read.
    virtual void authCanceled(VKAuthController& controller) = 0;
};

class VKAuthController : public platform::ui::ViewController, public platform::ui::WebViewDelegate {
public:
    static constexpr const char* kInterfaceFile = "VKAuthController";
    static constexpr const char* kSuccessPage = "login_success.html";
    static constexpr const char* kFailurePage = "login_failure.html";

    // The screen with its view from the interface file "VKAuthController".
    static std::shared_ptr<VKAuthController> init();
    VKAuthController();

    // The login page for the configured application: the build setting "VKontakteLoginURL" (scheme
    // and host), path "/login.php", asking for the status permission. Empty when either setting is.
    static std::string loginPageAddress();
    // A number, or a text of decimal digits; nullopt for anything else.
    static std::optional<int64_t> readNumber(const platform::Value& value);

    void viewDidLoad() override;
    bool setOutlet(const std::string& name, const Reference& object) override;
    // Dismisses the screen, animated; the delegate is not told.
    void close();

    bool webViewShouldStartLoad(platform::ui::WebView& webView, const std::string& address,
                                platform::ui::WebViewNavigationType type) override;
    void webViewDidStartLoad(platform::ui::WebView& webView) override;
    void webViewDidFinishLoad(platform::ui::WebView& webView) override;
    void webViewDidFailLoad(platform::ui::WebView& webView, const platform::ui::WebError& error) override;

    const std::shared_ptr<platform::ui::WebView>& mainWebView() const { return mainWebView_; }
    const std::shared_ptr<platform::ui::ActivityIndicatorView>& activityIndicator() const { return activityIndicator_; }
    std::shared_ptr<VKAuthControllerDelegate> delegate() const { return delegate_.lock(); }
    // Not kept alive.
    void setDelegate(std::weak_ptr<VKAuthControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    // The session read from the success page; a key it lacked stays empty.
    const std::optional<int64_t>& expire() const { return expire_; }
    const std::optional<int64_t>& mid() const { return mid_; }
    const std::optional<std::string>& secret() const { return secret_; }
    const std::optional<std::string>& sid() const { return sid_; }
    const std::optional<std::string>& sig() const { return sig_; }

private:
    // The session text of a success-page address, or nullopt when the address is no success page.
    static std::optional<std::string> sessionText(const std::string& address);
    static bool isFailurePage(const std::string& address);
    // Takes the session's keys; false when it is no object or a key has the wrong type.
    bool readSession(const std::string& json);

    std::shared_ptr<platform::ui::WebView> mainWebView_;
    std::shared_ptr<platform::ui::ActivityIndicatorView> activityIndicator_;
    std::optional<int64_t> expire_, mid_;
    std::optional<std::string> secret_, sid_, sig_;
    std::weak_ptr<VKAuthControllerDelegate> delegate_;
};
