/*
 * Carries a share from the login through the compose form to the posted status and judges the
 * reply. promptAuthorization() starts a login; when the authorisation notification arrives,
 * loginStatusChanged() schedules show(), which presents the form as soon as the screen is free.
 * The form calls sendForm(), which stores the edited text in the item, and send() posts that text
 * through the dispatcher. The reply reaches sendSuccess() or sendFail(), and both report to the
 * base class. The session belongs to the dispatcher, while the item and the pending action come
 * from the base class.
 */
#include "vkontakte/VKontakteSharer.h"

#include <mutex>

#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/ShareItem.h"
#include "platform/services/SharingKit.h"
#include "platform/ui/Alert.h"
#include "platform/ui/NavigationController.h"
#include "vkontakte/FGVkontakteDispatcher.h"
#include "vkontakte/VKAuthController.h"
#include "vkontakte/VKontakteSettings.h"
#include "vkontakte/VKontakteShareForm.h"

using platform::Value;
using platform::services::ShareError;
using platform::services::ShareItem;
using platform::services::SharingKit;

namespace {

struct Shared {
    std::mutex lock;
    std::shared_ptr<VKontakteSharer> instance;
};

Shared& shared() {
    // Allocated once and never deleted, so the lock and the sharer are not destroyed while other
    // static objects are torn down at exit.
    static auto* state = new Shared;
    return *state;
}

}  // namespace

std::shared_ptr<VKontakteSharer> VKontakteSharer::shared() {
    Shared& s = ::shared();
    std::lock_guard<std::mutex> lock(s.lock);
    if (!s.instance) {
        s.instance = std::make_shared<VKontakteSharer>(Key{});
        // The observer belongs to the sharer itself; a weak pointer keeps it from holding the
        // sharer alive after resetForTesting() lets go of it.
        std::weak_ptr<VKontakteSharer> weak = s.instance;
        s.instance->loginObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
            notificationVkontakteAuthorizationStatusChanged, nullptr, [weak](const platform::Notification&) {
                if (auto sharer = weak.lock()) sharer->loginStatusChanged();
            });
    }
    return s.instance;
}

void VKontakteSharer::resetForTesting() {
    std::lock_guard<std::mutex> lock(::shared().lock);
    ::shared().instance.reset();
}

bool VKontakteSharer::canShare() const { return VKontakteSettings::isConfigured(); }

void VKontakteSharer::setUsed(bool used) { platform::UserDefaults::standard().setBool(kUsedRecentlyKey, used); }

bool VKontakteSharer::isAuthorized() { return FGVkontakteDispatcher::sharedInstance()->authorized(); }

void VKontakteSharer::promptAuthorization() {
    setUsed(true);
    FGVkontakteDispatcher::sharedInstance()->auth();
}

void VKontakteSharer::logout() {
    setUsed(false);
    FGVkontakteDispatcher::sharedInstance()->deauth();
}

void VKontakteSharer::loginStatusChanged() {
    // The notification tells of any change of status, so a logout or a login without a waiting
    // share must stop here.
    if (!isAuthorized() || pendingAction() != ShareAgainWhenAuthorized) return;
    // Cleared before the form is scheduled, so that a second notification does not open a second
    // form for the same share.
    setPendingAction(NothingPending);
    showLater();
}

void VKontakteSharer::showLater() {
    std::weak_ptr<Sharer> weak = weak_from_this();
    platform::MainThread::after(kShowRetrySeconds, [weak] {
        if (auto sharer = weak.lock()) sharer->show();
    });
}

void VKontakteSharer::show() {
    platform::ui::ViewController* screen = FGVkontakteDispatcher::presentingScreen();
    // Without a presenting screen the attempt ends here and is not repeated; only a modal screen
    // in the way leads to another look.
    if (!screen) return;
    if (screen->modalViewController()) {
        showLater();
        return;
    }
    setUsed(true);
    showVKontakteForm();
}

std::string VKontakteSharer::formText(const ShareItem& item) {
    // Every text ends with an empty string, so a card without an address also returns here and
    // gets no trailing blank.
    if (item.kind != ShareItem::Card || item.text.ends_with(item.url)) return item.text;
    return item.text + " " + item.url;
}

void VKontakteSharer::showVKontakteForm() {
    platform::ui::ViewController* screen = FGVkontakteDispatcher::presentingScreen();
    if (!screen || !item()) return;
    auto form = VKontakteShareForm::init();
    form->setDelegate(std::static_pointer_cast<VKontakteSharer>(shared_from_this()));
    // Asking for the view first makes loadView() run, which creates the text view; before that
    // textView() is null.
    form->view();
    form->textView()->setText(formText(*item()));
    screen->presentModalViewController(std::make_shared<platform::ui::NavigationController>(form), true);
}

void VKontakteSharer::sendForm(VKontakteShareForm& form) {
    if (!item()) return;
    // The edit is written into the shared item itself, so a later retry opens the form with the
    // user's text and not the original one.
    item()->text = form.textView()->text();
    tryToSend();
}

bool VKontakteSharer::send() {
    if (!validateItem() || !canShare()) return false;
    if (item()->kind != ShareItem::Text && item()->kind != ShareItem::Card) return false;
    auto self = std::static_pointer_cast<VKontakteSharer>(shared_from_this());
    FGVkontakteDispatcher::sharedInstance()->postStatus(item()->text,
                                                        VKConnection::Success(self, &VKontakteSharer::sendSuccess),
                                                        VKConnection::Failure(self, &VKontakteSharer::sendFail));
    sendDidStart();
    return true;
}

void VKontakteSharer::sendSuccess(const std::string& replyText) {
    const ShareError unexpected{"VKontake", 0, "Неожиданный ответ сервера. Повторите попытку позже."};
    auto reply = platform::Json::parse(replyText);
    if (!reply) return sendDidFail(unexpected);
    // Any valid JSON without an "error" member counts as posted, even when it is not a dictionary.
    if (!reply->isDictionary() || !reply->contains("error")) return sendDidFinish();
    const Value& error = (*reply)["error"];
    auto code = error.isDictionary() ? VKAuthController::readNumber(error["error_code"]) : std::nullopt;
    // An "error" that is no dictionary, or has no readable code, gets the same general message as
    // a reply that is not JSON.
    if (!code) return sendDidFail(unexpected);
    if (*code == 7) {
        showRetryAlert("Ошибка прав доступа",
                       "Вы не дали приложению права на изменение вашего статуса. Хотите изменить права и попробовать "
                       "отправить сообщение ещё раз?",
                       "Отправить");
        // The retry alert has already explained the failure, so no error goes along with the
        // report.
        return sendDidFail();
    }
    if (*code == 5) {
        showRetryAlert("Сессия истекла", "Пожалуйста, повторите вход в систему.", "Войти");
        return sendDidFail();
    }
    sendDidFail(ShareError{"VKontakte", int(*code), error["error_msg"].stringValue()});
}

void VKontakteSharer::sendFail(const platform::net::HttpResponse& failure) {
    sendDidFail(ShareError{"HttpClient", int(failure.error), failure.errorText});
}

// Another login and a new share of the same item; the old session goes first.
void VKontakteSharer::showRetryAlert(const std::string& title, const std::string& message,
                                     const std::string& retryButton) {
    // Held by the alert's callback, so the item outlives this share attempt until the user has
    // chosen a button.
    std::shared_ptr<ShareItem> again = item();
    platform::ui::Alert::show(title, message, "Отменить", {retryButton}, [again](int buttonIndex) {
        // Index 0 is the cancel button and the retry button follows as 1. Only a retry drops the
        // session, which makes the new share ask for a login.
        if (buttonIndex == 0) return;
        FGVkontakteDispatcher::sharedInstance()->deauth();
        SharingKit::shareItem(kClassName, again);
    });
}
