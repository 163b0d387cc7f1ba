/*
 * Holds one client per process that carries a login from the login screen to storage, and from
 * storage to signed API calls. A new login is stored first and then read back by restoreSession(),
 * so it passes the same checks as a session found at start-up. setActivity() signs with the
 * restored fields and puts the started connection in queue_. It stays there until the connection
 * reports its end, which runs the caller's operation and removes the entry.
 */
#include "vkontakte/FGVkontakteDispatcher.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <vector>

#include "core/base/ZQDigest.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Url.h"
#include "platform/services/CredentialStore.h"
#include "platform/ui/NavigationController.h"
#include "platform/web/WebView.h"
#include "vkontakte/VKontakteSettings.h"

using platform::Log;
using platform::UserDefaults;
using platform::services::CredentialStore;

namespace {

// The lock is recursive because sharedInstance() restores the session while holding it, and an
// observer of the notification posted then may call sharedInstance() again on the same thread. It
// guards the instance; the screen link is set and read without it.
struct Shared {
    std::recursive_mutex lock;
    std::shared_ptr<FGVkontakteDispatcher> instance;
    std::function<platform::ui::ViewController*()> presentingScreen;
};

Shared& shared() {
    // Never deleted, so the state stays usable while other static objects are destroyed at exit.
    static auto* state = new Shared;
    return *state;
}

void postStatusChanged() {
    platform::NotificationCenter::defaultCenter().post(notificationVkontakteAuthorizationStatusChanged);
}

// A credential, from the credential store, or from the user defaults where an earlier version kept
// it: then it moves to the store.
std::optional<std::string> credential(CredentialStore& store, const char* key) {
    // A value still in the defaults wins over the one in the store and overwrites it. The store is
    // written before the defaults entry is removed, so the move does not pass through a state with
    // neither copy.
    auto& defaults = UserDefaults::standard();
    if (!defaults.hasKey(key)) return store.value(key);
    std::string value = defaults.objectForKey(key).stringValue();
    store.set(key, value);
    defaults.removeObjectForKey(key);
    defaults.synchronize();
    return value;
}

// An absent value removes the key, so a number from an earlier login cannot mix with the new
// session.
void storeNumber(const char* key, const std::optional<int64_t>& value) {
    if (value) UserDefaults::standard().setInteger(key, *value);
    else UserDefaults::standard().removeObjectForKey(key);
}

// The characters are taken as unsigned because std::tolower is undefined for negative values other
// than EOF.
bool lessWithoutCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) < std::tolower(y);
    });
}

}  // namespace

std::shared_ptr<FGVkontakteDispatcher> FGVkontakteDispatcher::sharedInstance() {
    Shared& s = shared();
    std::lock_guard<std::recursive_mutex> lock(s.lock);
    if (!s.instance) {
        // Recorded first: observers of the restore's notification ask for the client again.
        s.instance = std::make_shared<FGVkontakteDispatcher>(Key{});
        s.instance->restoreSession();
    }
    return s.instance;
}

void FGVkontakteDispatcher::resetForTesting() {
    std::lock_guard<std::recursive_mutex> lock(shared().lock);
    shared().instance.reset();
}

void FGVkontakteDispatcher::setPresentingScreenLink(std::function<platform::ui::ViewController*()> link) {
    shared().presentingScreen = std::move(link);
}

platform::ui::ViewController* FGVkontakteDispatcher::presentingScreen() {
    platform::ui::ViewController* screen = shared().presentingScreen ? shared().presentingScreen() : nullptr;
    if (!screen) Log::line("VKontakte: no screen to present on");
    return screen;
}

void FGVkontakteDispatcher::restoreSession() {
    auto& defaults = UserDefaults::standard();
    auto store = CredentialStore::shared();
    expire_ = VKAuthController::readNumber(defaults.objectForKey(kExpireKey));
    mid_ = VKAuthController::readNumber(defaults.objectForKey(kMidKey));
    platform::Value sig = defaults.objectForKey(kSigKey);
    sig_ = sig.isString() ? std::optional<std::string>(sig.asString()) : std::nullopt;
    secret_ = credential(*store, kSecretKey);
    sid_ = credential(*store, kSidKey);

    // A missing or unreadable expiry counts as 0 and so as long past: without a usable "vk_expire"
    // the session is dropped even if the other values are present. deauth() posts the notification
    // itself, so this path posts it twice.
    if (double(expire_.value_or(0)) < platform::Clock::wallTime()) {
        Log::line("VKontakte session expired!");
        deauth();
    }
    // After deauth() the three fields are empty and this gives false. sig_ is not required, since
    // calls are signed with mid_ and secret_ and carry sid_. Presence is what counts, so a user id
    // of 0 passes.
    authorized_ = mid_ && sid_ && secret_;
    postStatusChanged();
}

void FGVkontakteDispatcher::auth() {
    if (!VKontakteSettings::isConfigured()) {
        Log::line("VKontakte: not set up in this copy; no login");
        return;
    }
    platform::ui::ViewController* screen = presentingScreen();
    if (!screen) return;
    auto login = VKAuthController::init();
    login->setDelegate(weak_from_this());
    screen->presentModalViewController(std::make_shared<platform::ui::NavigationController>(login), true);
}

// Replaces the whole stored session, then lets restoreSession() fill the fields from it. A key
// missing from the new session is removed from storage rather than left with its old value.
void FGVkontakteDispatcher::authDidFinish(VKAuthController& controller) {
    auto& defaults = UserDefaults::standard();
    auto store = CredentialStore::shared();
    storeNumber(kExpireKey, controller.expire());
    storeNumber(kMidKey, controller.mid());
    if (controller.sig()) defaults.setString(kSigKey, *controller.sig());
    else defaults.removeObjectForKey(kSigKey);
    // Each pair holds a pointer to an optional: *value tests whether the credential is there, and
    // **value is its text.
    for (auto [key, value] : {std::pair{kSecretKey, &controller.secret()}, std::pair{kSidKey, &controller.sid()}}) {
        if (*value) store->set(key, **value);
        else store->remove(key);
    }
    defaults.synchronize();
    restoreSession();
}

// A stored session and the current fields stay as they were. The login screen's Cancel button does
// not come through here, because close() does not tell the delegate.
void FGVkontakteDispatcher::authCanceled(VKAuthController&) {}

void FGVkontakteDispatcher::deauth() {
    auto& defaults = UserDefaults::standard();
    auto store = CredentialStore::shared();
    // The two credentials are removed from the defaults as well as from the store; a copy left
    // there would be moved back into the store by credential() at the next restore.
    for (const char* key : {kExpireKey, kMidKey, kSigKey, kSecretKey, kSidKey}) defaults.removeObjectForKey(key);
    store->remove(kSecretKey);
    store->remove(kSidKey);
    defaults.synchronize();
    expire_.reset();
    mid_.reset();
    secret_.reset();
    sid_.reset();
    sig_.reset();
    authorized_ = false;
    platform::ui::WebView::deleteAllCookies();
    postStatusChanged();
}

void FGVkontakteDispatcher::postStatus(const std::string& text, VKConnection::Success success,
                                       VKConnection::Failure fail) {
    if (authorized_) setActivity(text, std::move(success), std::move(fail));
}

void FGVkontakteDispatcher::setActivity(const std::string& text, VKConnection::Success success,
                                        VKConnection::Failure fail) {
    if (!VKontakteSettings::isConfigured()) {
        Log::line("VKontakte: not set up in this copy; the status is not sent");
        return;
    }
    // The text and the method have to be in the map before signing, because the signature covers
    // them. The session id travels in the body but is left out of the signed text.
    Params params = mutableParams();
    params["text"] = text;
    params["method"] = "activity.set";
    params["sig"] = sigWithParams(params, mid_.value_or(0), secret_.value_or(""));

    platform::net::HttpRequest request(VKontakteSettings::apiEndpoint(), "POST");
    request.body = bodyWithParams(params);
    request.maxBodyBytes = kMaxReplyBytes;
    auto connection =
        VKConnection::initWithRequest(std::move(request), std::move(success), std::move(fail), weak_from_this());
    // This entry keeps the connection alive, as its reply callback holds only a weak pointer. The
    // reply has to arrive after this line, or the erase would find nothing and the entry would
    // stay.
    queue_[connection->identifier()] = connection;
}

FGVkontakteDispatcher::Params FGVkontakteDispatcher::mutableParams() const {
    return {{"v", "3.0"}, {"format", "JSON"}, {"api_id", VKontakteSettings::appID()}, {"sid", sid_.value_or("")}};
}

// With mid 5, secret "abc" and the parameters v=3.0, api_id=1 and sid=x, the digested text is
// "5api_id=1v=3.0abc". There is no separator between the pairs, and the values go in unescaped,
// unlike in the body.
std::string FGVkontakteDispatcher::sigWithParams(const Params& params, int64_t mid, const std::string& secret) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : params) keys.push_back(key);
    // The map orders keys by byte, which puts "B" before "a"; this sort puts "a" first. Being
    // stable, it leaves keys that differ only in case in the map's order, so the signature does
    // not vary between runs.
    std::stable_sort(keys.begin(), keys.end(), lessWithoutCase);
    std::string text = std::to_string(mid);
    for (const auto& key : keys)
        if (key != "sid" && key != "sig") text += key + "=" + params.at(key);
    text += secret;
    std::string digest = ZQDigest::md5fromData(platform::Data(text.begin(), text.end()));
    std::transform(digest.begin(), digest.end(), digest.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return digest;
}

// The parameters a="1 2" and b="x" give "a=1%202&b=x". Keys are written as they are, so they must
// not contain characters that need escaping.
std::string FGVkontakteDispatcher::bodyWithParams(const Params& params) {
    std::string body;
    for (const auto& [key, value] : params) {
        if (!body.empty()) body += '&';
        body += key + "=" + platform::net::Url::percentEscaped(value);
    }
    return body;
}

// The operation runs before the entry is erased, so pendingCalls() still counts this call
// meanwhile. The erase does not destroy the connection under its own feet, because the callback
// made in VKConnection::start() holds a shared pointer until it returns.
void FGVkontakteDispatcher::connectionDidFinishLoading(VKConnection& connection) {
    connection.success().send(connection.data());
    queue_.erase(connection.identifier());
}

void FGVkontakteDispatcher::connectionDidFailWithError(VKConnection& connection,
                                                       const platform::net::HttpResponse& failure) {
    connection.fail().send(failure);
    queue_.erase(connection.identifier());
}
