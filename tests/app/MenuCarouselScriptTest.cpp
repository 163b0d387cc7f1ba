// The real executable on a phone, offscreen in a temporary home, driven by test scripts through the
// carousel: a set's tile to its viewer and back, the pairs tile to a level, and a set listed by the
// fixture set server downloaded from the centre button with its progress, kept downloaded after a
// restart. The interface is English (the system language of the test): page 0 shows set "1", page 1
// set "0", the first carousel opens on set "0".
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "AppProcessSupport.h"
#include "cards/EMEAGLCardsController.h"
#include "games/MemoryGameScreen.h"
#include "core/cards/ImageHelpers.h"
#include "platform/testing/TestSupport.h"
#include "support/DeviceGlobals.h"
#include "support/FixtureServer.h"

using apptest::AppProcess;
using platform::Value;

namespace {

// Phone points: the centred tile spans x 140 to 340, y 10 to 210; the right neighbour starts at 390;
// the centre button's title is at (240, 267); the book viewer's home button at (27, 27).
const char* const kCentredTile = "tap 240 110\n";
const char* const kCentredLeftHalf = "tap 190 60\n";
const char* const kCentredTopRight = "tap 290 60\n";
const char* const kNeighbour = "tap 430 110\n";
const char* const kViewerBack = "tap 27 27\n";
const char* const kNextPage = "drag 330 110 180 110 0.3\n";  // a flick of less than a page

struct ScriptRun {
    platform::test::TempDir& home;
    std::map<std::string, std::string> env;

    // Runs the script to its end and lets the application quit; answers the log.
    std::string operator()(const std::string& steps) {
        const std::string script = home.path() + "/script.txt";
        EXPECT_TRUE(platform::FileUtil::writeFileAtomically(script, steps + "quit\n"));
        auto variables = env;
        variables["ALPHABET_CARDS_TEST_SCRIPT"] = script;
        variables["ALSOFT_DRIVERS"] = "null";
        AppProcess app(home.path(), variables, {"--device", "phone"});
        auto exit = app.wait(60);
        EXPECT_TRUE(exit.clean()) << app.log();
        return app.log();
    }
};

// Tap start, wait for the carousel to name its first set.
std::string toCarousel(const std::string& title) {
    auto start = ImageHelpers::imageWithResourceName("main_menu/start-eng.png");
    const double startY = 320 - 20 - (start ? start->size().height : 0) / 2;
    return "tap 240 " + std::to_string(startY) + "\nwait-text 240 267 " + title + " 10\n";
}

std::string analytics(const platform::test::TempDir& home) {
    return platform::FileUtil::readFile(home.path() + "/Caches/Analytics/analytics1.jsonl").value_or("");
}

size_t count(const std::string& text, const std::string& fragment) {
    size_t n = 0;
    for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(CarouselScript, ASetsTileOpensItsViewerAndBackAndThePairsTileALevel) {
    platform::test::TempDir home;
    testsupport::DeviceGlobals phone(false, 1);
    // The book viewer draws with GL, which Qt's offscreen platform cannot give.
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under the X server of ./dev test";
    ScriptRun run{home, {{"QT_QPA_PLATFORM", "xcb"}}};

    // The centred tile turns; its left half opens the book viewer.
    std::string log = run(toCarousel("^Russian.alphabet$") + kCentredTile + "wait-text 240 267 ^Play$ 5\nwait 0.6\n" +
                          kCentredLeftHalf + "wait 1.5\n");
    EXPECT_EQ(apptest::defaults(home.path())["lastRanBlock"].asString(), EMEAGLCardsController::kBreadcrumb) << log;
    EXPECT_EQ(count(analytics(home), "Открытие карточек"), 1u) << analytics(home);
    EXPECT_NE(analytics(home).find("Азбука"), std::string::npos) << analytics(home);

    // Again, then back to the carousel. The neighbour is the pairs tile: the tap turns it, the scroll to
    // it names its game again, and its top right quarter opens level 1.
    log = run(toCarousel("^Russian.alphabet$") + kCentredTile + "wait-text 240 267 ^Play$ 5\nwait 0.6\n" +
              kCentredLeftHalf + "wait 1.5\n" + kViewerBack + "wait 1\nwait-text 240 267 ^Play$ 5\n" + kNeighbour +
              "wait-text 240 267 ^Find.a.pair$ 5\nwait 0.5\n" + kCentredTopRight + "wait 1.5\n");
    EXPECT_EQ(apptest::defaults(home.path())["lastRanBlock"].asString(), MemoryGameScreen::kCrashBreadcrumb) << log;
    EXPECT_EQ(count(analytics(home), "Открытие карточек"), 2u) << analytics(home);
    EXPECT_EQ(count(analytics(home), "Найди пару"), 1u) << analytics(home);
    EXPECT_TRUE(std::regex_search(analytics(home), std::regex("Найди пару.*Уровень[^0-9]*1"))) << analytics(home);
}

TEST(CarouselScript, ASetOfTheServersListIsDownloadedFromTheCentreButtonAndStaysDownloaded) {
    platform::test::TempDir home;
    testsupport::DeviceGlobals phone(false, 1);
    testsupport::FixtureServer::Options options;
    options.handlers = {AC_SOURCE_DIR "/tests/support/set_server.py"};
    options.options = {{"salt", "carousel-test-salt"}};
    testsupport::FixtureServer server(options);
    // A stored archive of 320 KB, trickled over about two seconds.
    const std::string archive = home.path() + "/seven.zip";
    server.command(Value::dictionary(
        {{"cmd", "make_zip"}, {"path", archive}, {"stored", true},
         {"entries", Value::array({Value::dictionary({{"name", "kit.png"}, {"random", 320000}, {"seed", 7}}),
                                   Value::dictionary({{"name", "sounds/kit.caf"}, {"text", "word"}})})}}));
    server.route("GET", "/seven.zip",
                 Value::dictionary({{"body_file", archive}, {"chunk", 16000}, {"chunk_delay", 0.1}}));
    auto card = Value::dictionary(
        {{"id", "1"}, {"letter", "К"}, {"name", "Кит"}, {"image", "kit"}, {"soundEntity", "sounds/kit.caf"}});
    auto set = Value::dictionary(
        {{"id", "7"}, {"name", "Море"}, {"downloaded", false}, {"cards", Value::array({card})}});
    server.command(Value::dictionary({{"cmd", "set_server"},
                                      {"list_id", "61"},
                                      {"list", Value::array({set})},
                                      {"urls", Value::dictionary({{"7", server.url("/seven.zip")}})}}));
    ScriptRun run{home,
                  {{"ALPHABET_CARDS_SET_SERVER_URL", server.url("/sets")},
                   {"ALPHABET_CARDS_SET_SERVER_SALT", "carousel-test-salt"},
                   {"ALPHABET_CARDS_NETWORK", "wifi"}}};

    // Page 2 shows the new set once the list arrived (before or after the drag).
    std::string log = run(toCarousel("^Russian.alphabet$") + kNextPage + "wait-text 240 267 ^Download$ 10\n" +
                          "tap 240 267\nwait-text 240 267 [0-9]+%$ 10\n" + "wait-text 240 267 ^Море$ 30\n");
    EXPECT_EQ(apptest::column(home.path() + "/Caches/cards.sqlite", "SELECT downloaded FROM sets WHERE id = '7'"),
              std::vector<std::string>{"1"})
        << log;
    EXPECT_TRUE(platform::FileUtil::exists(home.path() + "/Caches/set7/sounds/kit.caf"));

    // The next start opens the carousel on it, downloaded, and fetches nothing again.
    log = run(toCarousel("^Море$"));
    EXPECT_EQ(server.requests("/seven.zip").size(), 1u) << log;
}
