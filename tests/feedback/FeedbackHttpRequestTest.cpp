/*
 * Sends feedback through real requests to a local fixture server and checks what each leaves
 * behind: the request the server recorded, the alerts on screen and the log lines. The upload
 * tests build an UploadFixture first, give the server a reply for the feedback path, then call
 * UploadFixture::send, which pumps the main loop until the request object is gone or the wait runs
 * out. takeAlerts then collects the alerts and answers them, so the next check starts with a clear
 * screen. The last test drives a plain HttpRequest through the same fixture.
 */
#include "feedback/FeedbackHttpRequest.h"

#include <gtest/gtest.h>

#include "FeedbackTestSupport.h"
#include "platform/foundation/Log.h"

using namespace platform;
using feedbacktest::deviceFields;
using feedbacktest::sentReply;
using feedbacktest::takeAlerts;
using feedbacktest::text;
using feedbacktest::UploadFixture;

TEST(FeedbackHttpRequest, EscapesAllButLettersDigitsAndFourMarks) {
    EXPECT_EQ(FeedbackHttpRequest::escape("Az09-._~"), "Az09-._~");
    // A space becomes %20 rather than a plus, and a typed plus becomes %2B, so the two cannot be
    // confused on the server.
    EXPECT_EQ(FeedbackHttpRequest::escape("a b&c=d+e"), "a%20b%26c%3Dd%2Be");
    EXPECT_EQ(FeedbackHttpRequest::escape("!*'();:@&=+$,/?%#[]"),
              "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D");
    // Escaping goes by UTF-8 bytes, not characters: Ж is two bytes and gives %D0%96. The newline
    // shows that a byte below 16 keeps its leading zero, %0A.
    EXPECT_EQ(FeedbackHttpRequest::escape("Жук\n"), "%D0%96%D1%83%D0%BA%0A");
    EXPECT_EQ(FeedbackHttpRequest::escape(""), "");
}

// The form as the feedback server reads it, and nothing of a session or of cookies.
TEST(FeedbackHttpRequest, PostsTheSevenFieldsInOrder) {
    UploadFixture f;
    // The one route answers both uploads below, so the second request would carry the session
    // cookie if the first reply's Set-Cookie were kept.
    f.server.route("POST", FeedbackHttpRequest::kFeedbackPath,
                   Value::dictionary({{"json", Value::dictionary({{"ok", 1}})},
                                      {"headers", Value::dictionary({{"Set-Cookie", "session=abc; Path=/"}})}}));
    // The fields are handed over already escaped. The body checked below holds one round of
    // escaping; a second round would turn %20 into %2520.
    const std::string name = FeedbackHttpRequest::escape("Tom & Jerry");
    const std::string message = FeedbackHttpRequest::escape("Привет, мир");
    ASSERT_TRUE(UploadFixture::send(name, "", message));
    ASSERT_TRUE(UploadFixture::send("", FeedbackHttpRequest::escape("a+b@example.org"), "x"));
    // Nothing has taken the first upload's alert yet, so both are read here, one for each send.
    EXPECT_EQ(takeAlerts(), std::vector<std::string>(2, text("FEEDBACK_WAS_SEND")));

    auto requests = f.server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/app/pelkora/feedback");
    EXPECT_EQ(requests[0].header("User-Agent"), "Alphabet Cards/1.0.0");
    EXPECT_EQ(requests[0].header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[0].body, "name=Tom%20%26%20Jerry&email=&text=%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82%2C%20"
                                "%D0%BC%D0%B8%D1%80" + deviceFields());
    // An empty field still sends its key and equals sign, so the order and number of fields stay
    // the same whatever the user leaves out.
    EXPECT_EQ(requests[1].body, "name=&email=a%2Bb%40example.org&text=x" + deviceFields());
    for (const auto& r : requests) {
        EXPECT_EQ(r.header("Cookie"), "") << "no cookie is kept from the first reply";
        EXPECT_EQ(r.header("X-Session-Auth"), "");
    }
}

TEST(FeedbackHttpRequest, TheLogGetsNeitherTheTextsNorTheAddress) {
    UploadFixture f;
    f.server.route("POST", FeedbackHttpRequest::kFeedbackPath, sentReply());
    Log::Capture log;
    ASSERT_TRUE(UploadFixture::send("Secret%20Name", "me%40example.org", "private"));
    takeAlerts();
    // With an empty log the loop below would pass without checking a single line.
    ASSERT_FALSE(log.lines().empty());
    for (const auto& line : log.lines()) {
        // The first three are pieces of the name, address and message that read the same escaped
        // or plain, so either form in the log is found. "pelkora" comes from the upload's path.
        for (const char* personal : {"Secret", "example", "private", "127.0.0.1", "pelkora"})
            EXPECT_EQ(line.find(personal), std::string::npos) << line;
    }
    EXPECT_TRUE(log.contains("Feedback was send"));
}

// Every reply the server might give, with the one alert it brings or none; the request is gone after each.
TEST(FeedbackHttpRequest, EachReplyBringsItsAlertOrNone) {
    UploadFixture f;
    const std::string sent = text("FEEDBACK_WAS_SEND"), invalid = text("INVALID_EMAIL");
    const std::string failed = LocalizedStrings::get("SOME_ERROR");
    // In the table an empty alert means that none is expected, so an empty text here would turn
    // the success cases into checks for silence.
    ASSERT_FALSE(sent.empty());
    ASSERT_FALSE(invalid.empty());
    // The head takes 15 bytes and the tail 2, so a total of 100 gets 83 x's. The total must be at
    // least 17, or the unsigned subtraction wraps round.
    auto padded = [](size_t total) {  // {"ok":1,"pad":"xxx..."} of exactly `total` bytes
        const std::string head = "{\"ok\":1,\"pad\":\"", tail = "\"}";
        return head + std::string(total - head.size() - tail.size(), 'x') + tail;
    };
    struct Case {
        const char* what;
        Value response;
        std::string alert;  // empty: none
        // Set for replies that are not a JSON object: they show no alert and leave only a log
        // entry.
        bool logsUnreadable = false;
    };
    // The reply goes out as raw text, which lets the table send broken JSON and exact byte counts.
    auto body = [](const std::string& b) { return Value::dictionary({{"body", b}}); };
    // The reply's content decides, not its status: code 4 brings the email alert even with status
    // 500. The size limit is inclusive, so one byte past kMaxReplyBytes turns success into the
    // general error.
    const std::vector<Case> cases = {
        {"ok 1", body(R"({"ok":1})"), sent},
        {"ok \"1\"", body(R"({"ok":"1"})"), sent},
        {"ok 1.0", body(R"({"ok":1.0})"), sent},
        {"ok true", body(R"({"ok":true})"), sent},
        {"ok \"1x\", read as its leading digits", body(R"({"ok":"1x"})"), sent},
        {"ok 0", body(R"({"ok":0})"), ""},
        {"ok [1]", body(R"({"ok":[1]})"), ""},
        {"error code 4", body(R"({"ok":0,"error":{"code":4}})"), invalid},
        {"error code \"4\"", body(R"({"ok":0,"error":{"code":"4"}})"), invalid},
        {"error code 5", body(R"({"ok":0,"error":{"code":5}})"), ""},
        {"error as text", body(R"({"ok":0,"error":"4"})"), ""},
        {"code 4 with status 500", Value::dictionary({{"status", 500}, {"body", R"({"error":{"code":4}})"}}), invalid},
        {"not JSON", body("<html>busy</html>"), "", true},
        {"an array", body("[]"), "", true},
        {"empty", body(""), "", true},
        {"three chunks", Value::dictionary({{"body", R"({"ok":1})"}, {"chunk", 3}, {"chunk_delay", 0.05}}), sent},
        {"at the limit", body(padded(HttpRequest::kMaxReplyBytes)), sent},
        {"over the limit", body(padded(HttpRequest::kMaxReplyBytes + 1)), failed},
        {"redirect to ftp",
         Value::dictionary({{"status", 302}, {"headers", Value::dictionary({{"Location", "ftp://127.0.0.1/x"}})}}),
         failed},
        {"no answer in time", Value::dictionary({{"delay", 3}, {"body", R"({"ok":1})"}}), failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case with no recorded requests, which the count of one at the end of the
        // loop depends on.
        f.server.reset();
        f.server.route("POST", FeedbackHttpRequest::kFeedbackPath, c.response);
        Log::Capture log;
        // The half second is the request's own timeout: shorter than the 3 second delay, which
        // must fail, and long enough for the chunks sent 0.05 seconds apart. The wait for the
        // object to go away keeps its longer default.
        EXPECT_TRUE(UploadFixture::send("n", "e", "m", 0.5)) << "the request is gone at its end";
        auto alerts = takeAlerts();
        EXPECT_EQ(alerts, c.alert.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.alert});
        EXPECT_EQ(log.contains("exeption yajl"), c.logsUnreadable);
        // A failed upload is not tried again, and the redirect brings no second request to this
        // server.
        EXPECT_EQ(f.server.requests().size(), 1u);
    }
}

TEST(FeedbackHttpRequest, OfflineOrWithoutAServerNothingIsSent) {
    UploadFixture f;
    // A working route makes a request sent by mistake succeed and be recorded, so the empty list
    // at the end has meaning.
    f.server.route("POST", FeedbackHttpRequest::kFeedbackPath, sentReply());
    net::Reachability::simulateStatusForTesting(net::Reachability::NotReachable);
    EXPECT_TRUE(UploadFixture::send("n", "e", "m"));
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{LocalizedStrings::get("NO_INTERNET")});

    // The network must be up again, or the offline alert would come instead of the one for the
    // missing address.
    net::Reachability::simulateStatusForTesting(net::Reachability::ReachableViaWiFi);
    {
        // Overrides the address the fixture has set with an empty one for this block.
        testsupport::EnvScope none(BuildSettings::environmentName("FeedbackURL"), "");
        EXPECT_EQ(FeedbackHttpRequest::feedbackAddress(), "");
        EXPECT_TRUE(UploadFixture::send("n", "e", "m"));
        EXPECT_EQ(takeAlerts(), std::vector<std::string>{text("FEEDBACK_NOT_SET_UP")});
        // Guards the comparison above, which would also hold if the text were missing and both
        // sides were empty.
        EXPECT_FALSE(text("FEEDBACK_NOT_SET_UP").empty());
    }
    EXPECT_TRUE(f.server.requests().empty());
}

// The base request: a GET without a body, a session identifier as its header.
TEST(HttpRequest, AGetCarriesTheSessionHeader) {
    UploadFixture f;
    f.server.route("GET", "/status", Value::dictionary({{"body", "fine"}}));
    // Passing no body makes this a GET, and "s-1" travels in X-Session-Auth, the header that the
    // feedback uploads leave empty.
    EXPECT_TRUE(
        UploadFixture::runToItsEnd(HttpRequest::initWithUrlString(f.server.url("/status"), "s-1", std::nullopt)));
    EXPECT_TRUE(takeAlerts().empty());
    auto requests = f.server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].body, "");
    EXPECT_EQ(requests[0].header("X-Session-Auth"), "s-1");
    EXPECT_EQ(requests[0].header("Content-Type"), "");
}
