#pragma once
// The application delegate: runs the start-up once, in a fixed order, when the application has
// finished launching, and turns the lifecycle events into notifications and calls on the analytics
// services and the rate prompt. Main thread only.

#include <exception>
#include <memory>
#include <string>

#include "platform/ui/Application.h"

namespace platform::ui {
class NavigationController;
class Window;
}  // namespace platform::ui

class MainMenu4;

// Logs an exception that nothing caught to the first analytics service; the process then ends.
void uncaughtExceptionHandler(const std::exception_ptr& exception);

class vaskelAppDelegate : public platform::ui::ApplicationDelegate {
public:
    static constexpr const char* kBundleResourcesCopiedKey = "bundleResourcesCopied2";
    static constexpr const char* kCurrentLangKey = "currentLang";
    static constexpr const char* kVersionFile = "version.txt";
    static constexpr const char* kBadBundle = "BAD BUNDLE";
    // Posted (no sender) once the window has painted the root screen's first frame.
    static constexpr const char* kRootScreenShownNotification = "RootScreenShown";

    // The built-in sets: their folder in Caches and their archive in the bundle.
    struct BuiltInArchive {
        const char* folder;
        const char* archive;
    };
    static constexpr BuiltInArchive kBuiltInArchives[] = {{"set0", "animals.zip"}, {"set1", "english.zip"}};

    vaskelAppDelegate();
    ~vaskelAppDelegate() override;

    // The one window; the start-up shows the root screen in it.
    const std::shared_ptr<platform::ui::Window>& window() const { return window_; }
    void setWindow(std::shared_ptr<platform::ui::Window> window);

    // The whole start-up. A missing or corrupt built-in archive throws a NamedException "BAD BUNDLE",
    // which nothing catches.
    bool didFinishLaunchingWithOptions();

    void applicationDidFinishLaunching(platform::ui::Application& application) override;
    void applicationWillResignActive(platform::ui::Application& application) override;
    void applicationDidBecomeActive(platform::ui::Application& application) override;
    void applicationDidEnterBackground(platform::ui::Application& application) override;
    void applicationWillEnterForeground(platform::ui::Application& application) override;
    void applicationWillTerminate(platform::ui::Application& application) override;

    // 0 Russian, 1 English: the stored "currentLang", else the first preferred system language.
    static int chooseInterfaceLanguage();
    // Whether Caches/version.txt holds the bundle's version. Writes nothing: the file is written once
    // the built-in sets are in place, so that a failed unpacking is tried again at the next start.
    static bool checkDocs();
    // Unpacks every built-in archive into its folder in Caches, over what is there.
    static void unpackBuiltInSets();
    static void writeVersionFile();
    // Sets the card database aside for the new version, with its journal files; nothing there is fine.
    static void setAsideCardDatabase();
    static std::string cachesPath(const std::string& name);

    bool preventDoubleReport() const { return preventDoubleReport_; }
    const std::shared_ptr<platform::ui::NavigationController>& navigationController() const { return navigation_; }

private:
    void recordStart();

    std::shared_ptr<platform::ui::Window> window_;
    std::shared_ptr<platform::ui::NavigationController> navigation_;
    std::shared_ptr<MainMenu4> menu_;
    bool preventDoubleReport_ = false;
};
