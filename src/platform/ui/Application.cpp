#include "platform/ui/Application.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/foundation/Device.h"
#include "platform/foundation/EventLoop.h"
#include "platform/foundation/MainThread.h"

namespace platform::ui {

namespace {
Application* gShared = nullptr;
int gSignalPipe[2] = {-1, -1};

void onSignal(int) {
    char c = 1;
    ssize_t ignored = ::write(gSignalPipe[1], &c, 1);
    (void)ignored;
}
}  // namespace

struct Application::Impl {
    std::unique_ptr<QApplication> app;
    std::unique_ptr<QSocketNotifier> signalNotifier;
    std::function<void()> willTerminate;
    bool terminated = false;

    void terminateOnce() {
        if (terminated) return;
        terminated = true;
        if (willTerminate) willTerminate();
    }
};

Application::Application(int& argc, char** argv) : impl_(std::make_unique<Impl>()) {
    gShared = this;
    Device::configureFromArguments(argc, argv);
    impl_->app = std::make_unique<QApplication>(argc, argv);
    impl_->app->setQuitOnLastWindowClosed(true);
    MainThread::initialize();

    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gSignalPipe) == 0) {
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
        sa.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &sa, nullptr);
        sigaction(SIGINT, &sa, nullptr);
    }
    QObject::connect(impl_->app.get(), &QCoreApplication::aboutToQuit, [this] { impl_->terminateOnce(); });
}

Application::~Application() {
    impl_->signalNotifier.reset();
    if (gShared == this) gShared = nullptr;
}

Application* Application::shared() { return gShared; }

int Application::run() { return EventLoop::run(); }

void Application::quit(int status) { QCoreApplication::exit(status); }

void Application::setWillTerminate(std::function<void()> handler) { impl_->willTerminate = std::move(handler); }

}  // namespace platform::ui
