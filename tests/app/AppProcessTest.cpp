// End-to-end starts of the real executable in a temporary home.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "AppProcessSupport.h"
#include "support/FixtureServer.h"
#include "platform/testing/TestSupport.h"

using apptest::AppProcess;
using apptest::column;
using apptest::defaults;
using apptest::startOnce;
using platform::FileUtil;
namespace fs = std::filesystem;

namespace {

const std::string kBundle = AC_SOURCE_DIR "/resources";

std::string read(const std::string& path) { return FileUtil::readFile(path).value_or("<missing>"); }

void write(const std::string& path, const std::string& bytes) { ASSERT_TRUE(FileUtil::writeFileAtomically(path, bytes)); }

// A copy of the bundle that a test may break or give another version.
struct BundleCopy {
    platform::test::TempDir dir;
    BundleCopy() { fs::copy(kBundle, dir.path(), fs::copy_options::recursive); }
    const std::string& path() const { return dir.path(); }
    void setVersion(const std::string& version) {
        auto info = platform::PropertyList::readFile(path() + "/Info.plist").value();
        info.set("CFBundleVersion", platform::Value(version));
        ASSERT_TRUE(platform::PropertyList::writeFile(path() + "/Info.plist", info));
    }
};

std::map<std::string, std::string> withBundle(const std::string& bundle) { return {{"ALPHABET_CARDS_BUNDLE", bundle}}; }

// SQLite's file change counter: it grows with every committed write.
uint32_t changeCounter(const std::string& database) {
    std::ifstream in(database, std::ios::binary);
    unsigned char header[28] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    return uint32_t(header[24]) << 24 | uint32_t(header[25]) << 16 | uint32_t(header[26]) << 8 | header[27];
}

// The selected index of a list setting in the settings list that the next start loads, or -1.
int64_t storedSelection(const std::string& home, const std::string& key) {
    auto list = platform::PropertyList::readFile(home + "/Caches/defaultSettings.plist");
    if (!list || !list->isArray()) return -1;
    for (const auto& entry : list->asArray())
        if (entry["key"].asString() == key) return entry["value"].intValue(-1);
    return -1;
}

}  // namespace

class AppStart : public ::testing::Test {
protected:
    platform::test::TempDir home;
    std::string caches(const std::string& name = "") const { return home.path() + "/Caches/" + name; }
    std::string database() const { return caches("cards.sqlite"); }
    std::string bundleVersion() const {
        return platform::PropertyList::readFile(kBundle + "/Info.plist").value()["CFBundleVersion"].asString();
    }
};

TEST_F(AppStart, FirstStartUnpacksBothSetsAndBuildsTheCatalogue) {
    std::string log;
    auto exit = startOnce(home.path(), {}, &log);
    ASSERT_TRUE(exit.clean()) << log;
    EXPECT_NE(log.find("root screen shown"), std::string::npos);

    // Every picture of every card is in its set's folder.
    for (const auto& [folder, set] : {std::pair{"set0", "0"}, std::pair{"set1", "1"}}) {
        auto images = column(database(), std::string("SELECT image FROM cards WHERE setId = '") + set + "'");
        EXPECT_GT(images.size(), 20u) << set;
        for (const auto& image : images) EXPECT_TRUE(fs::exists(caches(folder) + "/" + image + ".png")) << image;
    }
    EXPECT_EQ(column(database(), "SELECT id FROM sets ORDER BY id"), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(column(database(), "SELECT downloaded FROM sets"), (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(read(caches("version.txt")), bundleVersion());

    auto stored = defaults(home.path());
    EXPECT_TRUE(stored["bundleResourcesCopied2"].boolValue());
    EXPECT_TRUE(stored["StorageMoved"].boolValue());
    EXPECT_EQ(stored["lastRanBlock"].asString(), "Pelkora: Main menu screen init");  // the menu appeared
    EXPECT_EQ(stored["lastUsedCardSet"].asString(), "sorvani");  // saved by the menu on the way out
    // One start recorded, offline.
    EXPECT_NE(stored["statistics"].asString().find("\"offline\""), std::string::npos);
    // Only where the file system keeps user extended attributes (tmpfs before Linux 6.6 does not).
    if (FileUtil::setExtendedAttribute(home.path(), "user.probe", "1")) {
        EXPECT_EQ(FileUtil::extendedAttribute(home.path() + "/Documents", "com.apple.MobileBackup"), std::string(1, '\x01'));
    }
}

TEST_F(AppStart, LaterStartOfTheSameVersionUnpacksNothingAndKeepsTheDatabase) {
    ASSERT_TRUE(startOnce(home.path()).clean());
    // Marks that an unpacking or a new database would wipe out.
    write(caches("set0/акула.png"), "changed by the test");
    {
        SQLiteDatabase db(database());
        ASSERT_TRUE(db.execute("INSERT INTO sets (id, name, downloaded, available) VALUES ('42', 'Bought', 1, 1)"));
    }
    std::string log;
    ASSERT_TRUE(startOnce(home.path(), {}, &log).clean()) << log;

    EXPECT_EQ(read(caches("set0/акула.png")), "changed by the test");
    EXPECT_EQ(column(database(), "SELECT id FROM sets ORDER BY id"), (std::vector<std::string>{"0", "1", "42"}));
    EXPECT_EQ(column(database(), "SELECT downloaded FROM sets WHERE id = '42'"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(read(caches("version.txt")), bundleVersion());
}

TEST_F(AppStart, MissingVersionFileUnpacksAgainAndKeepsRecordings) {
    ASSERT_TRUE(startOnce(home.path()).clean());
    const std::string original = read(caches("set0/акула.png"));
    write(caches("set0/акула.png"), "changed by the test");
    write(caches("set0/mine.txt"), "not in the archive");
    write(caches("custom_0_1.caf"), "a recording of card 1");
    {
        SQLiteDatabase db(database());
        ASSERT_TRUE(db.execute("INSERT INTO sets (id, name, downloaded, available) VALUES ('42', 'Bought', 1, 1)"));
    }
    fs::remove(caches("version.txt"));

    std::string log;
    ASSERT_TRUE(startOnce(home.path(), {}, &log).clean()) << log;

    EXPECT_EQ(read(caches("set0/акула.png")), original);
    EXPECT_EQ(read(caches("set0/mine.txt")), "not in the archive");
    EXPECT_EQ(read(caches("version.txt")), bundleVersion());
    // The database was made anew from the bundle's list; the recording's mark came back with it.
    EXPECT_EQ(column(database(), "SELECT id FROM sets ORDER BY id"), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(column(database(), "SELECT hasCustomSound FROM cards WHERE setId = '0' AND id = '1'"),
              (std::vector<std::string>{"1"}));
    EXPECT_EQ(read(caches("custom_0_1.caf")), "a recording of card 1");
}

TEST_F(AppStart, MissingArchiveEndsTheProcessWithBadBundle) {
    BundleCopy bundle;
    fs::remove(bundle.path() + "/animals.zip");
    std::string log;
    auto exit = startOnce(home.path(), withBundle(bundle.path()), &log);

    EXPECT_FALSE(exit.timedOut);
    EXPECT_FALSE(exit.clean());
    EXPECT_NE(log.find("uncaught exception 'BAD BUNDLE', reason: 'resource named animals.zip not found in bundle'"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("root screen shown"), std::string::npos);
    // Logged to the first analytics service.
    std::string analytics = read(caches("Analytics/analytics1.jsonl"));
    EXPECT_NE(analytics.find("\"name\":\"Uncaught\""), std::string::npos) << analytics;
    EXPECT_NE(analytics.find("Вылет приложения"), std::string::npos);
    // Nothing says the sets are in place, so the next start tries again.
    EXPECT_FALSE(defaults(home.path())["bundleResourcesCopied2"].boolValue());
    EXPECT_FALSE(fs::exists(caches("version.txt")));
}

TEST_F(AppStart, FailedUnpackingAfterAnUpdateIsTriedAgainAtTheNextStart) {
    ASSERT_TRUE(startOnce(home.path()).clean());
    ASSERT_EQ(read(caches("version.txt")), bundleVersion());

    BundleCopy update;
    update.setVersion("2.0");
    const std::string english = update.path() + "/english.zip";
    const std::string good = read(english);
    write(english, good.substr(0, good.size() / 2));
    std::string log;
    auto broken = startOnce(home.path(), withBundle(update.path()), &log);
    EXPECT_FALSE(broken.clean());
    EXPECT_NE(log.find("reason: 'resource named english.zip in bundle is corrupted'"), std::string::npos) << log;
    EXPECT_EQ(read(caches("version.txt")), bundleVersion());

    write(english, good);
    ASSERT_TRUE(startOnce(home.path(), withBundle(update.path()), &log).clean()) << log;
    EXPECT_EQ(read(caches("version.txt")), "2.0");
    EXPECT_EQ(column(database(), "SELECT id FROM sets ORDER BY id"), (std::vector<std::string>{"0", "1"}));
}

TEST_F(AppStart, DocumentsAreCopiedIntoCachesOnlyOnce) {
    // Documents holds a/b; Caches holds a without b.
    ASSERT_TRUE(FileUtil::createDirectories(caches("a")));
    write(home.path() + "/Documents/a/b", "old data");
    write(home.path() + "/Documents/top.txt", "old top");
    write(caches("a/kept"), "in caches");
    ASSERT_TRUE(startOnce(home.path()).clean());
    EXPECT_EQ(read(caches("a/b")), "old data");
    EXPECT_EQ(read(caches("top.txt")), "old top");
    EXPECT_EQ(read(caches("a/kept")), "in caches");
    EXPECT_TRUE(defaults(home.path())["StorageMoved"].boolValue());

    write(home.path() + "/Documents/later.txt", "too late");
    ASSERT_TRUE(startOnce(home.path()).clean());
    EXPECT_FALSE(fs::exists(caches("later.txt")));
}

// A store that is no database would refuse every save for good. The start sets it aside, builds the
// catalogue as a first start does and saves it; a set that a server's list names again and whose
// folder is complete counts as downloaded, with no download.
TEST_F(AppStart, DamagedStoreIsSetAsideAndTheCatalogueIsBuiltAgain) {
    ASSERT_TRUE(startOnce(home.path()).clean());
    // Set 7 was installed in an earlier run: its folder holds the card's picture and word.
    write(caches("set7/kit.png"), "picture");
    write(caches("set7/sounds/kit.caf"), "word");
    const std::string garbage(5000, '\x5a');
    write(database(), garbage);

    testsupport::FixtureServer::Options options;
    options.handlers = {AC_SOURCE_DIR "/tests/support/set_server.py"};
    options.options = {{"salt", "app-test-salt"}};
    testsupport::FixtureServer server(options);
    auto card = platform::Value::dictionary({{"id", "1"}, {"letter", "К"}, {"name", "Кит"}, {"image", "kit"},
                                             {"soundEntity", "sounds/kit.caf"}});
    auto set = platform::Value::dictionary({{"id", "7"}, {"name", "Море"}, {"downloaded", false},
                                            {"cards", platform::Value::array({card})}});
    server.command(platform::Value::dictionary(
        {{"cmd", "set_server"}, {"list_id", "61"}, {"list", platform::Value::array({set})}}));

    AppProcess app(home.path(),
                   {{"ALPHABET_CARDS_SET_SERVER_URL", server.url("/sets")},
                    {"ALPHABET_CARDS_SET_SERVER_SALT", "app-test-salt"},
                    {"ALPHABET_CARDS_NETWORK", "wifi"}},
                   {"--device", "phone"});
    ASSERT_TRUE(platform::test::pumpUntil(
        [&] { return column(database(), "SELECT downloaded FROM sets WHERE id = '7'") == std::vector<std::string>{"1"}; },
        20))
        << app.log();
    kill(app.pid(), SIGTERM);
    auto exit = app.wait(10);
    ASSERT_TRUE(exit.clean()) << app.log();
    EXPECT_NE(app.log().find("store is damaged"), std::string::npos) << app.log();

    EXPECT_TRUE(read(caches("cards.sqlite.damaged")) == garbage);
    EXPECT_EQ(column(database(), "SELECT id FROM sets ORDER BY id"), (std::vector<std::string>{"0", "1", "7"}));
    EXPECT_EQ(column(database(), "SELECT downloaded FROM sets ORDER BY id"), (std::vector<std::string>{"1", "1", "1"}));
    EXPECT_GT(column(database(), "SELECT id FROM cards WHERE setId = '0'").size(), 20u);

    // The next start restores the store, offline, and leaves the damaged copy alone.
    std::string log;
    ASSERT_TRUE(startOnce(home.path(), {}, &log).clean()) << log;
    EXPECT_EQ(log.find("damaged"), std::string::npos) << log;
    EXPECT_EQ(log.find("gives no set"), std::string::npos) << log;
    EXPECT_EQ(column(database(), "SELECT id FROM sets ORDER BY id"), (std::vector<std::string>{"0", "1", "7"}));
    EXPECT_TRUE(read(caches("cards.sqlite.damaged")) == garbage);
}

// Damaged user defaults are kept beside the new file, which the next start reads.
TEST_F(AppStart, DamagedUserDefaultsAreKeptAsideAndANewFileReplacesThem) {
    ASSERT_TRUE(startOnce(home.path()).clean());
    const std::string prefs = home.path() + "/Preferences/defaults.plist";
    write(prefs, "bplist00 and then nothing of use");

    std::string log;
    ASSERT_TRUE(startOnce(home.path(), {}, &log).clean()) << log;
    EXPECT_NE(log.find("user defaults damaged"), std::string::npos) << log;
    EXPECT_EQ(read(prefs + ".damaged"), "bplist00 and then nothing of use");
    auto stored = defaults(home.path());
    ASSERT_TRUE(stored.isDictionary());
    EXPECT_TRUE(stored["bundleResourcesCopied2"].boolValue());
    EXPECT_EQ(stored["lastUsedCardSet"].asString(), "sorvani");

    ASSERT_TRUE(startOnce(home.path(), {}, &log).clean()) << log;
    EXPECT_EQ(log.find("user defaults"), std::string::npos) << log;
}

TEST(AppLanguage, StoredChoiceElseThePreferredSystemLanguage) {
    struct Case {
        const char* stored;  // "currentLang" before the start; nullptr: none
        const char* systemLanguage;
        const char* chosen;
    };
    const Case cases[] = {
        {"rus", "en_US.UTF-8", "rus"}, {"eng", "ru_RU.UTF-8", "eng"}, {"deu", "ru_RU.UTF-8", "eng"},
        {nullptr, "ru_RU.UTF-8", "rus"}, {nullptr, "uk_UA.UTF-8", "eng"}, {nullptr, "C", "eng"},
    };
    for (const auto& c : cases) {
        platform::test::TempDir home;
        if (c.stored) {
            auto prefs = platform::Value::dictionary({{"currentLang", platform::Value(std::string(c.stored))}});
            ASSERT_TRUE(platform::PropertyList::writeFile(home.path() + "/Preferences/defaults.plist", prefs));
        }
        std::string log;
        auto exit = startOnce(home.path(),
                              {{"LANGUAGE", ""}, {"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", c.systemLanguage}}, &log);
        ASSERT_TRUE(exit.clean()) << log;
        EXPECT_EQ(defaults(home.path())["currentLang"].asString(), c.chosen)
            << (c.stored ? c.stored : "none") << " / " << c.systemLanguage;
        // A first start gives the games the same language, and the next start still finds it there.
        EXPECT_EQ(storedSelection(home.path(), "kGameLanguage"), std::string(c.chosen) == "rus" ? 0 : 1)
            << (c.stored ? c.stored : "none") << " / " << c.systemLanguage;
    }
}

// A default start says only what a user can act on; the debug level adds the detail, every card
// and every setting among it.
TEST(AppProcess, DefaultStartIsQuietAndTheDebugLevelNamesEveryCard) {
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "debug" : "default");
        platform::test::TempDir home;
        std::string log;
        ASSERT_TRUE(startOnce(home.path(), {{"ALPHABET_CARDS_LOG", debug ? "debug" : ""}}, &log).clean()) << log;
        EXPECT_EQ(log.find("alphabet-cards: акула\n") != std::string::npos, debug) << log;
        EXPECT_EQ(log.find("alphabet-cards: key kSoundOn") != std::string::npos, debug) << log;
        EXPECT_NE(log.find("alphabet-cards: root screen shown\n"), std::string::npos) << log;
        size_t ours = 0;
        for (size_t at = log.find("alphabet-cards: "); at != std::string::npos; at = log.find("alphabet-cards: ", at + 1))
            ++ours;
        if (debug) EXPECT_GT(ours, 60u);
        else EXPECT_LE(ours, 5u) << log;
    }
}

// No screen shows the cross-promotion banner, so a configured banner server hears nothing.
TEST(AppProcess, ConfiguredBannerServerHearsNothing) {
    testsupport::FixtureServer server;
    platform::test::TempDir home;
    std::string log;
    ASSERT_TRUE(startOnce(home.path(), {{"ALPHABET_CARDS_BANNER_URL", server.url("")}, {"ALPHABET_CARDS_NETWORK", "wifi"}},
                          &log)
                    .clean())
        << log;
    EXPECT_TRUE(server.requests().empty());
}

TEST(AppProcess, StartsAndQuitsCleanlyOnSigterm) {
    platform::test::TempDir home;
    ASSERT_TRUE(startOnce(home.path()).clean());  // the database exists and nothing writes it at start
    const std::string database = home.path() + "/Caches/cards.sqlite";
    auto prefs = defaults(home.path());
    prefs.erase("lastUsedCardSet");
    ASSERT_TRUE(platform::PropertyList::writeFile(home.path() + "/Preferences/defaults.plist", prefs));

    AppProcess app(home.path(), {}, {"--device", "phone"});
    ASSERT_GT(app.pid(), 0);
    ASSERT_TRUE(app.waitForLog("root screen shown")) << app.log();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(waitpid(app.pid(), nullptr, WNOHANG), 0) << "the application ended by itself";
    const uint32_t before = changeCounter(database);
    kill(app.pid(), SIGTERM);
    auto exit = app.wait(10);
    ASSERT_FALSE(exit.timedOut) << "no exit after SIGTERM";
    EXPECT_TRUE(exit.clean()) << app.log();
    // Will-terminate ran: the catalogue was saved and the menu's last set stored.
    EXPECT_GT(changeCounter(database), before);
    EXPECT_EQ(defaults(home.path())["lastUsedCardSet"].asString(), "sorvani");
}

TEST(AppProcess, LayoutEditorOptionRunsTheEditorInsteadOfTheStartUp) {
    platform::test::TempDir home;
    AppProcess app(home.path(), {}, {"--device", "phone", "--layout-editor", "card_table_letters/owl"});
    auto exit = app.wait();
    EXPECT_TRUE(exit.exited);
    EXPECT_EQ(exit.code, 2);
    EXPECT_NE(app.log().find("usage: alphabet-cards"), std::string::npos) << app.log();
    EXPECT_FALSE(fs::exists(home.path() + "/Caches/version.txt"));
}
