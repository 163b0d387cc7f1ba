/*
 * Checks how work reaches the main thread and how timers and sleeping threads follow the clock.
 * Under a ManualClockScope time moves only through advance(), so due times can be checked exactly;
 * on the real clock the main loop has to be pumped for anything to fire. The test body is the main
 * thread, which the callbacks rely on when they change plain variables without a lock.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Timer.h"
#include "platform/testing/TestSupport.h"

using namespace platform;

TEST(MainThread, CallAndWaitFromWorkerRunsOnMain) {
    ASSERT_TRUE(MainThread::isMainThread());
    std::atomic<bool> ranOnMain{false}, done{false};
    std::thread worker([&] {
        EXPECT_FALSE(MainThread::isMainThread());
        MainThread::callAndWait([&] { ranOnMain = MainThread::isMainThread(); });
        done = true;
    });
    // The worker is blocked until the main thread runs its call, so the loop is pumped before
    // join(); joining first would leave both waiting for each other.
    EXPECT_TRUE(test::pumpUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_TRUE(ranOnMain);

    bool inline_ = false;
    // From the main thread the call runs at once, as waiting for the loop would mean waiting for
    // itself.
    MainThread::callAndWait([&] { inline_ = true; });
    EXPECT_TRUE(inline_);
}

TEST(MainThread, PostKeepsOrderAcrossThreads) {
    std::vector<int> order;
    MainThread::post([&] { order.push_back(1); });
    // Joined before the third post, which fixes the order in which the three are queued.
    std::thread([&] { MainThread::post([&] { order.push_back(2); }); }).join();
    MainThread::post([&] { order.push_back(3); });
    EXPECT_TRUE(test::pumpUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(Timer, ManualClockFiresRepeatingTimerTheRightNumberOfTimes) {
    test::ManualClockScope clock;
    int ticks = 0;
    std::vector<double> times;
    auto t = Timer::schedule(0.1, true, [&] {
        ++ticks;
        times.push_back(Clock::now());
    });
    clock.advance(0.05);
    EXPECT_EQ(ticks, 0);
    // Brings the total to 1.0 s, which at 0.1 s apart makes ten ticks, all within one advance.
    clock.advance(0.95);
    EXPECT_EQ(ticks, 10);
    // The clock starts at 1000, and during a callback it shows that tick's due time, not the end
    // of the advance.
    EXPECT_NEAR(times.front(), 1000.1, 1e-9);
    EXPECT_NEAR(times.back(), 1001.0, 1e-6);
    t->invalidate();
    clock.advance(1);
    EXPECT_EQ(ticks, 10);
    EXPECT_FALSE(t->isValid());
}

TEST(Timer, DelayedCallsFireInDueOrderAndCanBeCancelled) {
    test::ManualClockScope clock;
    std::vector<std::string> fired;
    auto late = MainThread::after(3.0, [&] { fired.push_back("late"); });
    auto early = MainThread::after(1.0, [&] { fired.push_back("early"); });
    auto cancelled = MainThread::after(2.0, [&] { fired.push_back("cancelled"); });
    cancelled->invalidate();
    // A timer scheduled from inside a callback fires on the same advance when it falls due.
    MainThread::after(0.5, [&] { MainThread::after(0.1, [&] { fired.push_back("nested"); }); });
    clock.advance(5);
    // The nested call falls due at 0.5 + 0.1 = 0.6 s, before the one at 1 s.
    EXPECT_EQ(fired, (std::vector<std::string>{"nested", "early", "late"}));
    EXPECT_FALSE(early->isValid());
}

// A timer left running by one manual clock keeps the time it had left through the real clock and
// the next manual clock, which starts at another time.
TEST(Timer, ATimerKeepsTheTimeItHadLeftWhenTheClockChanges) {
    int ticks = 0;
    std::shared_ptr<Timer> timer;
    {
        test::ManualClockScope clock(5000);
        timer = Timer::schedule(100, true, [&] { ++ticks; });
        clock.advance(20);
    }
    // On the real clock the time left runs down; the next clock takes what is left.
    const double left = timer->fireTime() - Clock::now();
    // 20 of the 100 s were used up, so at most 80 are left; the lower limit allows for real time
    // passing meanwhile.
    EXPECT_LE(left, 80);
    EXPECT_GT(left, 70);
    test::ManualClockScope clock(1000);
    // At most 80 s after the new start of 1000.
    EXPECT_LE(timer->fireTime(), 1080);
    clock.advance(70);
    EXPECT_EQ(ticks, 0);
    // Makes 80.001 s in all, just over the most that could be left.
    clock.advance(10.001);
    EXPECT_EQ(ticks, 1);
    timer->invalidate();
}

TEST(Timer, RealClockTimerFiresFromTheLoop) {
    int ticks = 0;
    auto t = Timer::schedule(0.01, true, [&](Timer& self) {
        // A timer can end itself from its own callback, and no fourth tick may follow.
        if (++ticks == 3) self.invalidate();
    });
    EXPECT_TRUE(test::pumpUntil([&] { return ticks == 3; }, 5));
    test::pumpMainLoop(0.05);
    EXPECT_EQ(ticks, 3);
}

TEST(Clock, WorkerSleepsOnTheManualClock) {
    test::ManualClockScope clock;
    std::atomic<bool> woke{false};
    std::thread worker([&] {
        Clock::sleepFor(0.5);
        woke = true;
    });
    while (Clock::sleepingThreads() == 0) std::this_thread::yield();
    // The worker is known to be asleep by now; had the clock moved earlier, its 0.5 s would have
    // counted from a later start.
    clock.advance(0.4);
    // Real time, to give a wrongly woken worker the chance to show itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(woke);
    EXPECT_EQ(Clock::sleepingThreads(), 1);
    // 0.4 + 0.1 reaches the 0.5 s asked for, so the worker wakes and join() can return.
    clock.advance(0.1);
    worker.join();
    EXPECT_TRUE(woke);
}
