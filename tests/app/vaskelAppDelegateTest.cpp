// The start-up and the lifecycle handlers, driven in this process.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/StorageHelper.h"
#include "app/vaskelAppDelegate.h"
#include "core/base/Globals.h"
#include "core/layout/ManualLayoutClassRegistry.h"
#include "core/settings/LanguageHandler.h"
#include "core/settings/SettingsManager.h"
#include "games/MatchSettingsController.h"
#include "menu/MainMenu4.h"
#include "menu/SettingsController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/Analytics.h"
#include "platform/net/Reachability.h"
#include "platform/services/RatePrompt.h"
#include "platform/services/SharingKit.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"
#include "support/EnvScope.h"
#include "support/RecordingServices.h"
#include "support/StoredSettings.h"
#include "vkontakte/FGVkontakteDispatcher.h"

using platform::FileUtil;
using platform::Value;
namespace ui = platform::ui;

namespace {

// Records the session calls of an analytics service and the rate prompt's calls, in one list.
struct Calls {
    // Both recorders append here, so the order between analytics calls and prompt calls can be
    // compared as well as the order within each.
    std::vector<std::string> list;
};

// Closing, resuming and uploading leave an entry. The remaining calls are overridden to do
// nothing, so a logged event or error cannot upset the exact comparison of the list.
class RecordingAnalytics : public platform::services::Analytics {
public:
    explicit RecordingAnalytics(Calls& calls) : calls_(calls) {}
    void startSession(const std::string&) override {}
    void setAppVersion(const std::string&) override {}
    void setUserId(const std::string&) override {}
    void logEvent(const std::string&, const platform::Dictionary&) override {}
    void logError(const std::string&, const std::string&, const std::string&) override {}
    void closeSession() override { calls_.list.push_back("close"); }
    void resumeSession() override { calls_.list.push_back("resume"); }
    void upload() override { calls_.list.push_back("upload"); }

private:
    // A reference, not a copy: the Calls object has to outlive the recorder, so a test must take
    // the recorder out of service before its local list goes away.
    Calls& calls_;
};

class RecordingPrompt : public platform::services::RatePrompt {
public:
    explicit RecordingPrompt(Calls& calls) : calls_(calls) {}
    // The flag is dropped, so a launch reads the same whichever value the delegate passes.
    void appLaunched(bool) override { calls_.list.push_back("launched"); }
    void appEnteredForeground(bool canPrompt) override {
        // The argument becomes part of the entry, which lets the expected list check that the
        // delegate allows prompting on the return to the foreground.
        calls_.list.push_back(canPrompt ? "foreground, may prompt" : "foreground");
    }

private:
    Calls& calls_;
};

}  // namespace

TEST(vaskelAppDelegate, StartUpShowsTheMenuInsideANavigationControllerWithItsBarHidden) {
    platform::test::TempHome home;
    // Set before the delegate starts, because the start-up takes the globals from the device: the
    // phone gives isIpad false and the scale 2 gives displayScale 2.0 below.
    platform::Device::configure(platform::Device::Idiom::Phone, 2);
    vaskelAppDelegate delegate;
    ASSERT_TRUE(delegate.didFinishLaunchingWithOptions());

    ASSERT_TRUE(delegate.window());
    EXPECT_TRUE(delegate.window()->isVisible());
    EXPECT_EQ(ui::Window::keyWindow(), delegate.window().get());
    // The cast yields null for a root of another type, and the assertion after it stops the test
    // before the pointer is used.
    auto* navigation = dynamic_cast<ui::NavigationController*>(delegate.window()->rootViewController());
    ASSERT_NE(navigation, nullptr);
    EXPECT_EQ(navigation, delegate.navigationController().get());
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    ASSERT_EQ(navigation->viewControllers().size(), 1u);
    auto menu = MainMenu4::firstInstance();
    ASSERT_TRUE(menu);
    // One menu object has to fill three roles: the bottom of the navigation stack, the language
    // handler's delegate and the screen VKontakte presents on. Hence the comparisons of identity.
    EXPECT_EQ(navigation->viewControllers().front(), menu);
    EXPECT_EQ(LanguageHandler::manager().delegate(), menu);
    // The VKontakte screens come up on the navigation's top screen, their web view from its file.
    EXPECT_EQ(FGVkontakteDispatcher::presentingScreen(), menu.get());
    auto pushed = std::make_shared<ui::ViewController>();
    // With a second screen on top the answer must change, which shows that the presenting screen
    // is looked up at the time of the call and not remembered from the start-up.
    navigation->pushViewController(pushed, false);
    EXPECT_EQ(FGVkontakteDispatcher::presentingScreen(), pushed.get());
    EXPECT_TRUE(ui::InterfaceFile::isRegistered("WebView"));

    EXPECT_FALSE(isIpad);
    EXPECT_EQ(displayScale, 2.0f);
    EXPECT_TRUE(delegate.preventDoubleReport());
    // The start-up's own breadcrumb, then the menu's as it appears.
    EXPECT_EQ(platform::UserDefaults::standard().stringForKey("lastRanBlock"), "Pelkora: Main menu screen init");
    // Layout files may name the menu's classes.
    EXPECT_TRUE(ManualLayoutClassRegistry::create("SimpleMainMenuButton", Value::dictionary()));
    // The menu's settings buttons, like the alphabet tables', open the hub.
    navigation->popViewController(false);
    // The pop just before has left the menu as the top screen, so a SettingsController found on
    // top afterwards was put there by this call.
    menu->showSettings();
    auto* hub = dynamic_cast<SettingsController*>(navigation->topViewController());
    ASSERT_TRUE(hub);
    EXPECT_EQ(hub->title(), LanguageHandler::manager().stringForKey("SETTINGS"));
}

// A share queued in an earlier run finds its sharer at the next online start.
TEST(vaskelAppDelegate, StartUpRegistersTheSharersBeforeItSendsTheQueuedShares) {
    platform::test::TempHome home;
    // The share page is replaced by a local address whose {text} is filled in from the share, so
    // "queued" ends up as "?text=queued" in the address recorded by the opener.
    testsupport::EnvScope page("ALPHABET_CARDS_TWITTER_SHARE_URL", "http://127.0.0.1:9/tweet?text={text}");
    testsupport::OpenerScope browser;
    auto item = std::make_shared<platform::services::ShareItem>();
    item->kind = platform::services::ShareItem::Text;
    item->text = "queued";
    item->setCustomValue("status", "queued");
    // The queue stores the sharer by name. When the start-up sends the queue, a sharer must
    // already be registered under "TwitterSharer", or the item has nobody to go to.
    ASSERT_TRUE(platform::services::SharingKit::addToOfflineQueue(*item, "TwitterSharer"));
    // The simulated connection must be in place before the launch, since the queue is sent during
    // it.
    platform::net::Reachability::simulateStatusForTesting(platform::net::Reachability::ReachableViaWiFi);

    vaskelAppDelegate delegate;
    ASSERT_TRUE(delegate.didFinishLaunchingWithOptions());
    platform::net::Reachability::endSimulationForTesting();
    // Comparing the whole vector also rules out a second opening. The queue file must be gone too,
    // so that the same share is not sent again by a later start.
    EXPECT_EQ(browser.opener->opened, std::vector<std::string>{"http://127.0.0.1:9/tweet?text=queued"});
    EXPECT_FALSE(FileUtil::exists(platform::services::SharingKit::offlineQueuePath()));
}

// Loading the settings applies no controls; the start-up brings those of "kShortLetter" into line.
TEST(vaskelAppDelegate, StartUpAppliesTheShortLetterControls) {
    platform::test::TempHome home;
    auto list = platform::PropertyList::readFile(platform::Bundle::pathForResource("defaultSettings.plist")).value();
    platform::Array entries;
    // Each entry is a copy: the changes go into the new array and the bundle's own list stays as
    // it was read.
    for (Value entry : list.asArray()) {
        // The file is made contradictory on purpose: short letters are on while the play type is
        // still at index 0 and enabled. Loading it alone would give just that state, so index 1
        // and disabled below can come only from applying the controls.
        if (entry["key"].asString() == settingShortLetter) entry.set("value", Value(true));
        if (entry["key"].asString() == settingPlayType) {
            entry.set("value", Value(int64_t(0)));
            entry.set("enabled", Value(true));
        }
        entries.push_back(entry);
    }
    // The edited list and its version flag are both written before the delegate starts, so that
    // the start-up finds them.
    ASSERT_TRUE(platform::PropertyList::writeFile(SettingsManager::workingCopyPath(), Value(entries)));
    platform::UserDefaults::standard().setBool(SettingsManager::versionKey(), true);

    vaskelAppDelegate delegate;
    delegate.didFinishLaunchingWithOptions();

    auto playType = SettingsManager::manager().valueListSettingForKey(settingPlayType);
    ASSERT_TRUE(playType);
    EXPECT_EQ(playType->selectedIndex(), 1);
    EXPECT_FALSE(playType->enabled());
}

TEST(vaskelAppDelegate, LifecycleEventsBecomeNotificationsAndServiceCalls) {
    platform::test::TempHome home;
    // Static, so that the argument storage outlives the application object; the array ends with a
    // null pointer as the one given to main does.
    static int argc = 1;
    static char name[] = "test_app";
    static char* argv[] = {name, nullptr};
    ui::Application application(argc, argv);
    Calls calls;
    // The recorders go in before the launch, otherwise its "launched" entry would be missed. The
    // previous services are kept to be put back at the end.
    auto previousAnalytics = platform::services::Analytics::setSecondForTesting(std::make_shared<RecordingAnalytics>(calls));
    auto previousPrompt = platform::services::RatePrompt::setSharedForTesting(std::make_shared<RecordingPrompt>(calls));
    auto delegate = std::make_shared<vaskelAppDelegate>();
    application.setDelegate(delegate);

    std::vector<std::string> posted;
    auto& center = platform::NotificationCenter::defaultCenter();
    // The observers are registered by constant, while the expected names below are literals, so
    // the test also pins the text of the two names.
    auto resign = center.addObserver(notificationWillResignActive, nullptr,
                                     [&](const platform::Notification& n) { posted.push_back(n.name); });
    auto active = center.addObserver(notificationDidBecomeActive, nullptr,
                                     [&](const platform::Notification& n) { posted.push_back(n.name); });
    {
        // The driver comes after the application it drives and ends with this block, before the
        // lists are compared and the services restored.
        ui::TestDriver driver(platform::Device::Idiom::Pad);
        driver.launchApplication();
        EXPECT_TRUE(isIpad);
        driver.enterBackground();
        driver.enterForeground();
        driver.becomeActive();
        driver.terminateApplication();
    }
    // The launch posts the first activation and the round trip through the background posts the
    // other two. Terminating while active adds no resignation.
    EXPECT_EQ(posted, (std::vector<std::string>{"DID_BECOME_ACTIVE", "WILL_RESIGN_ACTIVE", "DID_BECOME_ACTIVE"}));
    // After the launch, going to the background closes the session and uploads, coming back
    // resumes it, uploads and may prompt, and termination closes and uploads once more.
    EXPECT_EQ(calls.list, (std::vector<std::string>{"launched", "close", "upload", "resume", "upload",
                                                    "foreground, may prompt", "close", "upload"}));
    // The recorders refer to the local list, so they must not remain installed when this test
    // returns.
    platform::services::Analytics::setSecondForTesting(previousAnalytics);
    platform::services::RatePrompt::setSharedForTesting(previousPrompt);
}

// A choice on a screen still open when the application ends reaches the working copy.
TEST(vaskelAppDelegate, TerminationSavesTheSettings) {
    platform::test::TempHome home;
    static int argc = 1;
    static char name[] = "test_app";
    static char* argv[] = {name, nullptr};
    ui::Application application(argc, argv);
    auto delegate = std::make_shared<vaskelAppDelegate>();
    application.setDelegate(delegate);
    {
        ui::TestDriver driver(platform::Device::Idiom::Pad);
        driver.launchApplication();
        // Picks whichever of the indexes 0 and 1 is not stored: a stored 0 gives 1 and a stored 1
        // gives 0. The selection is thus a real change whatever the default is.
        const int other = 1 - int(testsupport::storedSettingValue(settingCardType).intValue());
        auto screen = std::make_shared<MatchSettingsController>();
        delegate->navigationController()->pushViewController(screen, false);
        // The view is asked for first so that the table exists when it is dereferenced below.
        screen->view();
        // The start-up's own window is not the driver's: the row is picked as a tap would.
        screen->didSelectRowAtIndexPath(*screen->tableView(), {1, other});  // the card kind
        // Confirms the choice in memory before termination, so a failure of the later check points
        // to the saving and not to the selection.
        ASSERT_EQ(SettingsManager::manager().valueListSettingForKey(settingCardType)->selectedIndex(), other);
        driver.terminateApplication();
        EXPECT_EQ(testsupport::storedSettingValue(settingCardType).intValue(), other);
    }
}

TEST(StorageHelper, CopyFailuresAreLoggedAndTheRestIsCopied) {
    platform::test::TempHome home;
    // Caches holds a file where Documents has a folder, so the folder's file cannot be copied.
    ASSERT_TRUE(FileUtil::writeFileAtomically(home.caches() + "/x", "a file"));
    ASSERT_TRUE(FileUtil::writeFileAtomically(home.documents() + "/x/y", "cannot go"));
    ASSERT_TRUE(FileUtil::writeFileAtomically(home.documents() + "/z", "goes"));
    // Capturing starts after the files are prepared, so the messages searched below come from the
    // copying.
    platform::Log::Capture log;
    StorageHelper::replaceStorage();
    EXPECT_TRUE(log.contains("x/y"));
    EXPECT_EQ(FileUtil::readFile(home.caches() + "/z"), "goes");
    // The file in the way keeps its content: a failed copy neither replaces nor removes it.
    EXPECT_EQ(FileUtil::readFile(home.caches() + "/x"), "a file");
    // The moved flag is set even though one file could not be copied.
    EXPECT_TRUE(platform::UserDefaults::standard().boolForKey(StorageHelper::kStorageMovedKey));
}
