/*
 * Runs set installation from end to end against a local HTTP server, with a temporary home folder
 * and a fixture bundle. The Installation fixture adds sets that are not downloaded, starts a
 * download and waits for the catalogue; the tests then compare state, files, database rows, logged
 * reasons, alerts and the requests the server received. ReportSpy is the sets' delegate and
 * records state changes together with whether the set's lock was free. SetUp fills the bundle
 * before it asks for the manager, and TearDown waits for the manager's work before resetting it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "SetServerTestSupport.h"
#include "core/server/FileDownloader.h"
#include "core/catalogue/SQLiteDatabase.h"
#include "core/catalogue/SQLiteStatement.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/ui/Alert.h"

using namespace cards_test;
using namespace setserver_test;
using platform::FileUtil;
using platform::ui::Alert;

namespace {

// Records every report with the progress of that moment, and whether the set's lock was free then.
// Like the main menu, it hands each report to the main thread and waits there.
class ReportSpy : public CardSetDelegate {
public:
    struct Report {
        int state;
        float progress;
        bool lockFree;      // on another thread, while the report was being made
        bool mainLockFree;  // on the main thread, while the reporting thread waited for it
    };
    void cardSetChangedState(CardSet& set, int state) override {
        // Probed before going to the main thread. The reporting thread waits there, so if it held
        // the set's lock, a main thread that wanted the set would wait for it in turn and neither
        // could go on.
        bool free = tryLock(set);
        Report report{state, set.downloadProgress(), free, free};
        if (!platform::MainThread::isMainThread())
            platform::MainThread::callAndWait([&] { report.mainLockFree = tryLock(set); });
        // Taken after the main thread has answered, so the spy's own mutex is not held across that
        // wait. It guards the list, which is filled on the reporting thread and read by the test.
        std::lock_guard<std::mutex> lock(mutex);
        reports.push_back(report);
    }
    std::vector<Report> taken() {
        std::lock_guard<std::mutex> lock(mutex);
        return reports;
    }
    std::vector<int> states() {
        std::vector<int> out;
        for (const auto& r : taken()) out.push_back(r.state);
        return out;
    }

private:
    // The try needs a thread that cannot own the lock: a recursive mutex would let its owner in
    // again and hide that it is held, and on a plain mutex the call would be undefined. After the
    // join the result can be read.
    static bool tryLock(CardSet& set) {
        bool free = false;
        std::thread([&] {
            free = set.lock().try_lock();
            if (free) set.lock().unlock();
        }).join();
        return free;
    }
    std::mutex mutex;
    std::vector<Report> reports;
};

class Installation : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* language : {"en.lproj", "ru.lproj"})
            FileUtil::copyRecursive(AC_SOURCE_DIR "/resources/" + std::string(language), bundle.path(language));
        bundle.writeSetList({setEntry("0", "Звери", true, {cardEntry("1", "А", "Аист", "aist")})});
        catalogue = &CardSetsManager::manager();
        waitForCatalogue();
    }
    void TearDown() override {
        waitForCatalogue();
        while (Alert::isVisible()) Alert::answer(0);
        // Dropped last, once the work has ended and the open alerts are answered, so nothing of
        // this test reaches the next one's manager.
        CardSetsManager::resetForTesting();
    }

    // A set of the catalogue that is not downloaded, with two cards.
    std::shared_ptr<CardSet> addSet(const std::string& id, const std::string& explicitURL = "") {
        // Held over the inserts and the settings after them, so a thread that takes the lock does
        // not meet the set without its cards or delegate.
        std::lock_guard<std::recursive_mutex> lock(catalogue->lock());
        auto set = catalogue->insertSet(setEntry(id, "Set " + id, false));
        catalogue->insertOrUpdateCardsIntoSet({cardEntry("a", "A", "Ant", "ant", "sounds/ant.caf"),
                                               cardEntry("b", "B", "Bee", "bee", "sounds/bee.caf")},
                                              set);
        set->setExplicitURL(explicitURL);
        // Attaches the spy of this moment; a test that wants separate reports has to replace spy
        // before adding the set.
        set->setDelegate(spy);
        return set;
    }
    // The name ending in a slash is a folder entry. bee.caf is given as a repeat: three bytes 1000
    // times, 3000 bytes in all.
    static std::vector<Value> setFiles() {
        return {Value::dictionary({{"name", "ant~ipad.png"}, {"text", "ant picture"}}),
                Value::dictionary({{"name", "bee~ipad.png"}, {"text", "bee picture"}}),
                Value::dictionary({{"name", "sounds/"}, {"text", ""}}),
                Value::dictionary({{"name", "sounds/ant.caf"}, {"text", "ant sound"}}),
                Value::dictionary({{"name", "sounds/bee.caf"}, {"repeat", "bzz"}, {"count", 1000}})};
    }
    // Starts the download as the main menu does and waits for the installation and its save.
    void download(const std::shared_ptr<CardSet>& set) {
        set->download();
        // A failed ASSERT leaves this helper but not the test that called it, so the test's own
        // checks still run.
        ASSERT_TRUE(waitForCatalogue());
        platform::test::pumpMainLoop();
    }
    std::string archivePath(const std::string& id) const { return home.caches() + "/resources-" + id + ".zip"; }

    platform::test::TempHome home;
    FixtureBundle bundle;
    SetServerFixture server;
    ProtocolScope protocol;
    // In these tests 0 means no connection, while 1 and 2 both count as connected; going from 1 to
    // 2 is still a connection change.
    NetworkScope network{1};
    CardSetsManager* catalogue = nullptr;
    std::shared_ptr<ReportSpy> spy = std::make_shared<ReportSpy>();
};

}  // namespace

TEST_F(Installation, ASetListedByTheServerIsDownloadedAndInstalled) {
    server.serveList("61", {setEntry("0", "Звери", true),
                            setEntry("7", "Seven", false, {cardEntry("a", "A", "Ant", "ant", "sounds/ant.caf")})});
    server.setURL("7", server.serveArchive("/archives/seven.zip", setFiles()));
    ASSERT_TRUE(runAndWait([p = protocol.protocol] { p->sendSetListUpdateRequest(); }));
    auto seven = catalogue->getSetWithId("7");
    ASSERT_TRUE(seven);
    EXPECT_EQ(seven->state(), CardSet::kNotDownloaded);
    seven->setDelegate(spy);

    download(seven);
    EXPECT_EQ(seven->state(), CardSet::kDownloaded);
    EXPECT_TRUE(seven->isDownloaded());
    EXPECT_FALSE(seven->downloadInProgress());
    EXPECT_FALSE(Alert::isVisible());
    auto states = spy->states();
    // At least four, so that the first report is not one of the last three. How many lie between
    // depends on how the archive arrives, so the two ends alone are compared.
    ASSERT_GE(states.size(), 4u);
    EXPECT_EQ(states.front(), CardSet::kDownloading);
    EXPECT_EQ(std::vector<int>(states.end() - 3, states.end()), (std::vector<int>{4, 6, 6}));
    EXPECT_EQ(FileUtil::readFile(seven->homeFolder() + "ant~ipad.png"), "ant picture");
    EXPECT_EQ(FileUtil::readFile(seven->homeFolder() + "sounds/ant.caf"), "ant sound");
    EXPECT_TRUE(CardSetsManager::hasCardFiles(*seven->cardWithId("a")));
    EXPECT_FALSE(FileUtil::exists(archivePath("7")));

    // The set request named the set and was signed; the store knows the set is installed.
    auto posts = server.posts();
    ASSERT_EQ(posts.size(), 3u);  // two list requests, then the set request
    EXPECT_EQ(posts[2].json()["set_id"], Value("7"));
    EXPECT_EQ(server.badSignatures(), 0);
    {
        // The block closes this connection before the catalogue is restarted. SQLite counts bound
        // parameters from 1 but result columns from 0.
        SQLiteDatabase db(catalogue->databasePath());
        auto row = db.prepare("SELECT downloaded FROM sets WHERE id = ?");
        ASSERT_TRUE(row && row->bind(1, std::string("7")));
        ASSERT_EQ(row->step(), SQLiteStatement::StepResult::Row);
        EXPECT_EQ(row->intValue(0), 1);
    }
    // The flag is read through the restarted manager; seven would still show the value it had in
    // memory.
    auto& again = restartCatalogue();
    ASSERT_TRUE(again.waitUntilFilled(10));
    ASSERT_TRUE(again.getSetWithId("7"));
    EXPECT_TRUE(again.getSetWithId("7")->isDownloaded());
}

TEST_F(Installation, AnExplicitAddressNeverAsksTheServer) {
    auto set = addSet("8", server.serveArchive("/archives/eight.zip", setFiles()));
    // Starting the catalogue has already sent posts, so the count is compared with its value
    // before the download and not with 0.
    size_t before = server.posts().size();
    download(set);
    EXPECT_TRUE(set->isDownloaded());
    EXPECT_EQ(server.posts().size(), before);
    EXPECT_EQ(FileUtil::readFile(set->homeFolder() + "bee~ipad.png"), "bee picture");
}

TEST_F(Installation, EveryFailureEndsNotDownloadedWithTheAlert) {
    const std::string zip = server.serveArchive("/archives/good.zip", setFiles());
    struct Case {
        const char* name;
        std::function<std::string(const std::string& id)> prepare;  // answers the explicit address
        std::string reason;
    };
    auto route = [&](const std::string& path, Value response) {
        server.http().route("GET", path, response);
        return server.url(path);
    };
    // The first four cases give no explicit address, so the set request goes out and its reply is
    // at fault. The others give one, so the failure comes from the connection, the transfer or the
    // unpacking.
    const Case cases[] = {
        {"no address from the server", [&](const std::string&) { return ""; }, "server couldn't return zip url"},
        {"an empty address", [&](const std::string& id) { server.setURL(id, ""); return ""; },
         "server couldn't return zip url"},
        {"an address of a wrong type", [&](const std::string& id) { server.setURL(id, 5); return ""; },
         "server couldn't return zip url (set_url is integer)"},
        {"a set answer that is no JSON",
         [&](const std::string&) {
             server.http().route("POST", kEndpointPath, Value::dictionary({{"body", "oops"}, {"times", 1}}));
             return "";
         },
         "Server replied with no JSON"},
        {"404", [&](const std::string&) { return route("/missing.zip", Value::dictionary({{"status", 404}, {"body", "not here"}})); },
         "server replied with bad zip"},
        {"an empty body", [&](const std::string&) { return route("/empty.zip", Value::dictionary({{"body", ""}})); },
         "server replied with empty data"},
        {"a truncated transfer",
         [&](const std::string&) { return route("/short.zip", Value::dictionary({{"body", "PK\x03\x04"}, {"length", 100000}})); },
         "unable to download data from server"},
        {"a truncated archive",
         [&](const std::string&) {
             // This transfer is complete but the archive is cut, so unpacking fails. In the case
             // before, 100000 bytes are announced and 4 arrive, so the transfer itself fails;
             // hence the different reasons.
             return server.serveArchive("/cut.zip", setFiles(), Value::dictionary({{"truncate", 200}}));
         },
         "server replied with bad zip"},
        {"no archive", [&](const std::string&) { return route("/junk.zip", Value::dictionary({{"body", "PK but not a zip"}})); },
         "server replied with bad zip"},
        {"no connection", [&](const std::string&) { network.set(0); return zip; },
         "unable to download data from server (NO_INTERNET"},
        {"a refused connection",
         [&](const std::string&) { return "http://127.0.0.1:" + std::to_string(testsupport::unusedLocalPort()) + "/a.zip"; },
         "unable to download data from server"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string id = "f" + std::to_string(++n);
        // Undoes the offline case. The refused connection comes after it and, if still offline,
        // would end before a connection was tried.
        network.set(1);
        auto set = addSet(id);
        set->setExplicitURL(c.prepare(id));
        // Odd cases run in English and even ones in Russian: f1 expects the title Error, f2 the
        // Russian one.
        std::string language = n % 2 ? "en" : "ru";
        platform::LocalizedStrings::setLanguage(language);
        platform::Log::Capture log;
        download(set);
        EXPECT_EQ(set->state(), CardSet::kNotDownloaded);
        EXPECT_FALSE(set->downloadInProgress());
        EXPECT_FALSE(set->isDownloaded());
        // One spy gathers the reports of all the cases, so just the last entry is sure to belong
        // to this one.
        EXPECT_EQ(spy->states().back(), CardSet::kNotDownloaded);
        EXPECT_TRUE(log.contains("ERROR DOWNLOADING DATA FOR SET: " + id + ", error: ")) << c.reason;
        EXPECT_TRUE(log.contains(c.reason)) << c.reason;
        ASSERT_TRUE(Alert::isVisible());
        auto alert = Alert::visible();
        EXPECT_EQ(alert.title, language == "en" ? "Error" : "Ошибка");
        EXPECT_EQ(alert.message, platform::LocalizedStrings::get("CANNOT_GET_SET_DATA"));
        // If a missing text came back as its key, the comparison above would agree with itself;
        // this makes sure a real text was found.
        EXPECT_NE(alert.message, "CANNOT_GET_SET_DATA");
        EXPECT_EQ(alert.buttons, std::vector<std::string>{platform::LocalizedStrings::get("OK")});
        // Left open, this alert would still be there in the next case and could pass for its own.
        Alert::answer(0);
        EXPECT_FALSE(Alert::isVisible());
    }
    // The language is set by a static call and would carry over into later tests.
    platform::LocalizedStrings::setLanguage("");
    // Without a connection the archive was never asked for.
    EXPECT_EQ(server.http().requests("/archives/good.zip").size(), 0u);
}

TEST_F(Installation, HostileEntriesAreRefusedAndTheRestInstalls) {
    auto files = setFiles();
    // Seen from the set's folder, the first name leads up to the caches folder, and so does the
    // second, which goes down into sounds and then up twice. The third is absolute and must not
    // turn up inside the set's folder either.
    for (const char* name : {"../escape.txt", "sounds/../../escape2.txt", "/absolute.txt"})
        files.push_back(Value::dictionary({{"name", name}, {"text", "outside"}}));
    auto set = addSet("9", server.serveArchive("/archives/hostile.zip", files));
    platform::Log::Capture log;
    download(set);
    EXPECT_TRUE(set->isDownloaded());
    EXPECT_EQ(FileUtil::readFile(set->homeFolder() + "sounds/bee.caf")->size(), 3000u);
    EXPECT_FALSE(FileUtil::exists(home.caches() + "/escape.txt"));
    EXPECT_FALSE(FileUtil::exists(home.caches() + "/escape2.txt"));
    EXPECT_FALSE(FileUtil::exists(set->homeFolder() + "absolute.txt"));
    EXPECT_TRUE(log.contains("../escape.txt"));
    EXPECT_FALSE(Alert::isVisible());
}

TEST_F(Installation, ProgressIsReportedWhileTheArchiveArrivesWithoutHoldingTheSetsLock) {
    // 40000 random bytes, stored uncompressed and sent 8000 at a time, make at least five chunks
    // with pauses of 0.15 s, which leaves time for several reports during the transfer. The fixed
    // seed keeps the bytes the same on each run.
    std::vector<Value> files = {Value::dictionary({{"name", "ant~ipad.png"}, {"random", 40000}, {"seed", 3}})};
    // With auto the length is announced, so progress can be worked out; with none the total is
    // unknown and progress stays 0 while downloading.
    for (const char* length : {"auto", "none"}) {
        SCOPED_TRACE(length);
        spy = std::make_shared<ReportSpy>();
        Value trickle = Value::dictionary({{"stored", true},
                                           {"serve", Value::dictionary({{"length", length}, {"chunk", 8000}, {"chunk_delay", 0.15}})}});
        auto set = addSet(std::string("p") + length, server.serveArchive(std::string("/slow-") + length + ".zip", files, trickle));
        download(set);
        ASSERT_TRUE(set->isDownloaded());
        auto reports = spy->taken();
        ASSERT_GE(reports.size(), 5u);
        std::vector<float> during;
        for (const auto& r : reports) {
            EXPECT_TRUE(r.lockFree);
            EXPECT_TRUE(r.mainLockFree);
            if (r.state == CardSet::kDownloading) during.push_back(r.progress);
        }
        EXPECT_EQ(std::vector<int>({reports[reports.size() - 3].state, reports[reports.size() - 2].state}),
                  (std::vector<int>{4, 6}));
        ASSERT_GE(during.size(), 3u);
        if (std::string(length) == "auto") {
            EXPECT_TRUE(std::is_sorted(during.begin(), during.end()));
            // A value strictly between 0 and 1 rules out a jump from nothing to done, which would
            // also count as sorted.
            EXPECT_TRUE(std::any_of(during.begin(), during.end(), [](float p) { return p > 0 && p < 1; }));
        } else {
            EXPECT_TRUE(std::all_of(during.begin(), during.end(), [](float p) { return p == 0; }));
        }
    }
}

TEST_F(Installation, ADownloadedSetIsOnlySavedAndTwoDownloadsOfOneSetInstallOnce) {
    // SetUp lists set 0 as downloaded, so asking for its resources sends no request, but the new
    // name must still reach the database.
    auto animals = catalogue->getSetWithId("0");
    animals->setName("Renamed");
    size_t before = server.http().requests().size();
    ASSERT_TRUE(runAndWait([p = protocol.protocol, animals] { p->getResourcesForSet(animals); }));
    EXPECT_EQ(server.http().requests().size(), before);
    EXPECT_FALSE(Alert::isVisible());
    {
        SQLiteDatabase db(catalogue->databasePath());
        auto row = db.prepare("SELECT name FROM sets WHERE id = '0'");
        ASSERT_TRUE(row);
        ASSERT_EQ(row->step(), SQLiteStatement::StepResult::Row);
        EXPECT_EQ(row->textValue(0), "Renamed");
    }

    // The server holds its answer back for 0.2 s, so the second download() comes while the first
    // is still running and must not fetch the archive again.
    auto set = addSet("10", server.serveArchive("/archives/ten.zip", setFiles(),
                                               Value::dictionary({{"serve", Value::dictionary({{"delay", 0.2}})}})));
    set->download();
    set->download();
    ASSERT_TRUE(waitForCatalogue());
    EXPECT_TRUE(set->isDownloaded());
    EXPECT_EQ(server.http().requests("/archives/ten.zip").size(), 1u);
    EXPECT_FALSE(Alert::isVisible());
}

TEST_F(Installation, AStagingSetIsCompletedOnceEveryCardHasItsFiles) {
    auto target = addSet("12", server.serveArchive("/archives/twelve.zip", setFiles()));
    download(target);
    ASSERT_TRUE(target->isDownloaded());
    std::shared_ptr<CardSet> staging;
    {
        std::lock_guard<std::recursive_mutex> lock(catalogue->lock());
        // The staging set carries the target's id with -tmp added. Card a is also in the target,
        // whose folder has its files; c is new and is marked as needing a download.
        staging = catalogue->insertSet(setEntry("12-tmp", "Staging", true));
        catalogue->insertOrUpdateCardsIntoSet({cardEntry("a", "A", "Ant", "ant", "sounds/ant.caf"),
                                               cardEntry("c", "C", "Cat", "cat", "sounds/cat.caf")},
                                              staging);
        staging->setTemp(true);
        staging->cardWithId("c")->setNeedsDownload(true);
    }
    auto update = [&] { return runAndWait([p = protocol.protocol, staging] { p->uploadUpdatedCardsForSet(staging); }); };

    // Offline nothing is asked.
    network.set(0);
    size_t before = server.posts().size();
    ASSERT_TRUE(update());
    EXPECT_EQ(server.posts().size(), before);

    // Online again: the update starts. The card's files are not there: it still needs them and the
    // set stays staging.
    platform::Log::Capture log;
    // The test does not ask again: the returning connection alone has to start the update held
    // back while offline. The single post is for c, since a is not marked.
    network.set(1);
    ASSERT_TRUE(waitForCatalogue());
    auto posts = server.posts();
    ASSERT_EQ(posts.size(), before + 1);
    EXPECT_EQ(posts.back().json()["card_id"], Value("c"));
    EXPECT_EQ(posts.back().json()["set_id"], Value("12-tmp"));
    EXPECT_EQ(server.badSignatures(), 0);
    EXPECT_TRUE(log.contains("ERROR DOWNLOADING DATA FOR CARD: c"));
    EXPECT_TRUE(staging->temp());
    EXPECT_TRUE(staging->cardWithId("c")->needsDownload());
    EXPECT_EQ(catalogue->getSetWithId("12"), target);

    // Once they are, the next connection change completes it in the target's place.
    FileUtil::writeFileAtomically(staging->homeFolder() + "cat~ipad.png", "cat picture");
    // Written by hand into the staging folder, because the server has no files for c; the picture
    // and the sound are both needed.
    FileUtil::writeFileAtomically(staging->homeFolder() + "sounds/cat.caf", "cat sound");
    network.set(2);
    ASSERT_TRUE(waitForCatalogue());
    EXPECT_FALSE(staging->temp());
    EXPECT_FALSE(staging->cardWithId("c")->needsDownload());
    // The staging object itself now answers to 12. Both pictures are in the target's folder: the
    // cat brought over from the staging folder, the ant kept from the target's own installation.
    EXPECT_EQ(catalogue->getSetWithId("12"), staging);
    EXPECT_TRUE(staging->isDownloaded());
    EXPECT_EQ(FileUtil::readFile(home.caches() + "/set12/cat~ipad.png"), "cat picture");
    EXPECT_EQ(FileUtil::readFile(home.caches() + "/set12/ant~ipad.png"), "ant picture");
}

TEST(FileDownloader, EndsAtOnceWithoutAConnection) {
    platform::test::TempDir dir;
    FileDownloader downloader("http://127.0.0.1:9/a.zip", dir.file("a.zip"));
    bool reported = false;
    // The failure is known when start() returns, and the callback has not run by then. A caller
    // has to look at downloadComplete() after start() and not rely on a report to learn of the
    // end.
    downloader.start([&](const FileDownloader&) { reported = true; });
    EXPECT_TRUE(downloader.downloadComplete());
    ASSERT_TRUE(downloader.error());
    EXPECT_EQ(downloader.error()->domain, "NO_INTERNET");
    EXPECT_EQ(downloader.error()->code, 0);
    EXPECT_EQ(downloader.downloadProgress(), 0.0f);
    EXPECT_FALSE(reported);
    EXPECT_FALSE(FileUtil::exists(dir.file("a.zip")));
}
