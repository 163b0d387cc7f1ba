#pragma once
// Internal bridge between our main-thread queue and timers and the Qt event loop.

namespace platform {

class EventLoop {
public:
    // Installs the bridge on the current (main) thread; needs the Qt application object.
    static void install();
    // Asks the loop to drain MainThread's queue soon. Safe from any thread.
    static void wake();
    // Arms the loop's timer to fire the due timers after `seconds`; negative disarms. Any thread.
    static void armTimer(double seconds);
    // Runs the loop until `seconds` of real time passed (tests and waits on the main thread).
    static void processFor(double seconds);
    // Handles what is waiting now, without blocking.
    static void processPending();
    // Runs the application's loop until quit(); answers its exit status.
    static int run();
};

}  // namespace platform
