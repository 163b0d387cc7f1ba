#pragma once
// Time for timers, delayed calls, animations and sleeping workers.
// Tests switch to a manual clock: time stands still until advance() moves it, firing due timers
// in order on the calling (main) thread and waking workers that sleep on the clock.

namespace platform {

class Clock {
public:
    static double now();       // monotonic seconds
    static double wallTime();  // seconds since 1970-01-01 UTC
    // Sleeps on the clock: real time normally, manual time in tests.
    static void sleepFor(double seconds);

    static void useManualClock(double start = 1000.0);
    static void useRealClock();
    static bool isManual();
    // Manual clock only, main thread: moves time forward, firing every timer that falls due on the way
    // (at its own due time) and running the main thread's queued calls.
    static void advance(double seconds);
    // How many threads sleep on the manual clock now (tests wait for a worker to be asleep).
    static int sleepingThreads();
};

}  // namespace platform
