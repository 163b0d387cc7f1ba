// The about screen's files in Caches, prepared on every visit before the page is shown, and the
// update it starts (no web view is made here).
#include <gtest/gtest.h>

#include <set>

#include "InfoTestSupport.h"
#include "info/AboutController.h"
#include "platform/foundation/Log.h"
#include "platform/net/HttpClient.h"
#include "support/FixtureServer.h"

using namespace infotest;
using platform::FileUtil;
using testsupport::EnvScope;

namespace {

// A device with its own home, in which every visit makes a new controller. Files in Caches
// therefore carry over from visit to visit, while nothing kept in a controller does.
struct Visits {
    explicit Visits(bool tablet) : globals(tablet) {}
    // A new screen prepares the files, as its view's building does.
    std::string visit(int language) {
        setLanguage(language);
        auto screen = std::make_shared<AboutController>();
        screen->updateAboutFile();
        return screen->filePath();
    }
    // Paths come back relative to Caches, so tests can compare them with plain file names.
    std::set<std::string> cached() const {
        std::set<std::string> files;
        FileUtil::walk(home.caches(), [&](const std::string& path, bool) {
            files.insert(path);
            return true;
        });
        files.erase("defaultSettings.plist");  // the settings' working copy
        return files;
    }
    // The fallback differs from the one in bundled() on purpose: if a file is absent from both
    // places, "(none)" and "(missing)" do not match and the comparison fails.
    std::string cachedFile(const std::string& name) const { return FileUtil::readFile(home.caches() + "/" + name).value_or("(none)"); }
    static std::string bundled(const std::string& name) {
        return FileUtil::readFile(platform::Bundle::pathForResource(name)).value_or("(missing)");
    }

    platform::test::TempHome home;
    DeviceGlobals globals;
    // Blanks the page server's address so that a visit asks no server. A test that wants one
    // declares its own scope after this object, which then ends first.
    EnvScope server{"ALPHABET_CARDS_ABOUT_PAGE_URL", ""};
};

}  // namespace

TEST(AboutFiles, EnglishThenRussianAddTheirPagesAndLogosBesideOneStyleSheetAndFont) {
    Visits v(false);
    EXPECT_EQ(v.visit(1), v.home.caches() + "/about_eng.html");
    EXPECT_EQ(v.cached(), (std::set<std::string>{"about_eng.html", "logo_eng.png", "landscape.css", "PTS55F.ttf"}));
    // The stored name drops the device part: about~iphone_eng.html in the bundle becomes
    // about_eng.html in Caches. Likewise the Russian logo_rus.png is stored as logo.png.
    EXPECT_EQ(v.cachedFile("about_eng.html"), Visits::bundled("about~iphone_eng.html"));
    EXPECT_EQ(v.cachedFile("logo_eng.png"), Visits::bundled("logo_eng.png"));
    EXPECT_EQ(v.cachedFile("landscape.css"), Visits::bundled("landscape.css"));
    EXPECT_EQ(v.cachedFile("PTS55F.ttf"), Visits::bundled("PTS55F.ttf"));

    EXPECT_EQ(v.visit(0), v.home.caches() + "/about.html");
    // Four files become six. The second language adds its page and logo, and the style sheet and
    // font are shared.
    EXPECT_EQ(v.cached(), (std::set<std::string>{"about_eng.html", "logo_eng.png", "about.html", "logo.png",
                                                 "landscape.css", "PTS55F.ttf"}));
    EXPECT_EQ(v.cachedFile("about.html"), Visits::bundled("about~iphone.html"));
    EXPECT_EQ(v.cachedFile("logo.png"), Visits::bundled("logo_rus.png"));
    EXPECT_EQ(v.cachedFile("about_eng.html"), Visits::bundled("about~iphone_eng.html"));
}

// A page the updater wrote stays; the logo comes from the bundle again on every visit, and so do a
// style sheet and a font that went missing.
TEST(AboutFiles, AStoredPageSurvivesVisitsWhileTheLogoIsRewrittenEachTime) {
    Visits v(false);
    v.visit(1);
    // Stands in for a page the updater wrote. The logo and style sheet are changed too and the
    // font is removed, so one run shows which files are replaced and which are only filled in.
    ASSERT_TRUE(FileUtil::writeFileAtomically(v.home.caches() + "/about_eng.html", "<p>from the server</p>"));
    ASSERT_TRUE(FileUtil::writeFileAtomically(v.home.caches() + "/logo_eng.png", "not a logo"));
    ASSERT_TRUE(FileUtil::writeFileAtomically(v.home.caches() + "/landscape.css", "p { color: red }"));
    FileUtil::remove(v.home.caches() + "/PTS55F.ttf");
    v.visit(1);
    // The second visit meets files the first has just restored, and the stored page must outlive
    // that one as well.
    v.visit(1);
    EXPECT_EQ(v.cachedFile("about_eng.html"), "<p>from the server</p>");
    EXPECT_EQ(v.cachedFile("logo_eng.png"), Visits::bundled("logo_eng.png"));
    // The changed style sheet stays because a file that is present is not copied again.
    EXPECT_EQ(v.cachedFile("landscape.css"), "p { color: red }");
    EXPECT_EQ(v.cachedFile("PTS55F.ttf"), Visits::bundled("PTS55F.ttf"));
}

TEST(AboutFiles, ATabletTakesTheLargeLogoButThePhonesPage) {
    Visits v(true);
    v.visit(1);
    v.visit(0);
    EXPECT_EQ(v.cachedFile("logo_eng.png"), Visits::bundled("logo_eng~ipad.png"));
    EXPECT_EQ(v.cachedFile("logo.png"), Visits::bundled("logo_rus~ipad.png"));
    // Without this difference the check on logo.png would also pass if the tablet had taken the
    // phone's picture.
    EXPECT_NE(Visits::bundled("logo_rus~ipad.png"), Visits::bundled("logo_rus.png"));
    EXPECT_EQ(v.cachedFile("about_eng.html"), Visits::bundled("about~iphone_eng.html"));
    EXPECT_EQ(v.cachedFile("about.html"), Visits::bundled("about~iphone.html"));
}

TEST(AboutFiles, WithoutAServerNothingIsAskedAndOneQuietLineSaysSo) {
    Visits v(false);
    // The network is reported as up, so the silence below comes from the blank address. The
    // fixture server runs, but the controller is never told where.
    EnvScope online("ALPHABET_CARDS_NETWORK", "wifi");
    testsupport::FixtureServer server;
    platform::Log::Capture log;
    v.visit(1);
    // Leaves time for a request to arrive, had the visit started one.
    platform::test::pumpMainLoop(0.2);
    EXPECT_TRUE(server.requests().empty());
    size_t lines = 0;
    // Each comparison adds 0 or 1, so the sum is the number of lines with this text.
    for (const auto& line : log.lines()) lines += line.find("no about page server") != std::string::npos;
    EXPECT_EQ(lines, 1u);
}

// The page's address is the server's followed by the language's path of the string table.
TEST(AboutFiles, WithAServerTheVisitAsksForThePageOfTheLanguage) {
    Visits v(false);
    EnvScope online("ALPHABET_CARDS_NETWORK", "wifi");
    testsupport::FixtureServer server;
    // Status 304 means not modified, so the answer brings no new page.
    server.route("POST", "/about/ru", platform::Value::dictionary({{"status", 304}}));
    EnvScope address("ALPHABET_CARDS_ABOUT_PAGE_URL", server.url(""));
    v.visit(0);
    // The request arrives some time after the visit returns. The assertion also guards the
    // indexing below, which needs at least one request.
    ASSERT_TRUE(platform::test::pumpUntil([&] { return server.requests().size() == 1; }, 30));
    EXPECT_EQ(server.requests()[0].path, "/about/ru");
    EXPECT_EQ(server.requests()[0].method, "POST");
}
