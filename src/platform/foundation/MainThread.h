#pragma once
// The main thread and its queue of calls. The event loop (Qt's, in the application and in tests)
// drains the queue; calls posted from any thread run there in order.

#include <functional>
#include <memory>

namespace platform {

class Timer;

class MainThread {
public:
    // Called once, on the thread that runs the event loop, after the Qt application object exists.
    static void initialize();
    static bool isMainThread();

    // Runs fn later on the main thread.
    static void post(std::function<void()> fn);
    // Runs fn on the main thread and returns when it has run; on the main thread it runs at once.
    // Never call it from a worker that holds a lock the main thread may wait for.
    static void callAndWait(const std::function<void()>& fn);
    // A delayed call on the main loop, cancelled by invalidating the returned timer.
    static std::shared_ptr<Timer> after(double delaySeconds, std::function<void()> fn);

    // Runs the calls queued so far; answers how many ran. The event loop calls it; tests may too.
    static size_t runPending();
};

}  // namespace platform
