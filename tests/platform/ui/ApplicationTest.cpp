#include <gtest/gtest.h>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/TestDriver.h"

using namespace platform;
using namespace platform::ui;

namespace {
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
    char name[] = "test";
    char* argv[] = {name, nullptr};
    Application app(argc, argv);
    TestDriver driver;
    auto recorder = std::make_shared<Recorder>();
    app.setDelegate(recorder);
    std::vector<std::string> posted;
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
    driver.resignActive();
    driver.becomeActive();
    driver.enterBackground();  // resigns first
    EXPECT_EQ(app.state(), Application::State::Background);
    driver.becomeActive();  // comes to the foreground first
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
