/*
 * Drives the process from start to end on top of a Qt application. Focus changes reported by Qt,
 * the lifecycle functions and the end of the loop all go through a small state machine in Impl,
 * which drops any step that does not fit the current state and reports the others through tell().
 * The constructor sets up the connections, run() posts the launch and enters the loop, and Qt's
 * aboutToQuit leads to the termination step. The file-level pointer to the current application is
 * what the lifecycle functions and shared() go by.
 */
#include "platform/ui/Application.h"

#include <QApplication>
#include <QSocketNotifier>

#include <atomic>
#include <clocale>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/foundation/Device.h"
#include "platform/foundation/EventLoop.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Window.h"
#include "platform/ui/internal/ApplicationInternal.h"
#include "platform/ui/internal/WindowImpl.h"

namespace platform::ui {

namespace {
Application* gShared = nullptr;
// Atomic, so it can be read and set from any thread.
std::atomic<bool> gNetworkActivityIndicator{false};
// End 1 is written by the signal handler, end 0 is read in the main loop. Global because a signal
// handler is passed no object.
int gSignalPipe[2] = {-1, -1};

// A signal can interrupt any code, so only async-signal-safe calls are allowed here. write() is
// one; the quit itself happens later, in the loop.
void onSignal(int) {
    char c = 1;
    ssize_t ignored = ::write(gSignalPipe[1], &c, 1);
    (void)ignored;
}
}  // namespace

struct Application::Impl {
    Application* owner = nullptr;
    std::unique_ptr<QApplication> app;  // null when one existed already
    std::unique_ptr<QSocketNotifier> signalNotifier;
    std::unique_ptr<QObject> context;  // our Qt connections end with it
    std::shared_ptr<ApplicationDelegate> delegate;
    std::function<void()> willTerminate;
    State state = State::NotRunning;
    bool terminated = false;

    // The delegate hears first, then the observers of the notification, which is posted even
    // without a delegate. Callers change the state beforehand, so listeners already see the new
    // one.
    void tell(void (ApplicationDelegate::*call)(Application&), const char* notification) {
        if (delegate) (delegate.get()->*call)(*owner);
        NotificationCenter::defaultCenter().post(notification, owner);
    }

    void launch() {
        // Launching happens once, and not at all after termination.
        if (state != State::NotRunning || terminated) return;
        state = State::Inactive;
        tell(&ApplicationDelegate::applicationDidFinishLaunching, kApplicationDidFinishLaunchingNotification);
        becomeActive();
    }
    // From Background this passes through Inactive, so listeners hear "will enter foreground"
    // before "did become active". Before launch the state is NotRunning and the call does nothing,
    // so an early focus event cannot overtake "did finish launching".
    void becomeActive() {
        if (state == State::Background) enterForeground();
        if (state != State::Inactive) return;
        state = State::Active;
        tell(&ApplicationDelegate::applicationDidBecomeActive, kApplicationDidBecomeActiveNotification);
    }
    void resignActive() {
        if (state != State::Active) return;
        state = State::Inactive;
        // Touches in progress are cancelled before the delegate hears of the change.
        if (Window* w = Window::keyWindow()) w->impl().touches.cancelAll();
        tell(&ApplicationDelegate::applicationWillResignActive, kApplicationWillResignActiveNotification);
    }
    void enterBackground() {
        // An active application resigns first: Active, Inactive, Background. If it is not running
        // or already in the background, the check below ends the call.
        resignActive();
        if (state != State::Inactive) return;
        state = State::Background;
        tell(&ApplicationDelegate::applicationDidEnterBackground, kApplicationDidEnterBackgroundNotification);
    }
    void enterForeground() {
        if (state != State::Background) return;
        state = State::Inactive;
        tell(&ApplicationDelegate::applicationWillEnterForeground, kApplicationWillEnterForegroundNotification);
    }
    void terminateOnce() {
        if (terminated) return;
        // Set before anyone is told, because both aboutToQuit and lifecycle::terminate() lead here
        // and a listener may cause a second call.
        terminated = true;
        // The delegate and observers hear of the end only if the launch took place; the handler
        // below runs either way.
        if (state != State::NotRunning)
            tell(&ApplicationDelegate::applicationWillTerminate, kApplicationWillTerminateNotification);
        if (willTerminate) willTerminate();
    }
};

namespace lifecycle {
// Like the other functions of this namespace, does nothing while no Application exists.
void launch() {
    if (gShared) gShared->impl().launch();
}
void terminate() {
    if (gShared) gShared->impl().terminateOnce();
}
void resignActive() {
    if (gShared) gShared->impl().resignActive();
}
void becomeActive() {
    if (gShared) gShared->impl().becomeActive();
}
void enterBackground() {
    if (gShared) gShared->impl().enterBackground();
}
void enterForeground() {
    if (gShared) gShared->impl().enterForeground();
}
}  // namespace lifecycle

Application::Application(int& argc, char** argv) : impl_(std::make_unique<Impl>()) {
    impl_->owner = this;
    gShared = this;
    // Comes before QApplication is made, since Qt removes the options it recognises from argc and
    // argv.
    Device::configureFromArguments(argc, argv);
    if (!QCoreApplication::instance()) {
        // The web engine and the GL views share their contexts; Qt takes this only before it starts.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        impl_->app = std::make_unique<QApplication>(argc, argv);
        impl_->app->setQuitOnLastWindowClosed(true);
    }
    // Qt adopts the user's locale for every category; numbers in files and on the wire (property
    // lists, JSON, layout rectangles) must keep the decimal point whatever the user's language.
    std::setlocale(LC_NUMERIC, "C");
    MainThread::initialize();

    // Signals are taken over only when this object made the QApplication; with an existing one,
    // their handling is left alone.
    if (impl_->app && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gSignalPipe) == 0) {
        impl_->signalNotifier = std::make_unique<QSocketNotifier>(gSignalPipe[0], QSocketNotifier::Read);
        QObject::connect(impl_->signalNotifier.get(), &QSocketNotifier::activated, [this] {
            char c;
            ssize_t ignored = ::read(gSignalPipe[0], &c, 1);
            (void)ignored;
            quit(0);
        });
        struct sigaction sa {};
        sa.sa_handler = onSignal;
        sigemptyset(&sa.sa_mask);
        // Lets interrupted system calls that can be restarted carry on instead of failing with
        // EINTR.
        sa.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &sa, nullptr);
        sigaction(SIGINT, &sa, nullptr);
    }
    auto* core = QCoreApplication::instance();
    impl_->context = std::make_unique<QObject>();
    // With the context object as receiver, the connection ends when the context is destroyed, so
    // the lambda cannot run with a dangling this.
    QObject::connect(core, &QCoreApplication::aboutToQuit, impl_->context.get(), [this] { impl_->terminateOnce(); });
    if (auto* gui = qobject_cast<QGuiApplication*>(core)) {
        QObject::connect(gui, &QGuiApplication::applicationStateChanged, impl_->context.get(), [this](Qt::ApplicationState s) {
            switch (s) {
                case Qt::ApplicationActive: impl_->becomeActive(); break;
                case Qt::ApplicationInactive: impl_->resignActive(); break;
                case Qt::ApplicationHidden:
                case Qt::ApplicationSuspended: impl_->enterBackground(); break;
            }
        });
    }
}

// The notifier and the context go first, while the QApplication still exists. The shared pointer
// is cleared only if it still points here, so destroying an older object leaves a newer one in
// place.
Application::~Application() {
    impl_->signalNotifier.reset();
    impl_->context.reset();
    if (gShared == this) gShared = nullptr;
}

Application* Application::shared() { return gShared; }

void Application::setDelegate(std::shared_ptr<ApplicationDelegate> delegate) { impl_->delegate = std::move(delegate); }
ApplicationDelegate* Application::delegate() const { return impl_->delegate.get(); }
Application::State Application::state() const { return impl_->state; }

int Application::run() {
    // Launching runs inside the loop, so that a quit() it asks for ends the loop.
    MainThread::post([this] { impl_->launch(); });
    return EventLoop::run();
}

// Only asks the loop to return. The termination step follows from aboutToQuit, and without a
// running loop the call has no effect.
void Application::quit(int status) { QCoreApplication::exit(status); }

void Application::setWillTerminate(std::function<void()> handler) { impl_->willTerminate = std::move(handler); }

InterfaceOrientation Application::statusBarOrientation() {
    const Window* w = Window::keyWindow();
    return w ? w->interfaceOrientation() : kOrientationLandscapeRight;
}

bool Application::isNetworkActivityIndicatorVisible() { return gNetworkActivityIndicator; }
void Application::setNetworkActivityIndicatorVisible(bool visible) { gNetworkActivityIndicator = visible; }

}  // namespace platform::ui
