// The sharer and its compose form: a share that signs in first, the form's texts and buttons,
// VKontakte's replies, the retry after a permission or session error, and the offline queue.
#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/services/ShareItem.h"
#include "platform/services/SharingKit.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Window.h"
#include "VKScreenSupport.h"
#include "vkontakte/VKontakteShareForm.h"
#include "vkontakte/VKontakteSharer.h"

using namespace vktest;
using platform::Value;
using platform::services::ShareItem;
using platform::services::SharingKit;
using platform::ui::Alert;

namespace {

// Takes a share through the kit, the sharer, the form and the test server, and checks what comes
// out at each end. The kit and the sharer are process-wide, so the fixture resets both around each
// test. Some tests begin with a stored session and get the form at once; others go through the
// login screen. Replies are scripted with configure() before a send, and the outcome is read from
// the server's statuses and requests, lastError() and the alerts. Much of the work is queued, so
// settle(), waitFor() or driver.advance() has to come between an action and its check.
const std::string kCardText = "Ёж — колючий & быстрый";
// The "&" in the text and the "?" and "=" here have a meaning of their own in an encoded request,
// so a missed escape would alter the posted status.
const std::string kCardURL = "https://example.org/cards/hedgehog?set=0";

// The text and the address are separate parts of the item; the tests expect the form to join them
// with one space. The picture is painted in memory, so no image file is needed, and its content is
// not checked.
std::shared_ptr<ShareItem> card() {
    platform::ui::Bitmap bitmap(16, 16);
    platform::ui::Canvas(bitmap).fill(platform::ui::Rect(0, 0, 16, 16), platform::ui::Color::rgb255(30, 90, 200));
    return ShareItem::cardText(kCardText, bitmap.makeImage(), "Ёж", kCardURL);
}

// No address is set, so the form has nothing to append to the text.
std::shared_ptr<ShareItem> text(const std::string& value) {
    auto item = std::make_shared<ShareItem>();
    item->kind = ShareItem::Text;
    item->text = value;
    return item;
}

}  // namespace

class VKontakteSharerTest : public VKScreenFixture {
protected:
    void SetUp() override {
        VKScreenFixture::SetUp();
        VKontakteSharer::resetForTesting();
        SharingKit::resetForTesting();
        // The factory hands out the shared instance, so the sharer the kit works with is the one
        // the tests inspect through sharer().
        SharingKit::registerSharer(VKontakteSharer::kClassName, [] { return VKontakteSharer::shared(); });
    }
    // Answering one alert can bring up another, hence the loop. Button 0 is "Отменить" in the
    // permission and session alerts, so clearing up does not start a new login.
    void TearDown() override {
        while (alertShown()) Alert::answer(0);
        SharingKit::resetForTesting();
        VKontakteSharer::resetForTesting();
        VKScreenFixture::TearDown();
    }

    // Runs the queued main-thread work before looking, so an alert posted by the previous step is
    // seen. The check therefore has side effects: other callbacks waiting in the queue run too.
    static bool alertShown() {
        platform::MainThread::runPending();
        return Alert::isVisible();
    }
    static std::shared_ptr<VKontakteSharer> sharer() { return VKontakteSharer::shared(); }
    std::shared_ptr<VKontakteShareForm> form() { return presented<VKontakteShareForm>(); }
    static bool usedRecently() {
        return platform::UserDefaults::standard().boolForKey(VKontakteSharer::kUsedRecentlyKey);
    }
    std::vector<std::string> statuses() {
        std::vector<std::string> out;
        // Held in a named value for the whole loop; iterating straight over a part of the
        // temporary could leave the loop reading a destroyed array.
        const Value seen = stats();
        for (const auto& s : seen["statuses"].asArray()) out.push_back(s.asString());
        return out;
    }
    // The form's send button, then the wait for the reply.
    bool sendForm(const std::string& text) {
        auto shown = form();
        if (!shown) return false;
        shown->textView()->setText(text);
        shown->navigationItem().rightBarButtonItem()->action()();
        // The wait below looks for the absence of activity, which is also the state before the
        // send starts, so the send must get going first.
        settle();
        // True means only that the activity ended, whether the post succeeded or failed; callers
        // check the result themselves.
        return waitFor([] { return !SharingKit::isActivityShown(); });
    }
    // Signed in already: the form comes up at once.
    std::shared_ptr<VKontakteShareForm> shareSignedIn(std::shared_ptr<ShareItem> item) {
        storeSession();
        // Comes after the session is stored and before the share, so that the client used by the
        // share starts from that session and not from an earlier signed-out state.
        FGVkontakteDispatcher::resetForTesting();
        // A fatal ASSERT cannot be used in a function that returns a value, so a failure is
        // recorded here and callers assert on the returned form.
        EXPECT_TRUE(SharingKit::shareItem(VKontakteSharer::kClassName, std::move(item)));
        settle();
        return form();
    }
};

TEST_F(VKontakteSharerTest, ItsAnswersAndTheSettingsItNeeds) {
    auto vk = sharer();
    EXPECT_EQ(vk->className(), "VKontakteSharer");
    EXPECT_EQ(vk->sharerTitle(), "ВКонтакте");
    // Goes through the numbers and not just the three accepted names, so the kinds that must be
    // refused are covered as well.
    for (int kind = 0; kind <= 6; ++kind)
        EXPECT_EQ(vk->canShareType(kind), kind == ShareItem::URL || kind == ShareItem::Text || kind == ShareItem::Card)
            << kind;
    EXPECT_TRUE(vk->requiresAuthentication());
    EXPECT_FALSE(vk->shouldAutoShare());
    EXPECT_TRUE(vk->requiresConnection() && vk->canShareOffline());
    EXPECT_TRUE(vk->canShare());
    EXPECT_EQ(SharingKit::sharerNamed(VKontakteSharer::kClassName), vk);

    for (const char* setting : {"ALPHABET_CARDS_VKONTAKTE_LOGIN_URL", "ALPHABET_CARDS_VKONTAKTE_API_URL",
                                "ALPHABET_CARDS_VKONTAKTE_APP_ID"}) {
        SCOPED_TRACE(setting);
        // One setting is emptied per pass while the other two stay as they were, which ties each
        // refusal to a single missing setting.
        testsupport::EnvScope empty(setting, "");
        EXPECT_FALSE(vk->canShare());
        // The refusal comes before any screen or request: the call returns false, and an alert
        // naming the service is the only visible result.
        EXPECT_FALSE(SharingKit::shareItem(VKontakteSharer::kClassName, card()));
        ASSERT_TRUE(alertShown());
        EXPECT_NE(Alert::visible().message.find("ВКонтакте"), std::string::npos);
        Alert::answer(0);
        EXPECT_EQ(menu->modalViewController(), nullptr);
        EXPECT_EQ(server.requests().size(), 0u);
    }
}

// The whole share of a card while signed out: the login first, then the form with the card's text and
// address, which shows once the login screen has gone, on the manual clock.
TEST_F(VKontakteSharerTest, ACardSharedWhileSignedOutSignsInThenShowsTheFormAndPosts) {
    ASSERT_TRUE(SharingKit::shareItem(VKontakteSharer::kClassName, card()));
    EXPECT_TRUE(usedRecently());
    // This is what links the login to the share: the item waits in the sharer, and authorization
    // with this action pending leads on to the form.
    EXPECT_EQ(sharer()->pendingAction(), VKontakteSharer::ShareAgainWhenAuthorized);
    settle();
    ASSERT_TRUE(presented<VKAuthController>());
    ASSERT_TRUE(waitFor([&] { return FGVkontakteDispatcher::sharedInstance()->authorized(); }));
    // The pending action is cleared on authorization, before the form is visible, so a later
    // notification cannot show the form a second time.
    EXPECT_EQ(sharer()->pendingAction(), VKontakteSharer::NothingPending);

    // The login screen slides away while show() looks every 0.1 s.
    driver.advance(0.1);
    EXPECT_TRUE(menu->modalViewController());
    EXPECT_FALSE(form());
    settle();
    ASSERT_TRUE(form());
    EXPECT_EQ(form()->textView()->text(), kCardText + " " + kCardURL);

    ASSERT_TRUE(sendForm(form()->textView()->text()));
    EXPECT_EQ(statuses(), std::vector<std::string>{kCardText + " " + kCardURL});
    EXPECT_EQ(stats()["bad_signatures"].intValue(), 0);
    EXPECT_FALSE(alertShown());
    EXPECT_FALSE(sharer()->lastError());
    EXPECT_EQ(menu->modalViewController(), nullptr);
}

TEST_F(VKontakteSharerTest, TheFormShowsATextItemAsItIsAndItsButtons) {
    auto shown = shareSignedIn(text("Просто текст"));
    ASSERT_TRUE(shown);
    EXPECT_TRUE(usedRecently());
    EXPECT_EQ(shown->textView()->text(), "Просто текст");
    EXPECT_EQ(shown->navigationItem().rightBarButtonItem()->title(), "Отправить в ВКонтакте");
    EXPECT_EQ(shown->navigationItem().rightBarButtonItem()->style(), platform::ui::BarButtonItemStyle::Done);
    EXPECT_TRUE(shown->textView()->isFirstResponder());
    EXPECT_EQ(shown->textView()->font().size(), 15);

    // The left button abandons the share: the form closes and no API request is made.
    shown->navigationItem().leftBarButtonItem()->action()();
    settle();
    EXPECT_EQ(menu->modalViewController(), nullptr);
    EXPECT_EQ(server.requests("/api.php").size(), 0u);
}

TEST_F(VKontakteSharerTest, TheTextViewEndsAtTheKeyboard) {
    // Set before the form appears, because the text view takes the focus at once and is laid out
    // against the keyboard from the start.
    driver.setKeyboardHeight(200);
    auto shown = shareSignedIn(text("x"));
    ASSERT_TRUE(shown);
    const auto& view = shown->view();
    // A null target converts to window coordinates. The view must reach the window's bottom edge,
    // otherwise the keyboard would cover less than 200 of it and the subtraction below would not
    // hold.
    EXPECT_EQ(view->convertRectToView(view->bounds(), nullptr).maxY(), driver.window().height());
    EXPECT_EQ(shown->textView()->frame(),
              platform::ui::Rect(0, 0, view->bounds().width(), view->bounds().height() - 200));
}

// Only a text of length zero is refused. The text is not trimmed, so three spaces are posted as
// three spaces.
TEST_F(VKontakteSharerTest, AnEmptyFormIsRefusedAndSpacesAreSent) {
    ASSERT_TRUE(shareSignedIn(text("x")));
    form()->textView()->setText("");
    form()->navigationItem().rightBarButtonItem()->action()();
    ASSERT_TRUE(alertShown());
    EXPECT_EQ(Alert::visible().title, "Message is empty");
    EXPECT_EQ(Alert::visible().message, "You must enter a message in order to post.");
    EXPECT_EQ(Alert::visible().buttons, std::vector<std::string>{"Close"});
    Alert::answer(0);
    settle();
    // The refusal leaves the form open, so the user can type a message and send again.
    ASSERT_TRUE(form());
    EXPECT_EQ(server.requests("/api.php").size(), 0u);

    ASSERT_TRUE(sendForm("   "));
    EXPECT_EQ(statuses(), std::vector<std::string>{"   "});
}

TEST_F(VKontakteSharerTest, VKontakteRepliesTable) {
    struct Case {
        const char* name;
        Value reply;
        std::optional<platform::services::ShareError> error;  // none: finished, or failed without an error
        std::vector<std::string> alerts;                      // titles, in order
    };
    const std::string unexpected = "Неожиданный ответ сервера. Повторите попытку позже.";
    // Scripts a reply given as a structured value; the "body" and "repeat" cases give the server
    // raw text instead.
    auto json = [](Value v) { return Value::dictionary({{"json", v}}); };
    // The code is a Value so that the table can pass it as a number or as text: 14 and "14" must
    // both end as error code 14.
    auto vkError = [&](Value code, Value message = "m") {
        return json(Value::dictionary({{"error", Value::dictionary({{"error_code", code}, {"error_msg", message}})}}));
    };
    // A reply counts as success unless it is unreadable or has an "error" entry, so even an empty
    // array passes. Errors 5 and 7 leave lastError() empty and bring two alerts: the sharer's
    // question, then the kit's own failure alert. The size case repeats one character 64 * 1024 +
    // 1 = 65537 times, one byte past 65536.
    const std::vector<Case> cases = {
        {"response", json(Value::dictionary({{"response", 1}})), std::nullopt, {}},
        {"an array", json(Value::array()), std::nullopt, {}},
        {"not JSON",
         Value::dictionary({{"body", "<html>"}}),
         platform::services::ShareError{"VKontake", 0, unexpected},
         {"Error"}},
        {"error 7", vkError(7), std::nullopt, {"Ошибка прав доступа", "Error"}},
        {"error 5", vkError(5), std::nullopt, {"Сессия истекла", "Error"}},
        {"error 14",
         vkError(14, "Captcha needed"),
         platform::services::ShareError{"VKontakte", 14, "Captcha needed"},
         {"Error"}},
        {"error code as decimal text",
         vkError("14", "Captcha needed"),
         platform::services::ShareError{"VKontakte", 14, "Captcha needed"},
         {"Error"}},
        {"error as text",
         json(Value::dictionary({{"error", "denied"}})),
         platform::services::ShareError{"VKontake", 0, unexpected},
         {"Error"}},
        {"error without a code",
         json(Value::dictionary({{"error", Value::dictionary({{"error_msg", "m"}})}})),
         platform::services::ShareError{"VKontake", 0, unexpected},
         {"Error"}},
        {"over the limit",
         Value::dictionary({{"repeat", Value::dictionary({{"text", "x"}, {"count", 64 * 1024 + 1}})}}),
         platform::services::ShareError{"HttpClient", int(platform::net::HttpError::TooLarge), ""},
         {"Error"}},
        {"a redirect to ftp",
         Value::dictionary(
             {{"status", 302}, {"headers", Value::dictionary({{"Location", "ftp://127.0.0.1/api.php"}})}}),
         platform::services::ShareError{"HttpClient", int(platform::net::HttpError::UnsupportedScheme), ""},
         {"Error"}},
    };
    storeSession();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        configure({{"reply", c.reply}});
        auto vk = sharer();
        vk->setItem(text("status"));
        // Sends directly, without the form. True means the request has started; its result is
        // known only once the activity ends.
        ASSERT_TRUE(vk->send());
        EXPECT_TRUE(SharingKit::isActivityShown());
        ASSERT_TRUE(waitFor([] { return !SharingKit::isActivityShown(); }));
        const auto& error = vk->lastError();
        EXPECT_EQ(error.has_value(), c.error.has_value());
        // The check above is not fatal, so both values are tested again before either is
        // dereferenced.
        if (error && c.error) {
            EXPECT_EQ(error->domain, c.error->domain);
            EXPECT_EQ(error->code, c.error->code);
            // The wording of a transport error belongs to the HTTP client, so it only has to be
            // non-empty.
            if (c.error->domain != "HttpClient") {
                EXPECT_EQ(error->description, c.error->description);
            } else {
                EXPECT_FALSE(error->description.empty());
            }
        }
        std::vector<std::string> titles;
        while (alertShown()) {
            titles.push_back(Alert::visible().title);
            // Two expected alerts mean the first one offers a retry, with cancel as button 0 and
            // the retry as button 1.
            if (titles.size() == 1 && c.alerts.size() == 2) {
                EXPECT_EQ(Alert::visible().buttons.at(0), "Отменить");
                EXPECT_EQ(Alert::visible().buttons.size(), 2u);
            }
            if (Alert::visible().title == "Error" && error) {
                EXPECT_EQ(Alert::visible().message, error->description);
            }
            Alert::answer(0);
        }
        EXPECT_EQ(titles, c.alerts);
        EXPECT_TRUE(FGVkontakteDispatcher::sharedInstance()->authorized());  // "Отменить" changes nothing
    }
    EXPECT_EQ(stats()["bad_signatures"].intValue(), 0);
}

// "Войти" after error 5: the session goes, the login screen comes, and after it the form of the same
// card, whose text already ends with the address.
TEST_F(VKontakteSharerTest, AnExpiredSessionSignsInAgainAndTheFormKeepsOneAddress) {
    configure(
        {{"reply", Value::dictionary({{"json", Value::dictionary({{"error", Value::dictionary({{"error_code", 5}})}})},
                                      {"times", 1}})}});
    ASSERT_TRUE(shareSignedIn(card()));
    ASSERT_TRUE(sendForm(form()->textView()->text()));
    // Set before "Войти" is pressed, so the second post is answered with success.
    configure({{"reply", Value::dictionary({{"json", Value::dictionary({{"response", 1}})}})}});
    ASSERT_TRUE(alertShown());
    ASSERT_EQ(Alert::visible().title, "Сессия истекла");
    EXPECT_EQ(Alert::visible().buttons, (std::vector<std::string>{"Отменить", "Войти"}));
    Alert::answer(1);
    EXPECT_TRUE(store->values.empty() || !FGVkontakteDispatcher::sharedInstance()->authorized());
    ASSERT_TRUE(alertShown());  // the kit's own failure alert follows
    Alert::answer(0);
    settle();
    ASSERT_TRUE(presented<VKAuthController>());
    ASSERT_TRUE(waitFor([&] { return FGVkontakteDispatcher::sharedInstance()->authorized(); }));
    settle();
    ASSERT_TRUE(form());
    EXPECT_EQ(form()->textView()->text(), kCardText + " " + kCardURL);
    ASSERT_TRUE(sendForm(form()->textView()->text()));
    // The server records a status even when it answers with an error, so the refused post and the
    // repeated one both appear.
    EXPECT_EQ(statuses(), (std::vector<std::string>{kCardText + " " + kCardURL, kCardText + " " + kCardURL}));
}

TEST_F(VKontakteSharerTest, OfflineTheShareWaitsAndTheNextFlushSendsItOnce) {
    ASSERT_TRUE(shareSignedIn(text("offline")));
    // The connection goes only after the form is up, so the loss is met at the moment of sending.
    platform::net::Reachability::simulateStatusForTesting(platform::net::Reachability::NotReachable);
    form()->navigationItem().rightBarButtonItem()->action()();
    settle();
    ASSERT_TRUE(alertShown());
    EXPECT_EQ(Alert::visible().title, "Offline");
    Alert::answer(0);
    EXPECT_FALSE(SharingKit::isActivityShown());
    EXPECT_EQ(server.requests("/api.php").size(), 0u);

    platform::net::Reachability::simulateStatusForTesting(platform::net::Reachability::ReachableViaWiFi);
    SharingKit::flushOfflineQueue();
    // No activity is also the state before the flush gets going, so the wait needs a received
    // status as well.
    ASSERT_TRUE(waitFor([&] { return !SharingKit::isActivityShown() && !statuses().empty(); }));
    SharingKit::flushOfflineQueue();
    // Gives a wrongly repeated post 0.2 s to arrive; checking at once could miss it.
    platform::test::pumpMainLoop(0.2);
    EXPECT_EQ(statuses(), std::vector<std::string>{"offline"});
}

TEST_F(VKontakteSharerTest, OneSharerObservesTheClientOnceOverTwoShares) {
    auto first = SharingKit::sharerNamed(VKontakteSharer::kClassName);
    auto second = SharingKit::sharerNamed(VKontakteSharer::kClassName);
    EXPECT_EQ(first, second);
    first->setItem(text("once"));
    // Set by hand, with restoreSession() below standing in for a completed login, so the
    // notification path is tested without the login screen.
    first->setPendingAction(VKontakteSharer::ShareAgainWhenAuthorized);
    storeSession();
    platform::Log::Capture log;
    FGVkontakteDispatcher::sharedInstance()->restoreSession();
    EXPECT_EQ(first->pendingAction(), VKontakteSharer::NothingPending);
    EXPECT_FALSE(form());
    driver.advance(0.1);
    ASSERT_TRUE(form());
    settle();
    // If the sharer observed the client twice, one notification would try to present two forms,
    // and the second attempt would leave this message.
    EXPECT_FALSE(log.contains("already presenting"));
    // Without a share pending, a notification shows nothing.
    form()->close();
    settle();
    FGVkontakteDispatcher::sharedInstance()->restoreSession();
    settle();
    EXPECT_FALSE(form());
}

TEST_F(VKontakteSharerTest, LogoutForgetsTheSessionAndTheRecentUse) {
    storeSession();
    auto vk = sharer();
    vk->setUsed(true);
    EXPECT_TRUE(SharingKit::isServiceAuthorized(VKontakteSharer::kClassName));
    // Cleared just before the logout, so notifications from the set-up are not counted.
    notifications = 0;
    SharingKit::logout(VKontakteSharer::kClassName);
    EXPECT_FALSE(usedRecently());
    // Logout stores false under the key and does not remove it.
    EXPECT_TRUE(platform::UserDefaults::standard().hasKey(VKontakteSharer::kUsedRecentlyKey));
    EXPECT_FALSE(SharingKit::isServiceAuthorized(VKontakteSharer::kClassName));
    EXPECT_TRUE(store->values.empty());
    EXPECT_EQ(notifications, 1);
}

TEST_F(VKontakteSharerTest, WithoutTheLinkShowLogsAndPresentsNothing) {
    storeSession();
    FGVkontakteDispatcher::setPresentingScreenLink(nullptr);
    platform::Log::Capture log;
    // True although nothing is shown: the result says that the kit accepted the share, not that a
    // form appeared.
    EXPECT_TRUE(SharingKit::shareItem(VKontakteSharer::kClassName, text("x")));
    EXPECT_TRUE(log.contains("no screen to present on"));
    EXPECT_EQ(menu->modalViewController(), nullptr);
}
