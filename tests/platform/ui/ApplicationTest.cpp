/*
 * Checks the Application's lifecycle, its number formatting under a foreign locale and its status
 * bar state. In the lifecycle test the TestDriver requests the changes, and the same sequence is
 * recorded twice, by a delegate and by a notification observer, so that order and repetition can
 * be compared as whole lists. The locale test changes process-wide settings and therefore has to
 * put them back before it ends.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

using namespace platform;
using namespace platform::ui;

namespace {
// Writes every callback into one list, so the test sees the order across different callbacks and
// not just how often each came.
struct Recorder : ApplicationDelegate {
    std::vector<std::string> calls;
    void applicationDidFinishLaunching(Application&) override { calls.push_back("launched"); }
    void applicationWillResignActive(Application&) override { calls.push_back("resign"); }
    void applicationDidBecomeActive(Application&) override { calls.push_back("active"); }
    void applicationDidEnterBackground(Application&) override { calls.push_back("background"); }
    void applicationWillEnterForeground(Application&) override { calls.push_back("foreground"); }
    void applicationWillTerminate(Application&) override { calls.push_back("terminate"); }
};
}  // namespace

TEST(Application, LifecycleReachesTheDelegateAndTheNotificationCentreOnceEach) {
    int argc = 1;
    // Qt's application object needs argc and argv to stay valid for as long as it lives, so they
    // are declared before app and destroyed after it.
    char name[] = "test";
    char* argv[] = {name, nullptr};
    Application app(argc, argv);
    TestDriver driver;
    auto recorder = std::make_shared<Recorder>();
    app.setDelegate(recorder);
    std::vector<std::string> posted;
    // One observer collects the differently named notifications of this application, which keeps
    // their order relative to each other.
    auto token = NotificationCenter::defaultCenter().addObserver("", &app, [&](const Notification& n) {
        posted.push_back(n.name);
    });
    int willTerminate = 0;
    app.setWillTerminate([&] { ++willTerminate; });

    EXPECT_EQ(app.state(), Application::State::NotRunning);
    driver.resignActive();  // nothing before launch
    driver.launchApplication();
    EXPECT_EQ(app.state(), Application::State::Active);
    driver.resignActive();
    // The application is already inactive, so the repeated request must add nothing to either
    // list.
    driver.resignActive();
    driver.becomeActive();
    driver.enterBackground();  // resigns first
    EXPECT_EQ(app.state(), Application::State::Background);
    driver.becomeActive();  // comes to the foreground first
    // Ends straight from the active state: the expected lists have no resign before terminate. The
    // second call must add nothing, and the willTerminate callback must not run again.
    driver.terminateApplication();
    driver.terminateApplication();

    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"launched", "active", "resign", "active", "resign",
                                                         "background", "foreground", "active", "terminate"}));
    EXPECT_EQ(posted, (std::vector<std::string>{
                          kApplicationDidFinishLaunchingNotification, kApplicationDidBecomeActiveNotification,
                          kApplicationWillResignActiveNotification, kApplicationDidBecomeActiveNotification,
                          kApplicationWillResignActiveNotification, kApplicationDidEnterBackgroundNotification,
                          kApplicationWillEnterForegroundNotification, kApplicationDidBecomeActiveNotification,
                          kApplicationWillTerminateNotification}));
    EXPECT_EQ(willTerminate, 1);
}

// Qt's application object adopts the user's locale for every category; a Russian one writes
// numbers with a decimal comma, which breaks JSON, layout rectangles and number parsing.
TEST(Application, NumbersKeepTheirPortableFormUnderTheUsersLocale) {
    test::TempDir locales;
    // Builds the locale in a temporary directory, so the test does not depend on the system having
    // Russian installed. Where localedef cannot do it the test is skipped.
    const std::string make = "localedef -i ru_RU -f UTF-8 " + locales.path() + "/ru_RU.UTF-8 >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "cannot build the ru_RU locale here";
    ::setenv("LOCPATH", locales.path().c_str(), 1);
    ASSERT_TRUE(std::setlocale(LC_ALL, "ru_RU.UTF-8"));  // as the Qt application does from LANG
    // Proves that the comma is really in force; otherwise the checks below would pass without
    // testing anything.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");

    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    {
        // Made after the comma locale was set, so the number checks inside this block show the
        // state the constructor leaves. They cover both directions, writing and reading: with a
        // decimal comma in force, a C library parse of "2.25" would stop at the point and yield 2.
        Application app(argc, argv);
        EXPECT_EQ(Json::write(Value(1.5)), "1.5");
        EXPECT_DOUBLE_EQ(Json::parse("[2.25]")->at(0).asReal(), 2.25);
        EXPECT_DOUBLE_EQ(Value("0.5").realValue(), 0.5);
        EXPECT_EQ(toString(Rect(0.5, 1, 2.5, 3)), "{{0.5, 1}, {2.5, 3}}");
        EXPECT_EQ(rectFromString("{{0.5, 1}, {2.5, 3}}"), Rect(0.5, 1, 2.5, 3));
    }
    // The locale belongs to the whole process, so it is reset for the tests that run after this
    // one.
    std::setlocale(LC_ALL, "C");
    ::unsetenv("LOCPATH");
}

TEST(Application, TheStatusBarIsHiddenAndTurnsWithTheWindow) {
    TestDriver driver(Device::Idiom::Phone);
    driver.show(std::make_shared<ViewController>());
    EXPECT_TRUE(Application::isStatusBarHidden());
    // Landscape right is what the shown screen starts in, so the turn to landscape left below is a
    // real change.
    EXPECT_EQ(Application::statusBarOrientation(), kOrientationLandscapeRight);
    ASSERT_TRUE(driver.window().rotateTo(kOrientationLandscapeLeft));
    EXPECT_EQ(Application::statusBarOrientation(), kOrientationLandscapeLeft);
    // No status bar takes room: the application has the whole (portrait-native) screen.
    EXPECT_EQ(Screen::main().applicationFrame(), Rect(0, 0, 320, 480));

    // Sets the flag and clears it again, which also leaves it off for later tests.
    Application::setNetworkActivityIndicatorVisible(true);
    EXPECT_TRUE(Application::isNetworkActivityIndicatorVisible());
    Application::setNetworkActivityIndicatorVisible(false);
    EXPECT_FALSE(Application::isNetworkActivityIndicatorVisible());
}
