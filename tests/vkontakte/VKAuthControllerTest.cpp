// The login screen against the VKontakte stand-in: the success and failure pages of the login page's
// own origin, addresses that only look like them, unreadable sessions, Cancel and the login cookie.
#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Alert.h"
#include "support/SecretScan.h"
#include "VKScreenSupport.h"

using namespace vktest;
using platform::Value;
using platform::ui::Alert;

// Fixture for tests that bring up the login screen and watch three places at once: the delegate
// calls in recorder->calls, the notification counter, and the two stores a session is written to.
// Tests with tables of cases share one client and one server, so each case begins with
// startAfresh() and ends with no screen left on the menu.
class VKAuthControllerTest : public VKScreenFixture {
protected:
    bool sessionStored() {
        // A session is split between two stores: the secret and sid go to the credential store,
        // mid and expire to the user defaults. Any one of them left behind counts as stored, so a
        // half-written session is noticed too.
        auto& defaults = platform::UserDefaults::standard();
        return !store->values.empty() || defaults.hasKey(FGVkontakteDispatcher::kMidKey) ||
               defaults.hasKey(FGVkontakteDispatcher::kExpireKey);
    }
    // Forgets the session and the client, as a new run without a login would start.
    void startAfresh() {
        // The order matters. deauth() clears what is stored, so the client made after the reset
        // finds nothing to restore. Making that client posts notifications of its own, which is
        // why the counter and the recorded calls are cleared last.
        FGVkontakteDispatcher::sharedInstance()->deauth();
        FGVkontakteDispatcher::resetForTesting();
        FGVkontakteDispatcher::sharedInstance();
        recorder->calls.clear();
        notifications = 0;
    }
    static bool alertShown() {
        // Work queued for the main thread runs first, so an alert that is still waiting there is
        // up before the question is asked.
        platform::MainThread::runPending();
        return Alert::isVisible();
    }
};

// Each case must end with one "finish", one notification, a full session in both stores and a
// closed screen. The settings choose whether the session travels in the address's fragment or its
// query.
TEST_F(VKAuthControllerTest, TheSuccessPageHandsTheSessionOverAndCloses) {
    struct Case {
        const char* name;
        platform::Dictionary settings;
        bool hasSig;
    };
    // The third case gives expire and mid as texts, such as "1001", and leaves sig out. The checks
    // below still read mid back as the integer 1001, so the texts must be converted before they
    // are stored.
    const std::vector<Case> cases = {
        {"by fragment", {{"mode", "fragment"}}, true},
        {"by query", {{"mode", "query"}}, true},
        {"numbers as decimal texts, no sig",
         {{"mode", "fragment"},
          {"session", Value::dictionary({{"expire", std::to_string(int64_t(platform::Clock::wallTime()) + 600)},
                                         {"mid", "1001"},
                                         {"secret", kSecret},
                                         {"sid", kSid}})}},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startAfresh();
        configure(c.settings);
        auto login = presentLogin();
        ASSERT_TRUE(waitFor([&] { return !recorder->calls.empty(); })) << c.name;
        EXPECT_EQ(recorder->calls, std::vector<std::string>{"finish"});
        // Counted from the zero set by startAfresh(), so the notifications of the new client's own
        // restore are not included.
        EXPECT_EQ(notifications, 1);
        auto client = FGVkontakteDispatcher::sharedInstance();
        EXPECT_TRUE(client->authorized());
        EXPECT_EQ(store->values[FGVkontakteDispatcher::kSecretKey], kSecret);
        EXPECT_EQ(store->values[FGVkontakteDispatcher::kSidKey], kSid);
        auto& defaults = platform::UserDefaults::standard();
        EXPECT_EQ(defaults.integerForKey(FGVkontakteDispatcher::kMidKey), kMid);
        EXPECT_GT(defaults.integerForKey(FGVkontakteDispatcher::kExpireKey), int64_t(platform::Clock::wallTime()));
        EXPECT_EQ(defaults.hasKey(FGVkontakteDispatcher::kSigKey), c.hasSig);
        // A missing sig leaves no key behind, and the user defaults then give an empty text for
        // it.
        EXPECT_EQ(defaults.stringForKey(FGVkontakteDispatcher::kSigKey), c.hasSig ? kSig : "");
        // The screen slides away, so the menu is asked about its modal screen after the slide has
        // ended.
        settle();
        EXPECT_EQ(menu->modalViewController(), nullptr);
        EXPECT_EQ(requestsFor("/login_success.html"), 0u);  // refused, never asked for
        configure({{"session", Value()}});
    }
    Value pages = stats()["login_pages"];
    ASSERT_FALSE(pages.asArray().empty());
    EXPECT_EQ(pages.at(0)["query"].asString(), "app=4242&layout=touch&type=browser&settings=1024");
}

// In these cases the login ends at an address that resembles an outcome page but must not be taken
// for one. The web view is left to open it like any other, and neither the delegate nor the stores
// hear of it.
TEST_F(VKAuthControllerTest, AddressesThatOnlyLookLikeTheOutcomePagesOpenAsPages) {
    struct Case {
        const char* mode;
        const char* path;  // the page then opened; none when it cannot open
    };
    const Case cases[] = {
        {"no_session", "/login_success.html"},
        {"localhost", "/login_success.html"},  // the setting names 127.0.0.1
        {"failure_query", "/login_failure.html"},
        {"ftp", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        startAfresh();
        // The first two cases wait for the same path, so a request left from one would satisfy the
        // wait of the next before its page had opened.
        server.reset();
        configure({{"mode", c.mode}});
        // Capturing starts before the screen is presented, because the ftp case has no request to
        // wait for and is recognised by its log line.
        platform::Log::Capture log;
        auto login = presentLogin();
        if (c.path) {
            // A request is recorded while the page is still loading. Waiting for the load to end
            // as well makes the address read on the next line that of the opened page.
            ASSERT_TRUE(waitFor([&] { return requestsFor(c.path) > 0 && !login->mainWebView()->isLoading(); }));
            EXPECT_NE(login->mainWebView()->url().find(c.path), std::string::npos) << login->mainWebView()->url();
        } else {
            ASSERT_TRUE(waitFor([&] { return log.contains("error loading vkontakte"); }));
        }
        EXPECT_TRUE(recorder->calls.empty());
        EXPECT_FALSE(sessionStored());
        EXPECT_EQ(notifications, 0);
        settle();
        // The same login screen is still up. It is dismissed by hand so that the next case can
        // present its own on the menu.
        EXPECT_EQ(presented<VKAuthController>(), login);
        menu->dismissModalViewController(false);
        settle();
    }
}

TEST_F(VKAuthControllerTest, TheFailurePageClosesTheScreenAndCancels) {
    configure({{"mode", "failure"}});
    startAfresh();
    presentLogin();
    ASSERT_TRUE(waitFor([&] { return !recorder->calls.empty(); }));
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"cancel"});
    EXPECT_FALSE(sessionStored());
    EXPECT_EQ(notifications, 0);
    settle();
    EXPECT_EQ(menu->modalViewController(), nullptr);
    EXPECT_EQ(requestsFor("/login_failure.html"), 0u);
}

// Here the address is a real success page but its session cannot be used. The user sees an alert
// and the delegate hears "cancel", yet the screen stays open, unlike after the failure page.
TEST_F(VKAuthControllerTest, AnUnreadableSessionAlertsCancelsAndTheScreenStays) {
    const Value session =
        Value::dictionary({{"expire", 4102444800}, {"mid", kMid}, {"secret", kSecret}, {"sid", kSid}});
    // Copies the good session and replaces one field, so each case that uses it fails because of
    // that field alone.
    auto with = [&](const char* key, Value value) {
        platform::Dictionary d = session.asDictionary();
        d[key] = std::move(value);
        return Value(d);
    };
    struct Case {
        const char* name;
        platform::Dictionary settings;
    };
    // The raw text is percent-encoded: "%7Bnot%20json" stands for "{not json". Decimal texts are
    // accepted for expire, so "-5" shows that the sign is what is refused. A sid must be text, so
    // the number 5 is refused although mid and expire may be numbers.
    const std::vector<Case> cases = {
        {"not JSON", {{"session_raw", "%7Bnot%20json"}}},
        {"not an object", {{"session", Value::array({1, 2})}}},
        {"mid a word", {{"session", with("mid", "abc")}}},
        {"expire negative text", {{"session", with("expire", "-5")}}},
        {"sid a number", {{"session", with("sid", 5)}}},
        {"secret an object", {{"session", with("secret", Value::dictionary({{"a", 1}}))}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startAfresh();
        // Both settings are emptied before the case sets one of them, so that a session from the
        // previous case cannot stand beside it.
        configure({{"session", Value()}, {"session_raw", Value()}});
        configure(c.settings);
        auto login = presentLogin();
        ASSERT_TRUE(waitFor([&] { return alertShown(); }));
        Alert::Visible alert = Alert::visible();
        EXPECT_EQ(alert.title, "Ошибка");
        EXPECT_EQ(alert.message, "Неожиданный ответ сервера. Повторите попытку позже.");
        EXPECT_EQ(alert.buttons, std::vector<std::string>{"Ok"});
        EXPECT_EQ(recorder->calls, std::vector<std::string>{"cancel"});
        EXPECT_FALSE(sessionStored());
        EXPECT_FALSE(FGVkontakteDispatcher::sharedInstance()->authorized());
        // An alert left unanswered would still be visible in the next case and end its wait at
        // once.
        Alert::answer(0);
        settle();
        EXPECT_EQ(presented<VKAuthController>(), login);
        menu->dismissModalViewController(false);
        settle();
    }
}

// With auto_submit off the login page stays where it is, which leaves time to look at the bar and
// the spinner before Cancel is pressed.
TEST_F(VKAuthControllerTest, CancelClosesWithoutTellingTheDelegateAndTheBarHoldsCancelAndTheSpinner) {
    configure({{"auto_submit", false}});
    auto login = presentLogin();
    const auto& items = login->navigationItem();
    ASSERT_TRUE(items.leftBarButtonItem() && items.rightBarButtonItem());
    EXPECT_EQ(items.rightBarButtonItem()->customView(), login->activityIndicator());
    EXPECT_EQ(login->activityIndicator()->style(), platform::ui::ActivityIndicatorViewStyle::White);
    EXPECT_TRUE(login->activityIndicator()->isAnimating());
    ASSERT_TRUE(waitFor([&] { return requestsFor("/login.php") > 0 && !login->mainWebView()->isLoading(); }));
    EXPECT_FALSE(login->activityIndicator()->isAnimating());
    EXPECT_TRUE(login->activityIndicator()->isHidden());

    // Calls the button's action directly, as a tap would. The screen closes, but the recorder
    // stays empty: Cancel is not reported as authCanceled.
    items.leftBarButtonItem()->action()();
    settle();
    EXPECT_EQ(menu->modalViewController(), nullptr);
    EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(VKAuthControllerTest, TheClientsLoginKeepsTheCookieUntilLogout) {
    auto client = FGVkontakteDispatcher::sharedInstance();
    // The second sign-in starts with a client that is already authorized, so authorized() alone
    // would prove nothing. A rise in the counter above its earlier value shows that a login took
    // place.
    auto signIn = [&] {
        const int before = notifications;
        client->auth();
        settle();
        bool done = waitFor([&] { return notifications > before; });
        settle();
        return done && client->authorized();
    };
    ASSERT_TRUE(signIn());
    ASSERT_TRUE(signIn());
    client->deauth();
    ASSERT_TRUE(signIn());

    // One page per sign-in, in order: the first has no cookie yet, the second sends the one the
    // first left, and the third has none because deauth() came before it.
    Value pages = stats()["login_pages"];
    ASSERT_EQ(pages.asArray().size(), 3u);
    EXPECT_EQ(pages.at(0)["cookie"].asString(), "");
    EXPECT_EQ(pages.at(1)["cookie"].asString(), "vk_login=remembered");
    EXPECT_EQ(pages.at(2)["cookie"].asString(), "");
}

TEST_F(VKAuthControllerTest, WithoutTheSettingsOrTheLinkNothingIsPresented) {
    auto client = FGVkontakteDispatcher::sharedInstance();
    {
        // The empty app id lasts for this block. After it the settings are whole again, so the
        // second half lacks nothing but the screen link.
        testsupport::EnvScope noApp("ALPHABET_CARDS_VKONTAKTE_APP_ID", "");
        platform::Log::Capture log;
        client->auth();
        EXPECT_TRUE(log.contains("not set up"));
    }
    FGVkontakteDispatcher::setPresentingScreenLink(nullptr);
    platform::Log::Capture log;
    client->auth();
    EXPECT_TRUE(log.contains("no screen to present on"));
    EXPECT_EQ(menu->modalViewController(), nullptr);
}

// A whole run: a login, a status, a logout and failed logins.
TEST_F(VKAuthControllerTest, NoSecretOrSessionIdReachesTheLogOrAFile) {
    // Capturing starts before the first login, so the lines of the whole run are searched at the
    // end.
    platform::Log::Capture log;
    auto client = FGVkontakteDispatcher::sharedInstance();
    client->auth();
    settle();
    ASSERT_TRUE(waitFor([&] { return client->authorized(); }));
    settle();

    struct Reply {
        bool done = false;
        void success(const std::string&) { done = true; }
        void fail(const platform::net::HttpResponse&) { done = true; }
    };
    auto reply = std::make_shared<Reply>();
    client->postStatus("status", VKConnection::Success(reply, &Reply::success),
                       VKConnection::Failure(reply, &Reply::fail));
    ASSERT_TRUE(waitFor([&] { return reply->done; }));
    EXPECT_EQ(stats()["statuses"].asArray().size(), 1u);

    client->deauth();
    // This session is unreadable, with a word for mid and no expire, but carries the real sid and
    // secret, so the path that reports the error handles them too.
    configure({{"session", Value::dictionary({{"mid", "x"}, {"sid", kSid}, {"secret", kSecret}})}});
    presentLogin();
    ASSERT_TRUE(waitFor([&] { return alertShown(); }));
    Alert::answer(0);
    menu->dismissModalViewController(false);
    settle();
    configure({{"session", Value()}, {"mode", "ftp"}});
    // This screen is not dismissed here. TearDown() finds it on the menu and does so.
    presentLogin();
    ASSERT_TRUE(waitFor([&] { return log.contains("error loading vkontakte"); }));

    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.find(kSid), std::string::npos) << line;
        EXPECT_EQ(line.find(kSecret), std::string::npos) << line;
        // Catches a logged outcome address even when the values in it are escaped or cut short.
        EXPECT_EQ(line.find("session="), std::string::npos) << line;
    }
    // Searches each file below the home for the value as it is and in base64. Comparing with an
    // empty list makes a failure print the paths found.
    EXPECT_EQ(testsupport::filesHolding(home.path(), kSid), std::vector<std::string>{});
    EXPECT_EQ(testsupport::filesHolding(home.path(), kSecret), std::vector<std::string>{});
}
