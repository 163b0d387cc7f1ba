#pragma once
// Timers on the main loop. A scheduled timer is kept alive by the loop until it is invalidated
// or, for a one-shot timer, until it has fired.

#include <functional>
#include <memory>

namespace platform {

class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Callback = std::function<void(Timer&)>;

    // Schedules on the main loop; from another thread the timer is handed to the main thread.
    static std::shared_ptr<Timer> schedule(double interval, bool repeats, Callback callback);
    static std::shared_ptr<Timer> schedule(double interval, bool repeats, std::function<void()> callback);

    void invalidate();
    bool isValid() const;
    bool repeats() const { return repeats_; }
    double interval() const { return interval_; }
    double fireTime() const;  // Clock::now() time of the next firing

    Timer(double interval, bool repeats, Callback callback);
    ~Timer();

private:
    friend class TimerScheduler;
    double interval_;
    bool repeats_;
    Callback callback_;
    struct State;
    std::shared_ptr<State> state_;
};

// Internal: the main loop's timer list, shared by the real and the manual clock.
class TimerScheduler {
public:
    static void add(const std::shared_ptr<Timer>& timer, double fireTime);
    static void remove(Timer* timer);
    // Fires every timer due at or before `time`, in due order; answers how many fired.
    static size_t fireDue(double time);
    // Due time of the earliest timer, or a negative number when there is none.
    static double nextFireTime();
    // The real clock's wake-up: arms the loop's single system timer for the earliest due time.
    static void rearm();
    // The clock changed from one time line to another (manual and real, or two manual ones): every
    // timer keeps the time it had left.
    static void clockChanged(double from, double to);
};

}  // namespace platform
