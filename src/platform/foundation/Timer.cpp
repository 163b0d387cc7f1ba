/*
 * Keeps one process-wide list of scheduled timers and runs their callbacks when they come due.
 * schedule puts a timer in the list, fireDue advances or takes out due timers and calls them, and
 * rearm asks the event loop to wake for the earliest one left. One recursive mutex guards the list
 * and the timers' State. fireDue releases its lock before a callback, so the callback can schedule
 * or invalidate timers.
 */
#include "platform/foundation/Timer.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/EventLoop.h"
#include "platform/foundation/MainThread.h"

namespace platform {

struct Timer::State {
    bool valid = true;
    double fireTime = 0;
};

namespace {
std::recursive_mutex& schedMutex() {
    static auto* m = new std::recursive_mutex;
    return *m;
}
std::vector<std::shared_ptr<Timer>>& timers() {
    static auto* v = new std::vector<std::shared_ptr<Timer>>;
    return *v;
}
}  // namespace

// The minimum interval keeps time moving: with an interval of zero, the catch-up loop in fireDue
// would not end.
Timer::Timer(double interval, bool repeats, Callback callback)
    : interval_(std::max(interval, 0.0001)), repeats_(repeats), callback_(std::move(callback)),
      state_(std::make_shared<State>()) {}

Timer::~Timer() = default;

std::shared_ptr<Timer> Timer::schedule(double interval, bool repeats, Callback callback) {
    auto timer = std::make_shared<Timer>(interval, repeats, std::move(callback));
    TimerScheduler::add(timer, Clock::now() + timer->interval_);
    return timer;
}

std::shared_ptr<Timer> Timer::schedule(double interval, bool repeats, std::function<void()> callback) {
    return schedule(interval, repeats, Callback([cb = std::move(callback)](Timer&) { cb(); }));
}

void Timer::invalidate() {
    {
        std::lock_guard<std::recursive_mutex> lock(schedMutex());
        state_->valid = false;
    }
    // This may drop the last reference to the timer, so no member may be touched after it.
    TimerScheduler::remove(this);
}

bool Timer::isValid() const {
    std::lock_guard<std::recursive_mutex> lock(schedMutex());
    return state_->valid;
}

double Timer::fireTime() const {
    std::lock_guard<std::recursive_mutex> lock(schedMutex());
    return state_->fireTime;
}

void TimerScheduler::add(const std::shared_ptr<Timer>& timer, double fireTime) {
    {
        std::lock_guard<std::recursive_mutex> lock(schedMutex());
        timer->state_->fireTime = fireTime;
        timers().push_back(timer);
    }
    rearm();
}

void TimerScheduler::remove(Timer* timer) {
    std::shared_ptr<Timer> keep;  // released outside the lock: its callback may own other timers
    {
        std::lock_guard<std::recursive_mutex> lock(schedMutex());
        auto& v = timers();
        auto it = std::find_if(v.begin(), v.end(), [&](const auto& t) { return t.get() == timer; });
        if (it == v.end()) return;
        keep = std::move(*it);
        v.erase(it);
    }
}

double TimerScheduler::nextFireTime() {
    std::lock_guard<std::recursive_mutex> lock(schedMutex());
    double best = -1;
    for (const auto& t : timers())
        if (best < 0 || t->state_->fireTime < best) best = t->state_->fireTime;
    return best;
}

size_t TimerScheduler::fireDue(double time) {
    size_t fired = 0;
    for (;;) {
        std::shared_ptr<Timer> due;
        {
            std::lock_guard<std::recursive_mutex> lock(schedMutex());
            // The list is searched afresh each round because callbacks can change it. The strict
            // comparison makes timers with equal due times fire in list order.
            for (const auto& t : timers())
                if (t->state_->fireTime <= time && (!due || t->state_->fireTime < due->state_->fireTime)) due = t;
            if (!due) break;
            if (due->repeats_) {
                // The next due time is set before the callback runs. Due at 10 with interval 1 and
                // time 12.5, the timer steps through 11 and 12 to 13 and fires once.
                double next = due->state_->fireTime + due->interval_;
                // A late real-time firing skips the ticks it missed, as a run loop does.
                while (next <= time) next += due->interval_;
                due->state_->fireTime = next;
            } else {
                // Done before the callback, which therefore sees isValid() as false; due keeps the
                // timer alive until the call returns.
                due->state_->valid = false;
                auto& v = timers();
                v.erase(std::find(v.begin(), v.end(), due));
            }
        }
        ++fired;
        due->callback_(*due);
    }
    rearm();
    return fired;
}

void TimerScheduler::clockChanged(double from, double to) {
    {
        std::lock_guard<std::recursive_mutex> lock(schedMutex());
        // A timer due at 105 when the old clock reads 100 becomes due at 5 when the new one reads
        // 0.
        for (const auto& t : timers()) t->state_->fireTime += to - from;
    }
    rearm();
}

void TimerScheduler::rearm() {
    if (Clock::isManual()) return;
    double next = nextFireTime();
    // An overdue timer would give a negative delay; it is raised to 0 so that -1 stands only for
    // an empty list.
    EventLoop::armTimer(next < 0 ? -1 : std::max(0.0, next - Clock::now()));
}

}  // namespace platform
