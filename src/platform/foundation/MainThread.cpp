/*
 * Keeps a locked queue of calls that any thread may fill and the main thread empties. Posting
 * appends a call and wakes the event loop; a blocking call is a post whose sender waits for
 * completion. Initialization must happen on the loop's thread, because later thread checks compare
 * with the id recorded there.
 */
#include "platform/foundation/MainThread.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/foundation/EventLoop.h"
#include "platform/foundation/Timer.h"

namespace platform {

namespace {
std::thread::id gMainId = std::this_thread::get_id();  // the thread that loads the program
std::mutex gQueueMutex;
std::deque<std::function<void()>> gQueue;
}  // namespace

void MainThread::initialize() {
    gMainId = std::this_thread::get_id();
    EventLoop::install();
    // Picks up calls queued before the bridge was installed.
    EventLoop::wake();
}

bool MainThread::isMainThread() { return std::this_thread::get_id() == gMainId; }

void MainThread::post(std::function<void()> fn) {
    {
        std::lock_guard<std::mutex> lock(gQueueMutex);
        gQueue.push_back(std::move(fn));
    }
    EventLoop::wake();
}

void MainThread::callAndWait(const std::function<void()>& fn) {
    // Waiting here would block the very thread that has to run the call.
    if (isMainThread()) {
        fn();
        return;
    }
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    post([&] {
        fn();
        // Notifying under the lock keeps the waiter from returning, and destroying m and cv,
        // before notify_all is done.
        std::lock_guard<std::mutex> lock(m);
        done = true;
        cv.notify_all();
    });
    std::unique_lock<std::mutex> lock(m);
    cv.wait(lock, [&] { return done; });
}

std::shared_ptr<Timer> MainThread::after(double delaySeconds, std::function<void()> fn) {
    return Timer::schedule(delaySeconds, false, std::move(fn));
}

size_t MainThread::runPending() {
    if (!isMainThread()) return 0;
    // Only what is queued now: calls posted while these run wait for the next turn.
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(gQueueMutex);
        // Swapped out under the lock but run without it, so a call may itself post.
        batch.swap(gQueue);
    }
    for (auto& fn : batch) fn();
    return batch.size();
}

}  // namespace platform
