/*
 * Checks that start records are stored, sent as JSON and cleared only once the server accepts
 * them, and that a crash report is uploaded with the breadcrumb under the same rule. A local
 * server plays scripted answers, and environment variables supply the addresses. Records and
 * breadcrumb live in the user defaults, so each test that touches them works in a temporary home.
 */
#include "core/statistics/StartStatistics.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <time.h>

#include <map>
#include <regex>

#include "core/statistics/CrashBreadcrumb.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/CrashReporter.h"
#include "platform/testing/TestSupport.h"
#include "support/DeathTestHome.h"
#include "support/FixtureServer.h"

using namespace platform;
using testsupport::FixtureServer;

namespace {

// Points a build setting at an address for the lifetime of the object.
class Setting {
public:
    // Keeps the computed variable name because the destructor needs it. The destructor removes the
    // variable and does not bring back an earlier value, so two objects for one key must not
    // overlap.
    Setting(const char* key, const std::string& value) : name_(BuildSettings::environmentName(key)) {
        ::setenv(name_.c_str(), value.c_str(), 1);
    }
    ~Setting() { ::unsetenv(name_.c_str()); }

private:
    std::string name_;
};

// Null means that the key is absent. Stored text that is not JSON gives the string "unparseable"
// instead, so damaged records cannot pass for cleared ones.
Value storedRecords() {
    auto& d = UserDefaults::standard();
    if (!d.hasKey(StartStatistics::kStatisticsKey)) return Value();
    return Json::parse(d.stringForKey(StartStatistics::kStatisticsKey)).value_or(Value("unparseable"));
}

// Keeps the stored order, so the comparisons also check that new records go to the end.
std::vector<std::string> types(const Value& records) {
    std::vector<std::string> out;
    for (const auto& r : records.asArray()) out.push_back(r["type"].asString());
    return out;
}

}  // namespace

TEST(StartStatistics, RecordsWaitOfflineAndGoOnceAccepted) {
    test::TempHome home;
    FixtureServer server;
    Setting url("StatisticsURL", server.url("/appstart/"));

    // The argument selects the record type: 0 gives offline, 1 wifi and 2 mobile.
    StartStatistics::addStatistics(0);
    StartStatistics::addStatistics(0);
    EXPECT_TRUE(server.requests().empty()) << "offline starts send nothing";
    EXPECT_EQ(types(storedRecords()), (std::vector<std::string>{"offline", "offline"}));

    // Two answers are queued for one path: 500 is served once, then 201 to later requests.
    server.route("POST", "/appstart/", Value::dictionary({{"status", 500}, {"times", 1}}));
    server.route("POST", "/appstart/", Value::dictionary({{"status", 201}}));
    StartStatistics::addStatistics(1);
    EXPECT_EQ(types(storedRecords()), (std::vector<std::string>{"offline", "offline", "wifi"})) << "500 keeps them";
    StartStatistics::addStatistics(2);
    EXPECT_TRUE(storedRecords().isNull()) << "201 is accepted and clears them";

    auto requests = server.requests("/appstart/");
    ASSERT_EQ(requests.size(), 2u);
    const auto& last = requests[1];
    EXPECT_EQ(last.method, "POST");
    EXPECT_EQ(last.header("Content-Type"), "application/json");
    Value body = last.json();
    ASSERT_TRUE(body.isDictionary()) << last.body;
    // The six entries are udid, appName, appVersion, device, os and data; a new one has to be
    // added here too.
    EXPECT_EQ(body.size(), 6u);
    EXPECT_EQ(body["udid"].asString(), Device::current().uniqueIdentifier());
    EXPECT_EQ(body["appName"].asString(), Bundle::infoValue("CFBundleDisplayName").asString());
    EXPECT_EQ(body["appVersion"].asString(), Bundle::version());
    EXPECT_EQ(body["device"].asString(), StartStatistics::getMachine());
    EXPECT_EQ(body["os"].asString(), Device::current().systemVersion());
    EXPECT_EQ(types(body["data"]), (std::vector<std::string>{"offline", "offline", "wifi", "mobile"}));
    for (const auto& record : body["data"].asArray())
        EXPECT_TRUE(std::regex_match(record["date"].asString(), std::regex(R"(\d\d:\d\d \d\d\.\d\d\.\d{4})")))
            << record["date"].asString();
    // Each attempt sends the whole backlog with the new record: three records in the refused
    // request, four in the accepted one.
    EXPECT_EQ(requests[0].json()["data"].size(), 3u);
}

TEST(StartStatistics, OnlyA2xxAnswerClearsTheRecords) {
    test::TempHome home;
    FixtureServer server;
    struct Case {
        std::string url;
        long status;
        bool accepted;
        // Zero leaves the reply without a set length; other values make the server repeat a
        // one-byte text that many times.
        int64_t bodyBytes = 0;
    };
    // The reply limit is inclusive: kMaxReplyBytes is accepted, while one byte more counts as a
    // failure despite status 200, and the records stay.
    const std::vector<Case> cases = {
        {"/ok", 200, true},    {"/created", 201, true},   {"/empty", 204, true},  {"/missing", 404, false},
        {"/broken", 500, false}, {"/moved", 304, false},
        {"/long", 200, true, StartStatistics::kMaxReplyBytes},
        {"/too-long", 200, false, StartStatistics::kMaxReplyBytes + 1},  // no answer is kept
        {"http://127.0.0.1:" + std::to_string(testsupport::unusedLocalPort()) + "/appstart/", 0, false},  // no server at all
    };
    const std::string records = "[{\"date\":\"09:05 01.03.2012\",\"type\":\"wifi\"}]";
    for (const auto& c : cases) {
        // Entries starting with a slash are routed on the test server; the full address is used as
        // it stands and gets no route.
        bool local = c.url[0] == '/';
        Value response = Value::dictionary({{"status", c.status}});
        if (c.bodyBytes) response.set("repeat", Value::dictionary({{"text", "x"}, {"count", c.bodyBytes}}));
        if (local) server.route("POST", c.url, response);
        // Lives for one turn of the loop, so the variable is removed before the next case sets it.
        Setting url("StatisticsURL", local ? server.url(c.url) : c.url);
        // Stored afresh for each case, because an accepted one has removed the key.
        UserDefaults::standard().setString(StartStatistics::kStatisticsKey, records);
        EXPECT_EQ(StartStatistics::sendStatistics(records), c.accepted) << c.url;
        EXPECT_EQ(UserDefaults::standard().hasKey(StartStatistics::kStatisticsKey), !c.accepted) << c.url;
    }
}

TEST(StartStatistics, NothingLeavesWithoutAnAddress) {
    test::TempHome home;
    FixtureServer server;
    // Both calls are online starts, but with no address set the records just pile up.
    StartStatistics::addStatistics(1);
    StartStatistics::addStatistics(2);
    EXPECT_EQ(types(storedRecords()), (std::vector<std::string>{"wifi", "mobile"}));
    EXPECT_TRUE(server.requests().empty());
}

TEST(StartStatistics, TextsAreBuiltByTheJsonGenerator) {
    test::TempHome home;
    FixtureServer server;
    server.route("POST", "/appstart/", Value::dictionary({{"status", 200}}));
    Setting url("StatisticsURL", server.url("/appstart/"));
    // An identifier with a quote and a backslash (40 characters, as the device keeps them).
    const std::string odd = "ab\"cd\\ef" + std::string(32, '0');
    // The literal has 8 characters once its escapes are resolved, and 32 zeros bring it to 40. A
    // body pasted together without escaping would not parse back to this value.
    UserDefaults::standard().setString("DeviceUniqueIdentifier", odd);

    // Damaged records from before are replaced, not spliced into.
    UserDefaults::standard().setString(StartStatistics::kStatisticsKey, "[{\"type\":\"wifi\",\"date\":");
    Log::Capture log;
    StartStatistics::addStatistics(1);
    auto requests = server.requests("/appstart/");
    ASSERT_EQ(requests.size(), 1u);
    Value body = requests[0].json();
    EXPECT_EQ(body["udid"].asString(), odd) << requests[0].body;
    // Only the new record is left: the cut-off text is given up as a whole.
    EXPECT_EQ(types(body["data"]), std::vector<std::string>{"wifi"});
    EXPECT_TRUE(log.contains(requests[0].body)) << "the body goes to the log";
}

TEST(StartStatistics, DateFormats) {
    const char* previous = std::getenv("TZ");
    // Copied because the pointer from getenv may no longer be valid once setenv has changed the
    // variable. Only EXPECT checks follow, so a failed one still reaches the lines that restore
    // the time zone for later tests.
    std::string saved = previous ? previous : "";
    const double march1 = 1330592700;  // 2012-03-01 09:05:00 UTC
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
    EXPECT_EQ(StartStatistics::formatStartDate(march1), "09:05 01.03.2012");
    ::setenv("TZ", "MSK-4", 1);  // the start date is local time
    ::tzset();
    // In a POSIX time zone text the sign is reversed: MSK-4 lies four hours ahead of UTC, so 09:05
    // becomes 13:05.
    EXPECT_EQ(StartStatistics::formatStartDate(march1), "13:05 01.03.2012");
    // The crash date stays in UTC, as its +0000 says, even while the local zone is four hours
    // ahead.
    EXPECT_EQ(StartStatistics::formatCrashDate(march1), "2012-03-01 09:05:00 +0000");
    if (previous) ::setenv("TZ", saved.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
}

TEST(StartStatistics, CrashReportFromACrashedRunIsSentOnceAccepted) {
    // In this style the child process starts the test program again and runs this test from the
    // top up to EXPECT_EXIT, so the lines before it run in both processes.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Parent and child must share one home, because the parent later reads the breadcrumb and the
    // report that the dying child wrote.
    testsupport::DeathTestHome home("AC_CRASH_UPLOAD_TEST_HOME");
    auto reporter = services::CrashReporter::sharedReporter();

    // The previous run: a book screen drew with errors, then the process died.
    EXPECT_EXIT(
        {
            CrashBreadcrumb::enter("Pelkora: Cards controller - opengl");
            CrashBreadcrumb::setDetail("1 opengl errors: 0x500 ");
            reporter->enableCrashReporter();
            ::raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "");

    // The next start.
    UserDefaults::standard().reloadFromDisk();
    ASSERT_TRUE(reporter->hasPendingCrashReport());
    // Read now, because the pending report is gone after the accepted upload and its bytes are
    // compared at the end.
    const std::string report = FileUtil::readFile(reporter->crashReportPath()).value_or("");
    ASSERT_NE(report.find("SIGSEGV"), std::string::npos);

    FixtureServer server;
    StartStatistics::handleCrashReport();  // no address configured: nothing goes, the report stays
    // Leaves time for an upload running in the background to show itself before its absence is
    // checked.
    test::pumpMainLoop(0.2);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(reporter->hasPendingCrashReport());

    Setting url("CrashReportURL", server.url("/stderr"));
    server.route("POST", "/stderr", Value::dictionary({{"status", 503}, {"times", 1}}));
    server.route("POST", "/stderr", Value::dictionary({{"status", 200}}));
    {
        Log::Capture log;
        StartStatistics::handleCrashReport();
        // The log line marks the point where the refusal has been handled. Checking for the report
        // straight after the call could succeed merely because no answer had come yet.
        ASSERT_TRUE(test::pumpUntil([&] { return log.contains("refused with status 503"); }, 10));
        EXPECT_TRUE(reporter->hasPendingCrashReport()) << "a refused upload keeps the report";
    }
    StartStatistics::handleCrashReport();
    ASSERT_TRUE(test::pumpUntil([&] { return !reporter->hasPendingCrashReport(); }, 10));
    StartStatistics::handleCrashReport();  // nothing pending any more
    test::pumpMainLoop(0.2);

    auto requests = server.requests("/stderr");
    // Four calls give two requests: the first had no address and the last had no report, leaving
    // the refused upload and the accepted one.
    ASSERT_EQ(requests.size(), 2u);
    // Index 1 is the second request, the one that was accepted.
    Value form = server.parseForm(1);
    EXPECT_TRUE(form["defects"].empty());
    std::map<std::string, std::string> fields;
    std::string attachName, attachBytes;
    for (const auto& part : form["parts"].asArray()) {
        // Content that does not decode counts as empty, so the comparisons below fail instead of
        // reading a missing value.
        auto bytes = Base64::decode(part["content_base64"].asString()).value_or(Data());
        std::string content(bytes.begin(), bytes.end());
        if (part["name"].asString() == "attach") {
            attachName = part["filename"].asString();
            attachBytes = content;
        } else {
            fields[part["name"].asString()] = content;
        }
    }
    EXPECT_EQ(fields["udid"], Device::current().uniqueIdentifier());
    EXPECT_EQ(fields["app"], Bundle::infoValue("CFBundleIdentifier").asString());
    EXPECT_EQ(fields["version"], Bundle::version());
    EXPECT_EQ(fields["device"], StartStatistics::getMachine());
    EXPECT_EQ(fields["os_version"], Device::current().systemVersion());
    // This text was set in the child process, so finding it here shows that the breadcrumb
    // survived the crash.
    EXPECT_EQ(fields["error"], "Pelkora: Cards controller - opengl [[1 opengl errors: 0x500 ]]");
    // The time is that of the stored breadcrumb, not of the upload.
    EXPECT_EQ(fields["time"], StartStatistics::formatCrashDate(
                                  UserDefaults::standard().objectForKey("crashDate").asDate().seconds));
    // The attachment is kept apart, so the seven are udid, app, version, device, os_version, error
    // and time.
    EXPECT_EQ(fields.size(), 7u);
    EXPECT_EQ(attachName, "pending.crash");
    EXPECT_EQ(attachBytes, report);
}
