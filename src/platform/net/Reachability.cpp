/*
 * Answers the current network status and tells started probes when it changes. A simulated status
 * goes first, then the environment's, then the system's. Started probes share one Watch: a single
 * timer, or a change of the simulation, leads to notifyIfChanged(), which compares with the last
 * status and posts once for each living probe. The Watch's mutex guards its list, last status and
 * timer.
 */
#include "platform/net/Reachability.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/foundation/MainThread.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Value.h"
#include "platform/net/SystemNetworkState.h"

namespace platform::net {

namespace {

std::atomic<int> gSimulated{-1};

// The probes whose notifier runs, and the last status they were told.
struct Watch {
    std::mutex mutex;
    std::vector<std::weak_ptr<Reachability>> probes;
    int last = -1;
    std::shared_ptr<Timer> poll;
};

// Never destroyed, so a probe that dies during program exit can still lock the mutex in
// stopNotifier().
Watch& watch() {
    static auto* w = new Watch;
    return *w;
}

// -1 when the environment leaves it to the system.
int overrideStatus() {
    const char* v = std::getenv("ALPHABET_CARDS_NETWORK");
    if (!v) return -1;
    if (std::strcmp(v, "offline") == 0) return Reachability::NotReachable;
    if (std::strcmp(v, "wifi") == 0) return Reachability::ReachableViaWiFi;
    if (std::strcmp(v, "mobile") == 0) return Reachability::ReachableViaWWAN;
    return -1;
}

int effectiveStatus() {
    int simulated = gSimulated.load();
    return simulated >= 0 ? simulated : Reachability::systemStatus();
}

// Main thread: tells every watching probe when the status moved since the last time.
void notifyIfChanged() {
    int status = effectiveStatus();
    // Strong references are gathered under the lock and used after it. An observer may call
    // startNotifier() or stopNotifier(), and releasing the last reference runs the destructor;
    // both take this same mutex, which is not recursive.
    std::vector<std::shared_ptr<Reachability>> targets;
    {
        Watch& w = watch();
        std::lock_guard<std::mutex> lock(w.mutex);
        if (status == w.last) return;
        w.last = status;
        for (const auto& weak : w.probes)
            if (auto p = weak.lock()) targets.push_back(std::move(p));
    }
    for (const auto& p : targets)
        NotificationCenter::defaultCenter().post(kReachabilityChangedNotification, p.get(),
                                                 Value::dictionary({{"status", status}}));
}

void notifyOnMainThread() {
    if (MainThread::isMainThread()) notifyIfChanged();
    else MainThread::post(notifyIfChanged);
}

}  // namespace

std::shared_ptr<Reachability> Reachability::reachabilityForInternetConnection() {
    return std::shared_ptr<Reachability>(new Reachability());
}

Reachability::~Reachability() { stopNotifier(); }

int Reachability::currentReachabilityStatus() const { return effectiveStatus(); }

int Reachability::systemStatus() {
    int fixed = overrideStatus();
    return fixed >= 0 ? fixed : SystemNetworkState::current();
}

bool Reachability::startNotifier() {
    Watch& w = watch();
    std::lock_guard<std::mutex> lock(w.mutex);
    auto self = weak_from_this();
    // Two weak pointers belong to the same object when neither orders before the other. A second
    // start therefore adds no second entry, which would double the notifications.
    for (const auto& p : w.probes)
        if (!p.owner_before(self) && !self.owner_before(p)) return true;
    w.probes.push_back(self);
    // The starting point for comparison: a probe hears of changes, not of the status it started
    // with.
    if (w.last < 0) w.last = effectiveStatus();
    // A fixed status never changes, and a simulation reports its own changes: poll only the system.
    if (!w.poll && overrideStatus() < 0)
        w.poll = Timer::schedule(kPollInterval, true, std::function<void()>(notifyIfChanged));
    return true;
}

void Reachability::stopNotifier() {
    Watch& w = watch();
    std::shared_ptr<Timer> poll;
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        const Reachability* self = this;
        // From the destructor the weak pointer to this probe has already expired, so the test for
        // expired entries removes it; an explicit stop is matched by address.
        std::erase_if(w.probes, [self](const std::weak_ptr<Reachability>& p) {
            auto locked = p.lock();
            return !locked || locked.get() == self;
        });
        if (w.probes.empty()) {
            poll = std::move(w.poll);
            w.last = -1;
        }
    }
    if (poll) poll->invalidate();
}

void Reachability::simulateStatusForTesting(int status) {
    // Clamped to a valid status, so 7 counts as 2 and -3 as 0; a negative value stored here would
    // mean "no simulation". Off the main thread the check is posted and reads the status when it
    // runs, so two quick changes may be notified as one.
    gSimulated = std::clamp(status, 0, 2);
    notifyOnMainThread();
}

void Reachability::endSimulationForTesting() {
    gSimulated = -1;
    notifyOnMainThread();
}

}  // namespace platform::net
