/*
 * Brings the application up and answers its life-cycle events. The launch runs as one ordered
 * sequence: crash handling and class registration, analytics, language, unpacking of the built-in
 * card sets when the version has changed, statistics, then the catalogue, the menu and the window.
 * A version file in Caches and a flag in the user defaults decide whether to unpack. Later events
 * post notifications, close or resume the second analytics session and save the settings. An
 * uncaught exception is logged to the first analytics service and to stderr before the process
 * aborts.
 */
#include "app/vaskelAppDelegate.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "app/NamedException.h"
#include "app/StorageHelper.h"
#include "cards/CardsInterfaceClasses.h"
#include "cards/SettingsLink.h"
#include "core/catalogue/CardSetsManager.h"
#include "core/statistics/CrashBreadcrumb.h"
#include "core/base/Globals.h"
#include "core/settings/LanguageHandler.h"
#include "core/base/RandomGenerators.h"
#include "core/sound/RandomSoundPlayer.h"
#include "core/server/SetServerProtocol.h"
#include "core/settings/SettingsManager.h"
#include "core/statistics/StartStatistics.h"
#include "core/touch/TouchInterfaceClasses.h"
#include "feedback/FeedbackInterfaceClasses.h"
#include "games/GamesInterfaceClasses.h"
#include "menu/MainMenu4.h"
#include "menu/MenuLayoutClasses.h"
#include "menu/SettingsController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/ZipExtractor.h"
#include "platform/net/Reachability.h"
#include "platform/services/Analytics.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/RatePrompt.h"
#include "platform/services/SharingKit.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/web/WebInterfaceClasses.h"
#include "settings/SettingsInterfaceClasses.h"
#include "sharing/Sharers.h"
#include "vkontakte/FGVkontakteDispatcher.h"

using platform::FileUtil;
using platform::Log;
using platform::UserDefaults;
using platform::services::Analytics;

namespace {

// Copies of the texts, so they stay valid after the exception is gone.
struct Described {
    std::string name, reason;
};

// Rethrows the exception to find its type. NamedException must be caught before std::exception,
// its base; otherwise its name would be lost and the reason would be the joined "name: reason"
// text.
Described describe(const std::exception_ptr& exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const NamedException& e) {
        return {e.name(), e.reason()};
    } catch (const std::exception& e) {
        // The type name is the compiler's own spelling, which GCC and Clang give in mangled form.
        return {typeid(e).name(), e.what()};
    } catch (...) {
        return {"unknown exception", ""};
    }
}

// The process's terminate handler: what an uncaught exception ends in.
[[noreturn]] void terminateWithUncaughtException() {
    // Null when std::terminate was called with no exception being handled; then there is nothing
    // to log.
    if (std::exception_ptr exception = std::current_exception()) {
        uncaughtExceptionHandler(exception);
        Described d = describe(exception);
        std::fprintf(stderr, "*** Terminating app due to uncaught exception '%s', reason: '%s'\n", d.name.c_str(),
                     d.reason.c_str());
    } else {
        std::fprintf(stderr, "*** Terminating app\n");
    }
    std::fflush(stderr);
    // Ends through SIGABRT, without running destructors or exit handlers.
    std::abort();
}

// Does nothing when the key has no value list or the index is outside it, so with two values only
// 0 and 1 have an effect.
void selectIndex(const char* key, int index) {
    auto setting = SettingsManager::manager().valueListSettingForKey(key);
    if (setting && index >= 0 && index < setting->valuesCount()) setting->selectValueAtIndex(index);
}

int reachabilityStatus() {
    return platform::net::Reachability::reachabilityForInternetConnection()->currentReachabilityStatus();
}

// The set server's protocol goes in here, before the catalogue is first used.
// The catalogue asks the set server through this protocol; it must be in place before the catalogue exists.
void installSetServerProtocol() {
    // A protocol that is already set is kept.
    if (!CardSetsManager::protocol()) CardSetsManager::setProtocol(std::make_shared<SetServerProtocol>());
}

}  // namespace

void uncaughtExceptionHandler(const std::exception_ptr& exception) {
    Described d = describe(exception);
    // An exception without a reason is logged by its name alone, with no trailing colon.
    Analytics::first()->logError("Uncaught", "Вылет приложения", d.reason.empty() ? d.name : d.name + ": " + d.reason);
}

vaskelAppDelegate::vaskelAppDelegate() = default;
vaskelAppDelegate::~vaskelAppDelegate() = default;

void vaskelAppDelegate::setWindow(std::shared_ptr<platform::ui::Window> window) { window_ = std::move(window); }

void vaskelAppDelegate::applicationDidFinishLaunching(platform::ui::Application&) { didFinishLaunchingWithOptions(); }

// Returns true whenever it returns; a broken bundle leaves it by a NamedException from
// unpackBuiltInSets.
bool vaskelAppDelegate::didFinishLaunchingWithOptions() {
    auto& defaults = UserDefaults::standard();

    // Installed first, so that an exception nobody catches in the steps below is already reported.
    std::set_terminate(terminateWithUncaughtException);
    // The classes that interface files and layout files name, beyond the platform's and the layout
    // kit's own, before any screen loads one.
    TouchInterfaceClasses::registerAll();
    CardsInterfaceClasses::registerAll();
    FeedbackInterfaceClasses::registerAll();
    MenuLayoutClasses::registerAll();
    GamesInterfaceClasses::registerAll();
    SettingsInterfaceClasses::registerAll();
    platform::ui::WebInterfaceClasses::registerAll();

    // These sessions start before the unpacking, so an uncaught failure there is logged to a
    // service that has been started.
    auto first = Analytics::first();
    first->setAppVersion(platform::Bundle::version());
    first->startSession(platform::BuildSettings::get("AnalyticsKey1"));
    first->setUserId(platform::Device::current().uniqueIdentifier());
    Analytics::second()->startSession(platform::BuildSettings::get("AnalyticsKey2"));

    StorageHelper::addSkipBackupAttributeToItemAtURL(platform::Paths::documents());

    // Read before the block below sets it: false until an unpacking has once run to its end.
    const bool unpacked = defaults.boolForKey(kBundleResourcesCopiedKey);

    const int language = chooseInterfaceLanguage();
    LanguageHandler::manager().setLanguage(language);
    // The language number doubles as the index in the setting's list.
    selectIndex(settingAppLanguage, language);

    const bool sameVersion = checkDocs();
    // Either condition is enough. The version file lies in Caches next to the unpacked sets, so if
    // Caches is emptied the sets are unpacked again, although the flag is still true.
    if (!unpacked || !sameVersion) {
        // The game language follows the interface language here, so a new version resets it too.
        selectIndex(settingGameLanguage, language);
        // Otherwise only the settings hub writes the list, and the next start would load the old
        // game language again.
        SettingsManager::manager().save();
        setAsideCardDatabase();
        unpackBuiltInSets();
        // The flag and the version file come last: if an archive throws, neither is written and
        // the next start unpacks again.
        defaults.setBool(kBundleResourcesCopiedKey, true);
        writeVersionFile();
    }

    // Runs after the unpacking, so sets just written to Caches are kept and Documents only fills
    // the gaps.
    if (!defaults.boolForKey(StorageHelper::kStorageMovedKey)) StorageHelper::replaceStorage();

    auto reporter = platform::services::CrashReporter::sharedReporter();
    const int status = reachabilityStatus();
    // A report is handled only when the status is not 0, and before the reporter is enabled for
    // this run.
    if (status != 0 && reporter->hasPendingCrashReport()) StartStatistics::handleCrashReport();
    reporter->enableCrashReporter();

    // This launch is counted on the next line; the flag keeps the activation event from counting
    // it a second time.
    preventDoubleReport_ = true;
    StartStatistics::startAddStatistics(status);

    CrashBreadcrumb::enter("Pelkora: Initialization");

    // The low 32 bits of the machine's monotonic counter.
    RandomGenerators::seedRandom(uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()));

    // These globals are set before the menu and its screens are built. Every idiom but Phone
    // counts as isIpad.
    displayScale = float(platform::ui::Screen::main().scale());
    isIpad = platform::Device::current().idiom() != platform::Device::Idiom::Phone;

    installSetServerProtocol();
    // The results of this call and the next are dropped: they are made so that both shared objects
    // are reached before the menu is built.
    CardSetsManager::manager();
    RandomSoundPlayer::sharedPlayer();

    menu_ = MainMenu4::init();
    navigation_ = std::make_shared<platform::ui::NavigationController>(menu_);
    navigation_->setNavigationBarHidden(true, false);
    // main normally hands a window over before the run; this covers a launch without one.
    if (!window_) window_ = std::make_shared<platform::ui::Window>();
    window_->setRootViewController(navigation_);
    window_->makeKeyAndVisible();
    // The notification is what main observes to quit after the start or to begin a test script.
    window_->setFirstFramePainted([] {
        Log::line("root screen shown");
        platform::NotificationCenter::defaultCenter().post(kRootScreenShownNotification);
    });

    // The settings buttons of the menu and of the alphabet tables open the hub.
    SettingsLink::setFactory([] { return std::make_shared<SettingsController>(); });

    // The VKontakte screens present themselves on the main navigation controller's top screen.
    FGVkontakteDispatcher::setPresentingScreenLink([] {
        // Looked up on each call, so the current top screen is used; null when there is no menu or
        // it is in no navigation controller.
        auto menu = MainMenu4::firstInstance();
        platform::ui::NavigationController* navigation = menu ? menu->navigationController() : nullptr;
        return navigation ? navigation->topViewController() : nullptr;
    });
    Sharers::registerAll();
    platform::services::SharingKit::flushOfflineQueue();
    platform::services::RatePrompt::sharedPrompt()->appLaunched();
    if (auto shortLetter = SettingsManager::manager().settingForKey(settingShortLetter))
        shortLetter->correctControlledSettings();
    return true;
}

// Gives 0 for Russian and 1 for anything else. A stored choice wins over the system's list, and
// any stored value but "rus" means 1.
int vaskelAppDelegate::chooseInterfaceLanguage() {
    auto& defaults = UserDefaults::standard();
    if (defaults.hasKey(kCurrentLangKey)) return defaults.stringForKey(kCurrentLangKey) == "rus" ? 0 : 1;
    platform::Value preferred = defaults.objectForKey("AppleLanguages");
    if (!preferred.isArray() || preferred.asArray().empty()) return 1;
    // Only the first preferred language counts: a list starting with "ru-RU" gives 0, while "en"
    // followed by "ru" gives 1.
    return preferred.asArray().front().stringValue().find("ru") != std::string::npos ? 0 : 1;
}

std::string vaskelAppDelegate::cachesPath(const std::string& name) {
    return FileUtil::join(platform::Paths::caches(), name);
}

// False when the file cannot be read, as on a first start. The texts must match exactly: a stored
// 1.2 against a bundle of 1.3 unpacks the sets again, and so would a downgrade.
bool vaskelAppDelegate::checkDocs() {
    auto stored = FileUtil::readFile(cachesPath(kVersionFile));
    if (!stored) return false;
    const std::string version = platform::Bundle::version();
    Log::debug(*stored);
    Log::debug(version);
    return *stored == version;
}

void vaskelAppDelegate::writeVersionFile() {
    std::string error;
    // A failed write is only logged; the next start then finds no matching version and unpacks
    // again.
    if (!FileUtil::writeFileAtomically(cachesPath(kVersionFile), platform::Bundle::version(), &error))
        Log::printf("could not write %s: %s", kVersionFile, error.c_str());
}

void vaskelAppDelegate::setAsideCardDatabase() { CardSetsManager::setAsideStoreForNewVersion(); }

// Extracts each archive into its folder under Caches and throws at the first that fails; those
// already extracted stay there.
void vaskelAppDelegate::unpackBuiltInSets() {
    for (const auto& row : kBuiltInArchives) {
        std::string archive = platform::Bundle::pathForResource(row.archive);
        platform::ZipExtractor::Result result;
        // An empty path is turned into the extractor's own Missing status, so both cases end in
        // the same exception below.
        if (archive.empty()) result.status = platform::ZipExtractor::Status::Missing;
        else result = platform::ZipExtractor::extract(archive, cachesPath(row.folder));
        if (result.status == platform::ZipExtractor::Status::Missing)
            throw NamedException(kBadBundle, std::string("resource named ") + row.archive + " not found in bundle");
        // Every failure other than Missing is reported as a corrupted archive, with the
        // extractor's own message in the log.
        if (!result.ok()) {
            Log::printf("%s: %s", row.archive, result.error.c_str());
            throw NamedException(kBadBundle, std::string("resource named ") + row.archive + " in bundle is corrupted");
        }
    }
}

void vaskelAppDelegate::recordStart() { StartStatistics::startAddStatistics(reachabilityStatus()); }

void vaskelAppDelegate::applicationWillResignActive(platform::ui::Application&) {
    platform::NotificationCenter::defaultCenter().post(notificationWillResignActive);
}

void vaskelAppDelegate::applicationDidBecomeActive(platform::ui::Application&) {
    platform::NotificationCenter::defaultCenter().post(notificationDidBecomeActive);
    // Only launches count as starts: the start-up has set the flag already.
    if (!preventDoubleReport_) recordStart();
    // Further activations then only post the notification.
    preventDoubleReport_ = true;
}

void vaskelAppDelegate::applicationDidEnterBackground(platform::ui::Application&) {
    auto second = Analytics::second();
    // Closed before the upload, so that the session has ended when its data is sent.
    second->closeSession();
    second->upload();
}

void vaskelAppDelegate::applicationWillTerminate(platform::ui::Application& application) {
    // The hub saves when it goes off screen; a screen still open when the application ends has
    // not, so its choices are written here, as the catalogue and the user defaults are.
    SettingsManager::manager().save();
    // Ending takes the same path as going to the background, so the second session is closed and
    // uploaded here too.
    applicationDidEnterBackground(application);
}

void vaskelAppDelegate::applicationWillEnterForeground(platform::ui::Application&) {
    auto second = Analytics::second();
    // The counterpart of closeSession in applicationDidEnterBackground.
    second->resumeSession();
    second->upload();
    platform::services::RatePrompt::sharedPrompt()->appEnteredForeground(true);
}
