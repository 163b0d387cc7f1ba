/*
 * Serves time either from the system clocks or from a manual value that moves only when told to.
 * Switching clocks wakes the sleepers so they test their condition again, then lets the timer
 * scheduler shift its timers. In manual mode advance() plays time forward in steps, from one due
 * timer to the next.
 */
#include "platform/foundation/Clock.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/foundation/MainThread.h"
#include "platform/foundation/Timer.h"

namespace platform {

namespace {
std::atomic<bool> gManual{false};
std::mutex gMutex;
std::condition_variable gTick;
double gManualNow = 0;
double gManualWallOffset = 0;
int gSleepers = 0;

double realNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
double realWall() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}
void setManualNow(double t) {
    {
        std::lock_guard<std::mutex> lock(gMutex);
        // Manual time never steps back here, even when a due time already lies in the past.
        if (t > gManualNow) gManualNow = t;
    }
    gTick.notify_all();
}
}  // namespace

double Clock::now() {
    if (!gManual) return realNow();
    std::lock_guard<std::mutex> lock(gMutex);
    return gManualNow;
}

double Clock::wallTime() {
    if (!gManual) return realWall();
    std::lock_guard<std::mutex> lock(gMutex);
    return gManualNow + gManualWallOffset;
}

void Clock::sleepFor(double seconds) {
    if (!gManual) {
        if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        return;
    }
    std::unique_lock<std::mutex> lock(gMutex);
    double until = gManualNow + seconds;
    ++gSleepers;
    // Waiting releases gMutex so that time can be moved. Leaving manual mode also ends the sleep,
    // whatever time was left.
    gTick.wait(lock, [&] { return !gManual || gManualNow >= until - 1e-9; });
    --gSleepers;
}

// A timer set on one clock keeps the time it had left on the next: a ticker left by one test's
// manual clock would otherwise wait for the next clock to reach the old one's times.
void Clock::useManualClock(double start) {
    // Must be read before the switch, while now() still answers from the old clock.
    const double before = now();
    {
        std::lock_guard<std::mutex> lock(gMutex);
        gManualNow = start;
        // Makes wallTime() start at the real date: with start 1000, it reads the present at 1000
        // and five seconds later at 1005.
        gManualWallOffset = realWall() - start;
        gManual = true;
    }
    gTick.notify_all();
    TimerScheduler::clockChanged(before, start);
}

void Clock::useRealClock() {
    const double before = now();
    double after;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        gManual = false;
        after = realNow();
    }
    gTick.notify_all();
    TimerScheduler::clockChanged(before, after);
}

bool Clock::isManual() { return gManual; }

int Clock::sleepingThreads() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gSleepers;
}

void Clock::advance(double seconds) {
    if (!gManual) return;
    double target = now() + std::max(0.0, seconds);
    MainThread::runPending();
    for (;;) {
        // Asked afresh each round, because a fired timer or queued call may set another inside the
        // span. Advancing 1 s from 1000 with a timer that rearms every 0.4 s stops at 1000.4 and
        // 1000.8, then at 1001. A negative value means no timer is waiting.
        double due = TimerScheduler::nextFireTime();
        if (due < 0 || due > target + 1e-9) break;
        setManualNow(due);
        TimerScheduler::fireDue(due + 1e-9);
        MainThread::runPending();
    }
    setManualNow(target);
    MainThread::runPending();
}

}  // namespace platform
