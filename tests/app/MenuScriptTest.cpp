// The real executable on a phone, offscreen in a temporary home, driven by a test script: the start
// screen, the carousel screen and back, then SIGTERM.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>

#include "AppProcessSupport.h"
#include "core/base/RandomGenerators.h"
#include "core/cards/ImageHelpers.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "support/DeviceGlobals.h"

using apptest::AppProcess;
using platform::ui::Bitmap;
using platform::ui::Image;
using platform::ui::Rect;

namespace {

std::shared_ptr<Image> picture(const std::string& name) {
    auto image = ImageHelpers::imageWithResourceName(name);
    EXPECT_TRUE(image) << name;
    return image;
}

Bitmap screenshot(const std::string& path) {
    auto image = Image::fromFile(path);
    EXPECT_TRUE(image) << path;
    Bitmap bitmap(480, 320, 1);
    if (image) platform::ui::Canvas(bitmap).drawImage(*image, Rect(0, 0, 480, 320));
    return bitmap;
}

// The start screen as a fresh process shows it: its first background of the never-seeded sequence,
// the English logo (the system language of the test) where the menu places it on a phone.
Bitmap expectedStartScreen() {
    RandomGenerators::seedRandForTesting(1);
    Bitmap bitmap(480, 320, 1);
    platform::ui::Canvas canvas(bitmap);
    canvas.drawImage(*picture(ImageHelpers::nextBackgroundName()), Rect(0, 0, 480, 320));
    canvas.drawImage(*picture("main_menu/logo_eng.png"), Rect(240 - 159, 128 - 65.5, 318, 131));
    return bitmap;
}

const Rect kLogo(240 - 159, 128 - 65.5, 318, 131);

// The share of the area's pixels in which the two pictures differ.
double share(const Bitmap& a, const Bitmap& b, const Rect& area) {
    int off = 0, all = 0;
    for (int y = int(area.y()); y < int(area.maxY()); ++y)
        for (int x = int(area.x()); x < int(area.maxX()); ++x, ++all) {
            const auto p = a.pixel(x, y), q = b.pixel(x, y);
            off += std::abs(p.red - q.red) > 24 || std::abs(p.green - q.green) > 24 || std::abs(p.blue - q.blue) > 24;
        }
    return double(off) / all;
}

}  // namespace

TEST(MenuScript, StartScreenCarouselAndBackThenSigtermStoresTheSetAndTheBreadcrumb) {
    platform::test::TempDir home;
    testsupport::DeviceGlobals phone(false, 1);
    const auto start = picture("main_menu/start-eng.png")->size();
    const double startX = 240, startY = 320 - 20 - start.height / 2;
    const std::string script = home.path() + "/script.txt";
    ASSERT_TRUE(platform::FileUtil::writeFileAtomically(
        script, "screenshot " + home.path() + "/first.png\n" +
                    "tap " + std::to_string(startX) + " " + std::to_string(startY) + "\n" +
                    "wait-text 240 267 ^Russian.alphabet$ 5\n" +
                    "screenshot " + home.path() + "/carousel.png\n" +
                    "tap 50 268\n" +
                    "wait 0.5\n" +
                    "screenshot " + home.path() + "/back.png\n"));
    AppProcess app(home.path(), {{"ALPHABET_CARDS_TEST_SCRIPT", script}, {"ALSOFT_DRIVERS", "null"}},
                   {"--device", "phone"});
    ASSERT_TRUE(app.waitForLog("test script: done", 30)) << app.log();
    kill(app.pid(), SIGTERM);
    auto exit = app.wait();
    EXPECT_TRUE(exit.clean()) << app.log();

    // The first frame shows the logo; the carousel does not; back on the start screen it does again.
    const Bitmap expected = expectedStartScreen();
    auto mismatch = [&](const std::string& name) { return share(screenshot(home.path() + "/" + name), expected, kLogo); };
    EXPECT_LT(mismatch("first.png"), 0.05);
    EXPECT_GT(mismatch("carousel.png"), 0.3);
    EXPECT_LT(mismatch("back.png"), 0.05);

    auto stored = apptest::defaults(home.path());
    EXPECT_EQ(stored["lastUsedCardSet"].asString(), "0");
    EXPECT_EQ(stored["lastRanBlock"].asString(), "Pelkora: Main menu screen shop");  // left by the back button
}

TEST(MenuScript, AFailingStepIsLoggedAndEndsTheApplicationWithStatusThree) {
    platform::test::TempDir home;
    const std::string script = home.path() + "/script.txt";
    ASSERT_TRUE(platform::FileUtil::writeFileAtomically(script, "wait 0.1\nwait-text 240 267 ^never$ 0.3\nquit\n"));
    AppProcess app(home.path(), {{"ALPHABET_CARDS_TEST_SCRIPT", script}, {"ALSOFT_DRIVERS", "null"}},
                   {"--device", "phone"});
    auto exit = app.wait(30);
    EXPECT_FALSE(exit.timedOut);
    EXPECT_TRUE(exit.exited);
    EXPECT_EQ(exit.code, 3) << app.log();
    EXPECT_NE(app.log().find("test script: line 2: wait-text: the text at the point is \"\", not \"^never$\""),
              std::string::npos)
        << app.log();

    // A script that cannot be read ends it the same way.
    AppProcess missing(home.path(), {{"ALPHABET_CARDS_TEST_SCRIPT", home.path() + "/none.txt"}}, {"--device", "phone"});
    EXPECT_EQ(missing.wait(30).code, 3);
    EXPECT_NE(missing.log().find("test script: cannot read"), std::string::npos) << missing.log();
}
