// The client: the signed status call, the stored session and its restore.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"
#include "VKTestSupport.h"

using namespace vktest;
using platform::Value;

namespace {

// Keeps each answer in a list instead of a flag, so a handler called twice shows up as two
// entries. done() is true after either kind of answer, and the tests then check which one came.
struct Reply {
    std::vector<std::string> texts;
    std::vector<platform::net::HttpResponse> failures;
    void success(const std::string& text) { texts.push_back(text); }
    void fail(const platform::net::HttpResponse& failure) { failures.push_back(failure); }
    bool done() const { return !texts.empty() || !failures.empty(); }
};

}  // namespace

class VKontakteClient : public VKFixture {
protected:
    // What the stand-in reads from a body signed with the test's session.
    Value check(FGVkontakteDispatcher::Params params) {
        // The right side of an assignment is evaluated first, so the signature is computed before
        // "sig" becomes a key and does not cover itself. The parameters are a copy, so the
        // caller's table stays unsigned.
        params["sig"] = FGVkontakteDispatcher::sigWithParams(params, kMid, kSecret);
        return server.command(Value::dictionary({{"cmd", "vk_check"},
                                                 {"body", FGVkontakteDispatcher::bodyWithParams(params)},
                                                 {"mid", kMid},
                                                 {"secret", kSecret}}));
    }
    void post(const std::shared_ptr<Reply>& reply, const std::string& text) {
        // sharedInstance() makes the client if there is none, and that restores whatever session
        // is stored at that moment.
        FGVkontakteDispatcher::sharedInstance()->postStatus(text, VKConnection::Success(reply, &Reply::success),
                                                            VKConnection::Failure(reply, &Reply::fail));
    }
};

// The signature covers the values as they are, while the body carries them percent-encoded. The
// signed text is the mid, then each key=value with nothing between them, then the secret.
TEST_F(VKontakteClient, SignsTheRawValuesAndEscapesThemInTheBody) {
    struct Case {
        const char* name;
        FGVkontakteDispatcher::Params params;
        std::vector<std::string> inBody;
    };
    // A space becomes %20 rather than a plus, and each Cyrillic letter becomes its two UTF-8
    // bytes: "К" is %D0%9A. Of the reserved characters + = / ? # and % are escaped, while ~ _ .
    // and - stay as they are.
    const std::vector<Case> cases = {
        {"space, Cyrillic and ampersand",
         {{"text", "Кот & пёс 1"}, {"v", "3.0"}},
         {"text=%D0%9A%D0%BE%D1%82%20%26%20%D0%BF%D1%91%D1%81%201"}},
        {"reserved characters", {{"text", "a+b=c/d?e#f%g~h_i.j-k"}}, {"text=a%2Bb%3Dc%2Fd%3Fe%23f%25g~h_i.j-k"}},
        {"an upper-case key among lower-case ones", {{"beta", "2"}, {"Alpha", "1"}, {"gamma", "3"}}, {"Alpha=1"}},
        {"sid is sent but not signed", {{"sid", kSid}, {"text", "x"}}, {"sid=" + kSid}},
        {"empty value", {{"text", ""}}, {"text="}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Value read = check(c.params);
        EXPECT_TRUE(read["sig_ok"].boolValue()) << read["signed_text"].asString();
        EXPECT_TRUE(read["escaped_ok"].boolValue());
        for (const auto& [key, value] : c.params) EXPECT_EQ(read["params"][key].asString(), value) << key;
        std::string body = FGVkontakteDispatcher::bodyWithParams(c.params);
        for (const auto& part : c.inBody) EXPECT_NE(body.find(part), std::string::npos) << body;
        // The sid travels in the body but must be missing from the signed text. The case that
        // sends one is where this can fail.
        EXPECT_EQ(read["signed_text"].asString().find(kSid), std::string::npos);
    }
    // Keys in the order compared without case, whatever the table's own order.
    EXPECT_EQ(check({{"beta", "2"}, {"Alpha", "1"}, {"gamma", "3"}})["signed_text"].asString(),
              "1001Alpha=1beta=2gamma=3" + kSecret);
}

// Looks at one status call from both ends: first the text that gets signed, rebuilt from the
// client's own parameters, then the real request as the server received and verified it.
TEST_F(VKontakteClient, TheStatusCallIsSignedOverItsFiveKeysAndVerifiedByTheServer) {
    storeSession();
    auto client = FGVkontakteDispatcher::sharedInstance();
    ASSERT_TRUE(client->authorized());

    // Adds to the client's common parameters the two that belong to a status call, so that check()
    // signs what postStatus() is expected to send.
    auto params = client->mutableParams();
    params["text"] = "Привет & hello";
    params["method"] = "activity.set";
    const std::string signedText = check(params)["signed_text"].asString();
    // rfind with position 0 tries the start of the text alone, so a result of 0 means that it
    // begins with the mid followed by api_id.
    EXPECT_EQ(signedText.rfind("1001api_id=" + kAppId, 0), 0u) << signedText;
    EXPECT_TRUE(signedText.ends_with("v=3.0" + kSecret)) << signedText;

    auto reply = std::make_shared<Reply>();
    post(reply, "Привет & hello");
    // The call has been started but not answered: replies arrive while pumpUntil runs, so the
    // count is still 1 here and is back to 0 once the reply is in.
    EXPECT_EQ(client->pendingCalls(), 1u);
    ASSERT_TRUE(platform::test::pumpUntil([&] { return reply->done(); }, 20));
    // The success handler gets the body as raw text, not as a parsed value.
    ASSERT_EQ(reply->texts, std::vector<std::string>{"{\"response\": 1}"});
    EXPECT_EQ(client->pendingCalls(), 0u);
    Value seen = stats();
    EXPECT_EQ(seen["bad_signatures"].intValue(), 0);
    ASSERT_EQ(seen["statuses"].asArray().size(), 1u);
    EXPECT_EQ(seen["statuses"].at(0).asString(), "Привет & hello");
    auto requests = server.requests("/api.php");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_NE(requests[0].body.find("method=activity.set"), std::string::npos);
}

// An HTTP status such as 500 still brings a reply, so its body goes to the success handler. The
// failure handler is for calls that gave no usable reply at all.
TEST_F(VKontakteClient, RepliesOfAnyStatusAreTheirTextAndTransportFailuresGoToTheFailure) {
    storeSession();
    struct Case {
        const char* name;
        Value response;
        std::optional<platform::net::HttpError> error;
        std::string text;
    };
    // The limit is 64 * 1024 = 65536 bytes. A body of 65537 fails as TooLarge, and one of exactly
    // 65536 arrives whole. The redirect fails because its target is an ftp address.
    const std::vector<Case> cases = {
        {"a server error is still a reply", Value::dictionary({{"status", 500}, {"body", "oops"}}), std::nullopt,
         "oops"},
        {"over the limit",
         Value::dictionary({{"repeat", Value::dictionary({{"text", "x"}, {"count", 64 * 1024 + 1}})}}),
         platform::net::HttpError::TooLarge, ""},
        {"exactly the limit", Value::dictionary({{"repeat", Value::dictionary({{"text", "x"}, {"count", 64 * 1024}})}}),
         std::nullopt, std::string(64 * 1024, 'x')},
        {"a redirect elsewhere",
         Value::dictionary(
             {{"status", 302}, {"headers", Value::dictionary({{"Location", "ftp://127.0.0.1/api.php"}})}}),
         platform::net::HttpError::UnsupportedScheme, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        configure({{"reply", c.response}});
        auto reply = std::make_shared<Reply>();
        post(reply, "status");
        ASSERT_TRUE(platform::test::pumpUntil([&] { return reply->done(); }, 20));
        if (c.error) {
            // Stops the case unless there is exactly one failure, since the next line reads the
            // first entry.
            ASSERT_EQ(reply->failures.size(), 1u);
            EXPECT_EQ(reply->failures[0].error, *c.error);
            EXPECT_TRUE(reply->texts.empty());
        } else {
            EXPECT_EQ(reply->texts, std::vector<std::string>{c.text});
        }
    }
}

// Two reasons not to send, tried one after the other: first no session is stored, then there is a
// session but no API address.
TEST_F(VKontakteClient, NothingIsSentWithoutASessionOrWithoutTheSettings) {
    auto reply = std::make_shared<Reply>();
    post(reply, "status");
    EXPECT_EQ(FGVkontakteDispatcher::sharedInstance()->pendingCalls(), 0u);

    storeSession();
    // The client made by the first post found no session. Dropping it lets the next post make one
    // that restores the session just stored, so the missing address is all that holds the call
    // back.
    FGVkontakteDispatcher::resetForTesting();
    testsupport::EnvScope noApi("ALPHABET_CARDS_VKONTAKTE_API_URL", "");
    platform::Log::Capture log;
    post(reply, "status");
    EXPECT_EQ(FGVkontakteDispatcher::sharedInstance()->pendingCalls(), 0u);
    EXPECT_TRUE(log.contains("not set up"));
    // One reply serves both posts, so this covers both. With no call pending, nothing is left that
    // could still answer it.
    EXPECT_FALSE(reply->done());
}

// Each row stores something, makes a new client and checks what the restore did. A restore posts
// one notification; one that finds the session expired also logs out, which posts a second and
// removes the session and the cookies.
TEST_F(VKontakteClient, RestoreSessionTable) {
    struct Case {
        const char* name;
        std::function<void()> stored;
        bool authorized;
        int notifications;
        bool deauth;  // the session and the cookies are gone
    };
    // The stored expiry and this one are read from the clock at different moments: it stands still.
    platform::test::ManualClockScope clock;
    // Equal to the expiry that storeSession() writes, because the clock does not move between the
    // two readings.
    const int64_t later = int64_t(platform::Clock::wallTime()) + 3600;
    auto& defaults = platform::UserDefaults::standard();
    // Having nothing stored is treated like an expired session. A missing secret is different: the
    // client is not authorized, but the other stored parts and the cookies stay.
    const std::vector<Case> cases = {
        {"nothing stored counts as expired", [] {}, false, 2, true},
        {"complete and unexpired", [&] { storeSession(); }, true, 1, false},
        {"no secret",
         [&] {
             storeSession();
             store->remove(FGVkontakteDispatcher::kSecretKey);
         },
         false, 1, false},
        {"expired",
         [&] {
             storeSession();
             // One second in the past, so the session has just run out while the rest of it is
             // complete.
             defaults.setInteger(FGVkontakteDispatcher::kExpireKey, int64_t(platform::Clock::wallTime()) - 1);
         },
         false, 2, true},
        {"numbers stored as decimal texts",
         [&] {
             storeSession();
             // Replaces the integers from storeSession() with texts of the same value. The restore
             // must read them as numbers, since expire() is compared with later below.
             defaults.setString(FGVkontakteDispatcher::kExpireKey, std::to_string(later));
             defaults.setString(FGVkontakteDispatcher::kMidKey, "1001");
         },
         true, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The client goes first, then both stores are emptied, so that a row starts from nothing
        // but what its own step stores.
        FGVkontakteDispatcher::resetForTesting();
        for (const char* key :
             {FGVkontakteDispatcher::kExpireKey, FGVkontakteDispatcher::kMidKey, FGVkontakteDispatcher::kSigKey})
            defaults.removeObjectForKey(key);
        store->values.clear();
        // Written anew for each row, so that a missing file afterwards is the work of that row's
        // restore.
        writeCookieFile();
        c.stored();
        // Set to zero just before sharedInstance(), whose restore is what the row counts.
        notifications = 0;
        platform::Log::Capture log;

        auto client = FGVkontakteDispatcher::sharedInstance();
        EXPECT_EQ(client->authorized(), c.authorized);
        EXPECT_EQ(notifications, c.notifications);
        EXPECT_EQ(log.contains("VKontakte session expired!"), c.deauth);
        EXPECT_EQ(platform::FileUtil::exists(cookieFile()), !c.deauth);
        // In the row without a secret the sid is still in the store, so the store is not empty, in
        // line with no logout having happened.
        EXPECT_EQ(store->values.empty(), c.deauth);
        EXPECT_EQ(defaults.hasKey(FGVkontakteDispatcher::kMidKey), !c.deauth);
        if (c.authorized) {
            EXPECT_EQ(client->mid(), kMid);
            EXPECT_EQ(client->sid(), kSid);
            EXPECT_EQ(client->secret(), kSecret);
            EXPECT_EQ(client->sig(), kSig);
            EXPECT_EQ(client->expire(), later);
        }
        for (const auto& line : log.lines()) {
            EXPECT_EQ(line.find(kSid), std::string::npos) << line;
            EXPECT_EQ(line.find(kSecret), std::string::npos) << line;
        }
        // Asking again gives the same client, not a second one with a restore of its own.
        EXPECT_EQ(FGVkontakteDispatcher::sharedInstance(), client);
    }
}

// Starts with the sid and secret in the user defaults and an empty credential store. Making the
// client must move both across and still end up authorized.
TEST_F(VKontakteClient, CredentialsLeftInTheUserDefaultsMoveToTheCredentialStore) {
    storeSession();
    store->values.clear();
    auto& defaults = platform::UserDefaults::standard();
    defaults.setString(FGVkontakteDispatcher::kSidKey, kSid);
    defaults.setString(FGVkontakteDispatcher::kSecretKey, kSecret);
    // Puts the credentials into the file on disk, so that the search of the file below has
    // something to miss.
    defaults.synchronize();

    EXPECT_TRUE(FGVkontakteDispatcher::sharedInstance()->authorized());
    EXPECT_EQ(store->values[FGVkontakteDispatcher::kSidKey], kSid);
    EXPECT_EQ(store->values[FGVkontakteDispatcher::kSecretKey], kSecret);
    EXPECT_FALSE(defaults.hasKey(FGVkontakteDispatcher::kSidKey));
    EXPECT_FALSE(defaults.hasKey(FGVkontakteDispatcher::kSecretKey));
    // Reads the file itself, because hasKey() would not show whether the removal had been written
    // out.
    auto file = platform::FileUtil::readFile(defaults.filePath());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->find(kSecret), std::string::npos);
    EXPECT_EQ(file->find(kSid), std::string::npos);
}

// A logout must empty three places: the client's own fields, the two stores and the web engine's
// cookie file.
TEST_F(VKontakteClient, DeauthDropsTheStoredSessionAndTheCookiesAndPostsOnce) {
    storeSession();
    auto client = FGVkontakteDispatcher::sharedInstance();
    ASSERT_TRUE(client->authorized());
    writeCookieFile();
    // Making the client has already posted a notification for the restore, so the count starts
    // here to cover deauth() alone.
    notifications = 0;

    client->deauth();
    EXPECT_FALSE(client->authorized());
    EXPECT_EQ(notifications, 1);
    EXPECT_TRUE(store->values.empty());
    // Each of these tests true if it still holds a value, so a single one left behind fails the
    // check.
    EXPECT_FALSE(client->sid() || client->secret() || client->mid() || client->expire() || client->sig());
    for (const char* key :
         {FGVkontakteDispatcher::kExpireKey, FGVkontakteDispatcher::kMidKey, FGVkontakteDispatcher::kSigKey})
        EXPECT_FALSE(platform::UserDefaults::standard().hasKey(key)) << key;
    EXPECT_FALSE(platform::FileUtil::exists(cookieFile()));
}
