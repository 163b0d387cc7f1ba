#pragma once
// A view that shows a web page (file, http and https addresses) on the web engine. Its delegate
// decides on every navigation of the main frame, server redirects included, and hears when loads
// start, finish and fail. The engine is loaded (from its module beside the executable) and started
// when the first web view is made; without it, every load fails. All web views share one cookie
// store, kept under Caches, and one cache, kept in memory. UI on the main thread only.
//
// The page is a Qt widget of its own kept over the view's place in the window, which no painted view
// can cover: while one overlaps it (an alert, a screen sliding over it), or while the view is partly
// transparent, the view shows a still picture of its page instead.
//
// The page lies on the view's background colour (white at first). An opaque view with a clear one
// shows white; a view that is not opaque with a clear one shows the views beneath. Colour and
// opacity are taken when a load starts and when the view moves.
//
// In an interface file ("WebView", registered by WebInterfaceClasses::registerAll()) its outlet
// "delegate" names the delegate; keys "scalesPageToFit", "javaScriptEnabled".

#include <memory>
#include <string>

#include "platform/ui/InterfaceConnectable.h"
#include "platform/ui/View.h"

namespace platform::ui {

class WebView;

enum class WebViewNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

struct WebError {
    int code = 0;      // the engine's error number (negative), or the HTTP status of a failed answer
    std::string text;  // what went wrong, never the address
};

class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    // Before every navigation of the main frame, and after an address change inside the page that
    // loads nothing (a new fragment), whose answer is then ignored. false: the page stays as it is.
    virtual bool webViewShouldStartLoad(WebView& webView, const std::string& address, WebViewNavigationType type) {
        (void)webView;
        (void)address;
        (void)type;
        return true;
    }
    virtual void webViewDidStartLoad(WebView& webView) { (void)webView; }
    virtual void webViewDidFinishLoad(WebView& webView) { (void)webView; }
    // Also when a navigation that had started is refused (a redirect) or stopped.
    virtual void webViewDidFailLoad(WebView& webView, const WebError& error) {
        (void)webView;
        (void)error;
    }
};

class WebView : public View, public InterfaceConnectable {
public:
    explicit WebView(const Rect& frame = {});
    ~WebView() override;

    // Not owned: a delegate that is gone is not told.
    void setDelegate(std::weak_ptr<WebViewDelegate> delegate);
    std::shared_ptr<WebViewDelegate> delegate() const;

    // A file, http or https address (percent-escaped); asks the delegate first.
    void loadRequest(const std::string& address);
    void reload();
    void stopLoading();
    bool isLoading() const;
    // The address of the page shown (percent-escaped), empty before the first one.
    std::string url() const;

    // Zooms out a page wider than the view until it fits; never zooms in.
    bool scalesPageToFit() const;
    void setScalesPageToFit(bool fits);
    // On by default; switched per view.
    bool isJavaScriptEnabled() const;
    void setJavaScriptEnabled(bool enabled);

    // The percent-escaped file address of an absolute path ("/a b" gives "file:///a%20b").
    static std::string fileAddress(const std::string& path);

    // Empties the shared cookie store. Before the engine has started, removes the stored cookies
    // without starting it.
    static void deleteAllCookies();

    bool setOutlet(const std::string& name, const Reference& object) override;

    struct Impl;
    Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::ui
