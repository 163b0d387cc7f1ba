#pragma once
// The application object: owns the Qt application, the main loop and the process lifecycle.
//
// Lifecycle, as the phone platform reports it, each delivered to the delegate and posted as a
// notification (object: the application) on the main thread:
//   did finish launching, then did become active, when run() starts the loop;
//   will resign active when the window loses the focus, did become active when it gets it back;
//   did enter background when the window is minimised (after will resign active), will enter
//   foreground when it is restored;
//   will terminate when the loop ends (window closed, quit(), SIGTERM or SIGINT).

#include <functional>
#include <memory>

#include "platform/ui/InterfaceOrientation.h"

namespace platform::ui {

class Application;

inline constexpr const char* kApplicationDidFinishLaunchingNotification = "ApplicationDidFinishLaunching";
inline constexpr const char* kApplicationWillResignActiveNotification = "ApplicationWillResignActive";
inline constexpr const char* kApplicationDidBecomeActiveNotification = "ApplicationDidBecomeActive";
inline constexpr const char* kApplicationDidEnterBackgroundNotification = "ApplicationDidEnterBackground";
inline constexpr const char* kApplicationWillEnterForegroundNotification = "ApplicationWillEnterForeground";
inline constexpr const char* kApplicationWillTerminateNotification = "ApplicationWillTerminate";

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual void applicationDidFinishLaunching(Application&) {}
    virtual void applicationWillResignActive(Application&) {}
    virtual void applicationDidBecomeActive(Application&) {}
    virtual void applicationDidEnterBackground(Application&) {}
    virtual void applicationWillEnterForeground(Application&) {}
    virtual void applicationWillTerminate(Application&) {}
};

class Application {
public:
    enum class State { NotRunning, Active, Inactive, Background };

    // Creates the Qt application (or uses the one that exists), reads "--device", makes this thread
    // the main thread and turns SIGTERM and SIGINT into an orderly quit.
    Application(int& argc, char** argv);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* shared();

    void setDelegate(std::shared_ptr<ApplicationDelegate> delegate);
    ApplicationDelegate* delegate() const;
    State state() const;

    // Runs the main loop until quit(); answers the exit status.
    int run();
    void quit(int status = 0);

    // Called once on the main thread before the loop ends (window closed, quit(), SIGTERM).
    void setWillTerminate(std::function<void()> handler);

    // The status bar: none is shown on the desktop, so it is always hidden and takes no room; its
    // orientation is the key window's (landscape right without one).
    static InterfaceOrientation statusBarOrientation();
    static bool isStatusBarHidden() { return true; }
    // Kept as a flag: the desktop shows no network activity indicator.
    static bool isNetworkActivityIndicatorVisible();
    static void setNetworkActivityIndicatorVisible(bool visible);

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::ui
