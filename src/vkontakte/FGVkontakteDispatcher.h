#pragma once
// The VKontakte client: keeps the user's session between runs, opens the login screen, drops the
// session on logout, and signs and sends the one API call the application makes, setting the user's
// status ("activity.set"). Whenever its state may have changed it posts
// notificationVkontakteAuthorizationStatusChanged with no object. One per process. Main thread only.
//
// With any of its build settings (VKontakteSettings) empty nothing is loaded or sent.
//
// The stored session: "vk_expire", "vk_mid" and "vk_sig" in the user defaults, the credentials
// "vk_sid" and "vk_secret" in the credential store (values an earlier version left in the user
// defaults are moved there). Nothing of it is logged.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "vkontakte/VKAuthController.h"
#include "vkontakte/VKConnection.h"

namespace platform::ui {
class ViewController;
}

inline constexpr const char* notificationVkontakteAuthorizationStatusChanged = "vkontakteAuthorizationStatusChanged";

class FGVkontakteDispatcher : public VKAuthControllerDelegate,
                              public VKConnectionDelegate,
                              public std::enable_shared_from_this<FGVkontakteDispatcher> {
    struct Key {};

public:
    using Params = std::map<std::string, std::string>;

    static constexpr const char* kExpireKey = "vk_expire";
    static constexpr const char* kMidKey = "vk_mid";
    static constexpr const char* kSecretKey = "vk_secret";
    static constexpr const char* kSidKey = "vk_sid";
    static constexpr const char* kSigKey = "vk_sig";
    // The longest API reply kept.
    static constexpr int64_t kMaxReplyBytes = 64 * 1024;

    // Made on first use, under a lock, with its session restored.
    static std::shared_ptr<FGVkontakteDispatcher> sharedInstance();
    explicit FGVkontakteDispatcher(Key) {}

    // The screen the VKontakte screens present themselves on: the top screen of the application's
    // main navigation controller, through a link the start-up sets. Unset, or when it gives none,
    // a log line and nullptr.
    static void setPresentingScreenLink(std::function<platform::ui::ViewController*()> link);
    static platform::ui::ViewController* presentingScreen();

    bool authorized() const { return authorized_; }
    // Loads the stored session, drops an expired one, and posts the notification.
    void restoreSession();
    // Presents the login screen, in a navigation controller of its own, on the presenting screen.
    void auth();
    // Drops the session: the stored one, the fields and every cookie of the web views.
    void deauth();

    void authDidFinish(VKAuthController& controller) override;
    void authCanceled(VKAuthController& controller) override;

    // Sets the user's status when signed in; otherwise nothing is sent and neither operation runs.
    void postStatus(const std::string& text, VKConnection::Success success, VKConnection::Failure fail);
    // Sends the signed status call: success later gets the reply text (whatever the HTTP status),
    // fail the transport failure.
    void setActivity(const std::string& text, VKConnection::Success success, VKConnection::Failure fail);

    // "v", "format", "api_id" and "sid".
    Params mutableParams() const;
    // The lower-case MD5 of the user id, every key=value but "sid" and "sig" in the keys' order
    // compared without case, and the secret.
    static std::string sigWithParams(const Params& params, int64_t mid, const std::string& secret);
    // key=value pairs joined by "&", each value escaped as RFC 3986 has it.
    static std::string bodyWithParams(const Params& params);

    void connectionDidFinishLoading(VKConnection& connection) override;
    void connectionDidFailWithError(VKConnection& connection, const platform::net::HttpResponse& failure) override;

    const std::optional<int64_t>& expire() const { return expire_; }
    const std::optional<int64_t>& mid() const { return mid_; }
    const std::optional<std::string>& secret() const { return secret_; }
    const std::optional<std::string>& sid() const { return sid_; }
    const std::optional<std::string>& sig() const { return sig_; }
    // The API calls under way, by identifier.
    size_t pendingCalls() const { return queue_.size(); }

    // Tests: the next sharedInstance() makes a new client.
    static void resetForTesting();

private:
    std::optional<int64_t> expire_, mid_;
    std::optional<std::string> secret_, sid_, sig_;
    bool authorized_ = false;
    std::map<std::string, std::shared_ptr<VKConnection>> queue_;
};
