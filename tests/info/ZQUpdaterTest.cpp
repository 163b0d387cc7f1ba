// The conditional update of the about page against the fixture server: the condition date, the
// answers that change nothing, the stamp, the language key, the limits and the report.
#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "info/ZQUpdater.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/TestSupport.h"
#include "support/EnvScope.h"
#include "support/FixtureServer.h"

using platform::FileUtil;
using platform::Value;
using testsupport::EnvScope;
using testsupport::FixtureServer;

namespace {

// 2023-11-14 12:00:00 GMT, a Tuesday.
constexpr double kNoon = 1699963200;

// The reports, with the thread each came on.
struct Reports {
    // The observer takes notifications posted with the updater's own object, and its callback runs
    // on the posting thread, so the same call that stores the user info can note which thread
    // reported.
    Reports()
        : token(platform::NotificationCenter::defaultCenter().addObserver(
              kZQUpdaterSucceed, ZQUpdater::notificationObject(), [this](const platform::Notification& n) {
                  std::lock_guard<std::mutex> lock(mutex);
                  infos.push_back(n.userInfo);
                  threads.push_back(std::this_thread::get_id());
              })) {}
    size_t count() {
        // Reports arrive on the updater's thread while the test polls from its own, so the size is
        // read under the lock that guards the pushes.
        std::lock_guard<std::mutex> lock(mutex);
        return infos.size();
    }
    std::mutex mutex;
    // Filled together with threads under one lock, so the same index in both describes one report.
    std::vector<Value> infos;
    std::vector<std::thread::id> threads;
    // Declared last, so the mutex and both vectors exist before the observer is registered and the
    // token is destroyed before they are.
    platform::ObserverToken token;
};

// The order of the fields matters: remote is built from server and local from home, so both
// sources must be declared first. Reports starts listening before a test body can start an update.
class ZQUpdaterTest : public ::testing::Test {
protected:
    // The update as the background thread runs it.
    void update(const std::string& remote) {
        // The join makes the update complete before the helper returns, its report included. That
        // is why tests may read the file and reports.infos straight afterwards without the lock,
        // and why capturing by reference holds.
        std::thread worker([&] { ZQUpdater::downloadFileIfUpdated(local, remote); });
        worker.join();
    }
    void writeLocal(const std::string& text, double modified) {
        ASSERT_TRUE(FileUtil::writeFileAtomically(local, text));
        // The date is set after the text, since writing the file would give it the current time.
        ASSERT_TRUE(FileUtil::setModificationTime(local, modified));
    }
    // A missing file reads as "(none)", which keeps it apart from an empty one; localDate uses -1
    // in the same way.
    std::string localText() const { return FileUtil::readFile(local).value_or("(none)"); }
    double localDate() const { return FileUtil::modificationTime(local).value_or(-1); }
    void serve(const Value& response) {
        // The reset also drops the requests recorded so far, so sent() counts from the latest
        // serve. The route has to be added after it.
        server.reset();
        server.route("POST", "/about/en", response);
    }
    std::vector<testsupport::RecordedRequest> sent() { return server.requests("/about/en"); }

    platform::test::TempHome home;
    EnvScope online{"ALPHABET_CARDS_NETWORK", "wifi"};
    FixtureServer server;
    std::string remote = server.url("/about/en");
    std::string local = home.caches() + "/about_eng.html";
    Reports reports;
};

}  // namespace

TEST(ZQUpdaterDates, AreRfc1123InEnglishAndGmt) {
    EXPECT_EQ(ZQUpdater::httpDate(kNoon), "Tue, 14 Nov 2023 12:00:00 GMT");
    EXPECT_EQ(ZQUpdater::httpDate(0), "Thu, 01 Jan 1970 00:00:00 GMT");
    EXPECT_EQ(ZQUpdater::parseHttpDate("Tue, 14 Nov 2023 12:00:00 GMT"), kNoon);
    // Each string spoils one thing: nothing at all, no zone, a zone other than GMT, the older form
    // with dashes, an unknown month, hour 25, and text after a complete date.
    for (const char* bad : {"", "Tue, 14 Nov 2023 12:00:00", "Tue, 14 Nov 2023 12:00:00 UTC", "Tuesday, 14-Nov-23 12:00:00 GMT",
                            "Tue, 14 Foo 2023 12:00:00 GMT", "Tue, 14 Nov 2023 25:00:00 GMT", "Tue, 14 Nov 2023 12:00:00 GMT x"})
        EXPECT_EQ(ZQUpdater::parseHttpDate(bad), std::nullopt) << bad;
}

// The condition is the file's date three hours back, written the same under a Russian locale and a
// time zone far from GMT.
TEST_F(ZQUpdaterTest, AFileOfNoonAsksForCopiesNewerThanNineGmtWhateverTheLocale) {
    writeLocal("old", kNoon);
    // A 304 leaves the file and its date alone, so the second update below starts from the same
    // noon.
    serve(Value::dictionary({{"status", 304}}));
    update(remote);

    platform::test::TempDir locales;
    // The locale is compiled into a temporary folder, so the machine need not have it installed.
    // If localedef fails, the Russian half is left out and one request is expected instead of two.
    const bool russian = std::system(("localedef -i ru_RU -f UTF-8 " + locales.path() + "/ru_RU.UTF-8 >/dev/null 2>&1").c_str()) == 0;
    if (russian) {
        // The C library looks for locales in LOCPATH, so it must be set before setlocale. Noon GMT
        // is 15:00 in Moscow: a condition written in local time would say 12:00 instead of 09:00,
        // and a localised one would have Russian names.
        EnvScope path("LOCPATH", locales.path());
        EnvScope zone("TZ", "Europe/Moscow");
        tzset();
        ASSERT_TRUE(std::setlocale(LC_ALL, "ru_RU.UTF-8"));
        update(remote);
        std::setlocale(LC_ALL, "C");
    }
    // Called after the block, once the Moscow zone's scope has ended, so that the C library drops
    // the zone it took up inside.
    tzset();

    auto requests = sent();
    ASSERT_EQ(requests.size(), russian ? 2u : 1u);
    for (const auto& request : requests) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_TRUE(request.body.empty());
        EXPECT_EQ(request.header("If-Modified-Since"), "Tue, 14 Nov 2023 09:00:00 GMT");
    }
    EXPECT_EQ(localText(), "old");
    EXPECT_EQ(localDate(), kNoon);
    EXPECT_EQ(reports.count(), 0u);
    // The time of the update is stored after a 304 too, although no page came.
    EXPECT_TRUE(platform::UserDefaults::standard().objectForKey(ZQUpdater::kLastUpdateKey).isDate());
    // Skipping comes last, so the checks under C have already run and can still fail the test.
    if (!russian) GTEST_SKIP() << "cannot build the ru_RU locale here; the GMT form was checked under C only";
}

TEST_F(ZQUpdaterTest, WithoutAFileItAsksWithoutConditionAndTheAnswerMakesAndStampsTheFile) {
    serve(Value::dictionary({{"body", "<p>new</p>"}, {"headers", Value::dictionary({{"Last-Modified", "Tue, 14 Nov 2023 12:00:00 GMT"}})}}));
    update(remote);
    ASSERT_EQ(sent().size(), 1u);
    // An absent header reads as an empty string here.
    EXPECT_EQ(sent()[0].header("If-Modified-Since"), "");
    EXPECT_EQ(localText(), "<p>new</p>");
    // The file takes the server's date, not the time of the download, and the next condition is
    // counted from it.
    EXPECT_EQ(localDate(), kNoon);
    ASSERT_EQ(reports.count(), 1u);
    EXPECT_EQ(reports.infos[0], Value::dictionary({{"Remote", remote}, {"Local", local}}));
    EXPECT_NE(reports.threads[0], std::this_thread::get_id());  // on the updater's thread
}

// Covers refusals by status, by size at one byte over the limit, by redirect to the local file
// itself, and by length, where 4 bytes come out of 100 announced. The empty page carries a date
// one day later, so a stamp without a write would show.
TEST_F(ZQUpdaterTest, AnswersWithoutANewPageChangeNothingAndReportNothing) {
    struct Case {
        const char* what;
        Value response;
    };
    const Case cases[] = {
        {"not modified", Value::dictionary({{"status", 304}})},
        {"empty page", Value::dictionary({{"body", ""}, {"headers", Value::dictionary({{"Last-Modified", "Wed, 15 Nov 2023 12:00:00 GMT"}})}})},
        {"server error", Value::dictionary({{"status", 500}, {"body", "broken"}})},
        {"created", Value::dictionary({{"status", 201}, {"body", "not quite"}})},
        {"over the limit", Value::dictionary({{"repeat", Value::dictionary({{"text", "x"}, {"count", ZQUpdater::kMaxFileBytes + 1}})}})},
        {"redirect to a file", Value::dictionary({{"status", 302}, {"headers", Value::dictionary({{"Location", "file://" + local}})}})},
        {"cut short", Value::dictionary({{"body", "half"}, {"length", 100}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew for each case, so a page damaged by one case cannot fail the next.
        writeLocal("old", kNoon);
        serve(c.response);
        update(remote);
        EXPECT_EQ(sent().size(), 1u);
        EXPECT_EQ(localText(), "old");
        EXPECT_EQ(localDate(), kNoon);
    }
    // The same Reports listens through the whole loop, so this zero covers all the cases at once.
    EXPECT_EQ(reports.count(), 0u);
}

TEST_F(ZQUpdaterTest, APageWithoutADateOrWithADateThatDoesNotReadIsStampedNow) {
    for (const char* lastModified : {"", "yesterday"}) {
        SCOPED_TRACE(lastModified);
        writeLocal("old", kNoon);
        Value headers = Value::dictionary();
        // The empty string stands for an answer with no Last-Modified at all, not for an empty
        // header.
        if (*lastModified) headers.set("Last-Modified", lastModified);
        serve(Value::dictionary({{"body", "fresh"}, {"headers", headers}}));
        const double before = platform::Clock::wallTime();
        update(remote);
        EXPECT_EQ(localText(), "fresh");
        // One second of slack on either side allows for rounding in file times; the old date of
        // 2023 is far outside it.
        EXPECT_GE(localDate(), before - 1);
        EXPECT_LE(localDate(), platform::Clock::wallTime() + 1);
    }
    EXPECT_EQ(reports.count(), 2u);
}

// A stored language other than the address's makes any copy on the server newer.
TEST_F(ZQUpdaterTest, TheStoredLanguageDecidesBetweenTheFilesDateAndTheStartOfTime) {
    struct Case {
        std::optional<Value> lastLang;
        const char* condition;
    };
    const Case cases[] = {
        {std::nullopt, "Tue, 14 Nov 2023 09:00:00 GMT"},
        {Value("en"), "Tue, 14 Nov 2023 09:00:00 GMT"},
        {Value("ru"), "Thu, 01 Jan 1970 00:00:00 GMT"},
        {Value(""), "Thu, 01 Jan 1970 00:00:00 GMT"},
        {Value(5), "Tue, 14 Nov 2023 09:00:00 GMT"},  // no text: as if absent
    };
    auto& defaults = platform::UserDefaults::standard();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        writeLocal("old", kNoon);
        // The defaults outlast one pass of the loop, so the case without a language has to remove
        // the key left by an earlier one.
        if (c.lastLang) defaults.setObject(ZQUpdater::kLastLangKey, *c.lastLang);
        else defaults.removeObjectForKey(ZQUpdater::kLastLangKey);
        serve(Value::dictionary({{"status", 304}}));
        update(remote);
        // An assertion, because the next line reads the first request and must not run on an empty
        // list.
        ASSERT_EQ(sent().size(), 1u);
        EXPECT_EQ(sent()[0].header("If-Modified-Since"), c.condition);
    }
    // Without a file too, another language sends the start of time.
    FileUtil::remove(local);
    defaults.setString(ZQUpdater::kLastLangKey, "ru");
    serve(Value::dictionary({{"status", 304}}));
    update(remote);
    EXPECT_EQ(sent()[0].header("If-Modified-Since"), "Thu, 01 Jan 1970 00:00:00 GMT");
}

// The page's path is taken by a folder: no copy can be written there, and the folder keeps its date,
// so the next attempt asks again.
TEST_F(ZQUpdaterTest, APageThatCannotBeWrittenKeepsTheOldDateAndIsNotReported) {
    ASSERT_TRUE(FileUtil::createDirectories(local));
    ASSERT_TRUE(FileUtil::setModificationTime(local, kNoon));
    // The offered date is a day after the folder's, so stamping after the failed write would
    // change localDate.
    serve(Value::dictionary({{"body", "new"}, {"headers", Value::dictionary({{"Last-Modified", "Wed, 15 Nov 2023 12:00:00 GMT"}})}}));
    update(remote);
    EXPECT_EQ(sent().size(), 1u);
    EXPECT_TRUE(FileUtil::isDirectory(local));
    EXPECT_EQ(localDate(), kNoon);
    EXPECT_EQ(reports.count(), 0u);
}

TEST_F(ZQUpdaterTest, OfflineNothingIsSentOrStored) {
    EnvScope offline("ALPHABET_CARDS_NETWORK", "offline");
    writeLocal("old", kNoon);
    // A page is ready to be served, so a request sent by mistake would show in both the record and
    // the file.
    serve(Value::dictionary({{"body", "new"}}));
    update(remote);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(localText(), "old");
    // Unlike after a 304, no time is stored: an attempt made offline does not count as an update.
    EXPECT_FALSE(platform::UserDefaults::standard().hasKey(ZQUpdater::kLastUpdateKey));
    EXPECT_EQ(reports.count(), 0u);
}

// Against a server that honours "If-Modified-Since": the three hours back make a copy up to three
// hours older than the file's date count as newer.
TEST_F(ZQUpdaterTest, AServerThatHonoursTheConditionAnswersOnlyCopiesNewerThanThreeHoursBeforeTheFile) {
    FixtureServer pages(FixtureServer::Options{{AC_SOURCE_DIR "/tests/info/about_server.py"}, {}, {}, {}});
    const std::string address = pages.url("/about/en");
    auto put = [&](const char* body, double modified) {
        pages.command(Value::dictionary({{"cmd", "about_page"}, {"path", "/about/en"}, {"body", body}, {"modified", modified}}));
    };
    writeLocal("old", kNoon);
    // The file's noon gives the condition 09:00. This copy is of 08:00, so the server has nothing
    // newer to send.
    put("four hours older", kNoon - 4 * 3600);
    update(address);
    EXPECT_EQ(pages.requests().size(), 1u);
    EXPECT_EQ(localText(), "old");

    // A copy of 10:00 is older than the file but newer than 09:00, so it is sent and replaces the
    // page.
    put("two hours older", kNoon - 2 * 3600);
    // This call does its work on another thread and the test does not join it, so the main loop is
    // pumped until the report arrives, for at most 30 seconds.
    ZQUpdater::downloadInBackgroundFileIfUpdated(local, address);
    ASSERT_TRUE(platform::test::pumpUntil([&] { return reports.count() == 1; }, 30));
    EXPECT_EQ(localText(), "two hours older");
    // The date moves back from 12:00 to 10:00, as the stamp follows the server's copy even when it
    // is the older one.
    EXPECT_EQ(localDate(), kNoon - 2 * 3600);
    EXPECT_NE(reports.threads[0], std::this_thread::get_id());
}
