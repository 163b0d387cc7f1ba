#pragma once
// The sharing kit's sharer for VKontakte: posts a text item's text, or a card's text and address, as
// the user's VKontakte status, after the user has read and edited it in the compose form. Without a
// session it opens the login screen and shows the form once the login has succeeded. One sharer
// for the process. Main thread only.
//
// User defaults "vkontakteUsedRecently": set each time it asks for a login or shows its form,
// cleared by logout; the settings reset screen reads it.

#include <memory>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/net/HttpClient.h"
#include "platform/services/Sharer.h"

class VKontakteShareForm;

class VKontakteSharer : public platform::services::Sharer {
    struct Key {};

public:
    static constexpr const char* kClassName = "VKontakteSharer";
    static constexpr const char* kUsedRecentlyKey = "vkontakteUsedRecently";
    // How long show() waits for a modal screen on its way out before it looks again.
    static constexpr double kShowRetrySeconds = 0.1;

    // The one sharer, made by the first call under a lock; it observes the client's
    // authorisation notification from then on.
    static std::shared_ptr<VKontakteSharer> shared();
    explicit VKontakteSharer(Key) {}

    std::string className() const override { return kClassName; }
    std::string sharerTitle() const override { return "ВКонтакте"; }
    bool canShareURL() const override { return true; }
    bool canShareText() const override { return true; }
    bool canShareCard() const override { return true; }
    bool requiresAuthentication() const override { return true; }
    // Only with its build settings (VKontakteSettings) set.
    bool canShare() const override;

    static void setUsed(bool used);
    bool isAuthorized() override;
    void promptAuthorization() override;
    // Forgets the session and clears "vkontakteUsedRecently".
    void logout() override;

    // The client's notification: signed in with a share pending shows the form after 0.1 s.
    void loginStatusChanged();
    // The form, once the presenting screen shows no modal screen any more (the login screen may be
    // on its way out): until then it looks again every 0.1 s.
    void show() override;
    void showVKontakteForm();
    // The form's text for the item: a card's text, one blank and its address (unless the text ends
    // with the address already, as after a retry); another item's text.
    static std::string formText(const platform::services::ShareItem& item);

    // The form's send button: the item's text becomes the form's, then the send attempt.
    void sendForm(VKontakteShareForm& form);
    // Posts a text or card item's text as the status; false for other items, invalid ones, or
    // without the build settings.
    bool send() override;
    // Judges VKontakte's reply.
    void sendSuccess(const std::string& reply);
    void sendFail(const platform::net::HttpResponse& failure);

    // Tests: the next shared() makes a new sharer.
    static void resetForTesting();

private:
    // show() after kShowRetrySeconds, unless the sharer has gone by then.
    void showLater();
    void showRetryAlert(const std::string& title, const std::string& message, const std::string& retryButton);

    platform::ObserverToken loginObserver_;
};
