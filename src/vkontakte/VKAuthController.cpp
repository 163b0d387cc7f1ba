/*
 * Loads the login page in a web view and decides, for each address about to open, whether it ends
 * the login. webViewShouldStartLoad() looks for the failure page first, then has sessionText() cut
 * the session out of the address and readSession() turn it into the fields that the delegate reads
 * from the controller. The other web view callbacks drive the spinner. The delegate is held weakly
 * and looked up at each use, so once it is gone the login ends without telling it.
 */
#include "vkontakte/VKAuthController.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/net/Url.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Alert.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "vkontakte/VKontakteSettings.h"

using platform::Log;
using platform::Value;
using platform::net::Url;
using namespace platform::ui;

namespace {

constexpr std::string_view kSessionPrefix = "session=";

}  // namespace

std::shared_ptr<VKAuthController> VKAuthController::init() { return std::make_shared<VKAuthController>(); }

VKAuthController::VKAuthController() : ViewController(kInterfaceFile) {}

std::string VKAuthController::loginPageAddress() {
    std::string login = VKontakteSettings::loginURL();
    std::string app = VKontakteSettings::appID();
    if (login.empty() || app.empty()) return {};
    // 1024: the permission to set the user's status.
    return login + "/login.php?app=" + Url::percentEscaped(app) + "&layout=touch&type=browser&settings=1024";
}

std::optional<int64_t> VKAuthController::readNumber(const Value& value) {
    if (value.isInteger()) return value.intValue();
    if (value.isReal()) {
        double number = value.realValue();
        // Below 9.0e15, which is under 2^53, a double holds whole numbers exactly, so the cast
        // loses nothing. 12.0 gives 12, while 12.5, an infinity and a NaN give nullopt.
        if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 9.0e15) return int64_t(number);
        return std::nullopt;
    }
    if (!value.isString()) return std::nullopt;
    const std::string& text = value.asString();
    int64_t number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // from_chars stops at the first character that is no digit, so "12a" is caught by the end
    // check, and a number too large for 64 bits by the error. A minus sign is refused in text,
    // although negative values pass in the integer and real cases above.
    if (text.empty() || text[0] == '-' || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

void VKAuthController::viewDidLoad() {
    std::string address = loginPageAddress();
    // A missing web view or address is only logged; the Cancel button and the spinner are still
    // set up below, so the user can leave the screen.
    if (!mainWebView_) Log::line("VKontakte login: the screen has no web view");
    else if (address.empty()) Log::line("VKontakte login: not set up in this copy; no page is loaded");
    else mainWebView_->loadRequest(address);

    // The screen owns the button through its navigation item, so a shared pointer in the button's
    // action would keep the screen alive for good.
    std::weak_ptr<ViewController> weak = weak_from_this();
    navigationItem().setLeftBarButtonItem(std::make_shared<BarButtonItem>(BarButtonSystemItem::Cancel, [weak] {
        if (auto self = std::static_pointer_cast<VKAuthController>(weak.lock())) self->close();
    }));
    activityIndicator_ = std::make_shared<ActivityIndicatorView>(ActivityIndicatorViewStyle::White);
    activityIndicator_->setHidesWhenStopped(true);
    activityIndicator_->startAnimating();
    navigationItem().setRightBarButtonItem(std::make_shared<BarButtonItem>(activityIndicator_));
    ViewController::viewDidLoad();
}

bool VKAuthController::setOutlet(const std::string& name, const Reference& object) {
    if (name != "mainWebView") return ViewController::setOutlet(name, object);
    mainWebView_ = object.as<WebView>();
    return true;
}

void VKAuthController::close() {
    // The client presents a navigation controller with this screen inside it, so that controller
    // is the one to dismiss. Without one, the screen dismisses itself.
    if (NavigationController* navigation = navigationController()) navigation->dismissModalViewController(true);
    else dismissModalViewController(true);
}

// An address ending in "login_success.html#session=%7B%22mid%22%3A5%7D" gives the text {"mid":5}.
std::optional<std::string> VKAuthController::sessionText(const std::string& address) {
    auto url = Url::parse(address), login = Url::parse(VKontakteSettings::loginURL());
    if (!url || !login || !url->sameOrigin(*login) || Url::percentDecoded(url->lastPathSegment()) != kSuccessPage)
        return std::nullopt;
    // When there is a query the fragment is not looked at, even if the query does not start with
    // the prefix. Everything after the prefix is taken as the session; an "&" does not end it.
    const std::string& carrier = url->hasQuery() ? url->query() : url->fragment();
    if (!carrier.starts_with(kSessionPrefix)) return std::nullopt;
    return Url::percentDecoded(carrier.substr(kSessionPrefix.size()));
}

bool VKAuthController::isFailurePage(const std::string& address) {
    auto url = Url::parse(address), login = Url::parse(VKontakteSettings::loginURL());
    return url && login && url->sameOrigin(*login) && !url->hasQuery() && !url->hasFragment() &&
           Url::percentDecoded(url->lastPathSegment()) == kFailurePage;
}

// Values are read into locals first and assigned only when all are readable, so a failure leaves
// the fields untouched. A missing key is no failure: "{}" succeeds with all five fields empty, and
// the client then drops that session for want of an expiry.
bool VKAuthController::readSession(const std::string& json) {
    auto session = platform::Json::parse(json);
    if (!session || !session->isDictionary()) return false;
    bool readable = true;  // a key of another type makes the whole session unreadable
    auto number = [&](const char* key) -> std::optional<int64_t> {
        if (!session->contains(key)) return std::nullopt;
        auto value = readNumber((*session)[key]);
        readable = readable && value;
        return value;
    };
    auto text = [&](const char* key) -> std::optional<std::string> {
        if (!session->contains(key)) return std::nullopt;
        const Value& value = (*session)[key];
        readable = readable && value.isString();
        return value.isString() ? std::optional<std::string>(value.asString()) : std::nullopt;
    };
    auto expire = number("expire"), mid = number("mid");
    auto secret = text("secret"), sid = text("sid"), sig = text("sig");
    if (!readable) return false;
    expire_ = expire;
    mid_ = mid;
    secret_ = secret;
    sid_ = sid;
    sig_ = sig;
    return true;
}

// Returning false keeps the web view from opening the address, so neither the failure page nor an
// address carrying a session is loaded.
bool VKAuthController::webViewShouldStartLoad(WebView&, const std::string& address, WebViewNavigationType) {
    auto self = shared_from_this();  // the delegate may let go of the screen
    if (isFailurePage(address)) {
        close();
        if (auto d = delegate()) d->authCanceled(*this);
        return false;
    }
    auto session = sessionText(address);
    if (!session) return true;
    // Unlike the other two endings, this one does not call close(): the delegate hears of a
    // cancelled login while the screen stays up behind the alert.
    if (!readSession(*session)) {
        Log::line("VKontakte login: the session on the success page could not be read");
        Alert::show("Ошибка", "Неожиданный ответ сервера. Повторите попытку позже.", "Ok");
        if (auto d = delegate()) d->authCanceled(*this);
        return false;
    }
    // The dismissal starts before the delegate is told, so whatever the delegate does in response
    // happens with this screen already on its way out.
    close();
    if (auto d = delegate()) d->authDidFinish(*this);
    return false;
}

void VKAuthController::webViewDidStartLoad(WebView&) {
    // The spinner is made in viewDidLoad(), so it is checked in case a page event comes earlier.
    if (activityIndicator_) activityIndicator_->startAnimating();
}

void VKAuthController::webViewDidFinishLoad(WebView&) {
    if (activityIndicator_) activityIndicator_->stopAnimating();
}

// A failed load does not end the login: the delegate is not told and the screen stays until the
// user cancels.
void VKAuthController::webViewDidFailLoad(WebView&, const WebError& error) {
    Log::printf("error loading vkontakte: %s (error %d)", error.text.c_str(), error.code);
    if (activityIndicator_) activityIndicator_->stopAnimating();
}
