#pragma once
// Is there an internet connection, and of which kind: 0 none, 1 Wi-Fi (or any local network),
// 2 mobile. Answered at once from the machine's own network state, without touching the network.
//
// ALPHABET_CARDS_NETWORK=offline|wifi|mobile fixes the answer (tests, kiosks); anything else, or
// nothing, asks the system. Tests can also simulate a network that changes.

#include <memory>
#include <string>

namespace platform::net {

// Posted on the main thread, object: the probe whose notifier runs, userInfo {"status": n}.
inline constexpr const char* kReachabilityChangedNotification = "kNetworkReachabilityChangedNotification";

class Reachability : public std::enable_shared_from_this<Reachability> {
public:
    enum Status { NotReachable = 0, ReachableViaWiFi = 1, ReachableViaWWAN = 2 };

    static std::shared_ptr<Reachability> reachabilityForInternetConnection();
    ~Reachability();

    // Any thread.
    int currentReachabilityStatus() const;

    // While started, a change of the status posts kReachabilityChangedNotification with this probe
    // as the object. The probe is watched only while someone holds it.
    bool startNotifier();
    void stopNotifier();

    // The status as the system reports it, without the simulation (override first, then the system).
    static int systemStatus();

    // Tests: a simulated network replaces the override and the system until the end of the simulation;
    // every change is notified as a real one, at once when called on the main thread.
    static void simulateStatusForTesting(int status);
    static void endSimulationForTesting();

    // How often the system is asked while a notifier runs.
    static constexpr double kPollInterval = 2.0;

private:
    Reachability() = default;
};

}  // namespace platform::net
