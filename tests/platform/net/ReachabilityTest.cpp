/*
 * Checks how a network status is worked out and how changes to it are announced. The status is 0
 * for no connection, 1 for wired or Wi-Fi and 2 for mobile. The first test steers it through an
 * environment variable. The second passes written-out route tables and an interface lookup
 * straight to the deciding function, so its result does not depend on the machine. The third
 * simulates changes for the whole process and watches the notifications, so it must end the
 * simulation before it returns.
 */
#include "platform/net/Reachability.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <thread>
#include <vector>

#include "platform/foundation/MainThread.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/SystemNetworkState.h"
#include "platform/testing/TestSupport.h"

using namespace platform;
using namespace platform::net;

namespace {
const char* kIPv4Header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
// Builds one row in the layout of Linux's IPv4 route table. Addresses there are hex in
// little-endian byte order, so the fixed gateway 010200C0 reads as 192.0.2.1.
std::string ipv4Route(const std::string& iface, const std::string& dest, const std::string& flags,
                      const std::string& mask) {
    return iface + "\t" + dest + "\t010200C0\t" + flags + "\t0\t0\t0\t" + mask + "\t0\t0\t0\n";
}
// Destination, source and next hop are all zero with prefix length 00, which makes the row a
// default route; flags and interface decide whether it counts.
std::string ipv6Default(const std::string& iface, const std::string& flags) {
    std::string zero(32, '0');
    return zero + " 00 " + zero + " 00 " + zero + " 00000400 00000002 00000000 " + flags + " " + iface + "\n";
}

// Keeps the sender and status of each notification, and at the same index whether it arrived on
// the main thread. The callback holds `this`, so a recorder must not be copied or moved while it
// is subscribed.
struct Recorder {
    std::vector<std::pair<const void*, int>> seen;
    std::vector<bool> onMain;
    // Declared after the vectors, so they exist before the callback can run and are destroyed
    // after the token.
    ObserverToken token = NotificationCenter::defaultCenter().addObserver(
        kReachabilityChangedNotification, nullptr, [this](const Notification& n) {
            // The fallback -1 lies outside 0 to 2, so a notification without a status cannot pass
            // for a real one.
            seen.emplace_back(n.object, int(n.userInfo["status"].asInt(-1)));
            onMain.push_back(MainThread::isMainThread());
        });
};
}  // namespace

TEST(Reachability, EnvironmentFixesTheStatus) {
    struct Case {
        const char* value;
        int expected;
    };
    // The machine's own status varies, so the "system" case and the check after the loop compare
    // with this value instead of a fixed number.
    const int system = SystemNetworkState::current();
    const char* before = std::getenv("ALPHABET_CARDS_NETWORK");
    // Copied because setenv may invalidate the pointer from getenv. After this, `before` serves
    // only as a null test for whether the variable was set.
    const std::string previous = before ? before : "";
    for (const Case& c : {Case{"offline", 0}, Case{"wifi", 1}, Case{"mobile", 2}, Case{"system", system}}) {
        ::setenv("ALPHABET_CARDS_NETWORK", c.value, 1);
        EXPECT_EQ(Reachability::reachabilityForInternetConnection()->currentReachabilityStatus(), c.expected) << c.value;
    }
    ::unsetenv("ALPHABET_CARDS_NETWORK");
    EXPECT_EQ(Reachability::systemStatus(), system);
    // Later tests in the same process expect the tests' environment back.
    if (before) ::setenv("ALPHABET_CARDS_NETWORK", previous.c_str(), 1);
}

TEST(Reachability, SystemStatusFromRoutesAndLinks) {
    using Link = SystemNetworkState::Link;
    // Names not listed, such as usb0 and lo, count as down.
    auto links = [](const std::string& name) {
        if (name == "eth0") return Link::Local;
        if (name == "wlan0") return Link::Wireless;
        if (name == "wwan0") return Link::Mobile;
        return Link::Down;
    };
    struct Case {
        const char* name;
        std::string v4, v6;
        int expected;
    };
    const std::vector<Case> cases = {
        {"wired default route", ipv4Route("eth0", "00000000", "0003", "00000000"), "", 1},
        {"wireless", ipv4Route("wlan0", "00000000", "0003", "00000000"), "", 1},
        {"mobile only", ipv4Route("wwan0", "00000000", "0003", "00000000"), "", 2},
        {"Wi-Fi wins over mobile",
         ipv4Route("wwan0", "00000000", "0003", "00000000") + ipv4Route("wlan0", "00000000", "0003", "00000000"), "", 1},
        {"link down", ipv4Route("usb0", "00000000", "0003", "00000000"), "", 0},
        {"route not up", ipv4Route("eth0", "00000000", "0002", "00000000"), "", 0},
        {"only the local subnet", ipv4Route("eth0", "000200C0", "0001", "00FFFFFF"), "", 0},
        {"IPv6 default route", "", ipv6Default("eth0", "00000003"), 1},
        {"IPv6 unreachable default on lo", "", ipv6Default("lo", "00200200"), 0},
        {"IPv6 rejected default", "", ipv6Default("eth0", "00000201"), 0},
        {"nothing", "", "", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemNetworkState::statusFrom(kIPv4Header + c.v4, c.v6, links), c.expected) << c.name;
}

TEST(Reachability, StartedProbesAreToldOfChangesOnTheMainThread) {
    Recorder recorder;
    // Of the three probes only this one should be heard: `silent` is never started, and `stopped`
    // is started and stopped again. One change must therefore add exactly one entry.
    auto watching = Reachability::reachabilityForInternetConnection();
    auto silent = Reachability::reachabilityForInternetConnection();
    auto stopped = Reachability::reachabilityForInternetConnection();
    ASSERT_TRUE(watching->startNotifier());
    ASSERT_TRUE(stopped->startNotifier());
    stopped->stopNotifier();
    ASSERT_EQ(watching->currentReachabilityStatus(), 0);  // the tests' environment says offline

    // On the main thread the notification is delivered before the call returns, so the count below
    // is checked without pumping.
    Reachability::simulateStatusForTesting(1);
    Reachability::simulateStatusForTesting(1);  // no change, no notification
    EXPECT_EQ(watching->currentReachabilityStatus(), 1);
    // Reading the status works without startNotifier, which matters for notifications alone.
    EXPECT_EQ(silent->currentReachabilityStatus(), 1);
    ASSERT_EQ(recorder.seen.size(), 1u);
    EXPECT_EQ(recorder.seen[0], std::make_pair(static_cast<const void*>(watching.get()), 1));

    // From another thread the notification has to travel to the main thread, so it arrives only
    // once the main loop is pumped.
    std::thread([] { Reachability::simulateStatusForTesting(2); }).join();
    ASSERT_TRUE(test::pumpUntil([&] { return recorder.seen.size() == 2; }));
    EXPECT_EQ(recorder.seen[1].second, 2);

    // Ending the simulation is itself a change, from 2 back to the offline 0 of the environment,
    // and is announced like one.
    Reachability::endSimulationForTesting();
    ASSERT_EQ(recorder.seen.size(), 3u);
    EXPECT_EQ(recorder.seen[2].second, 0);
    for (bool main : recorder.onMain) EXPECT_TRUE(main);

    watching.reset();  // a released probe is no longer told
    Reachability::simulateStatusForTesting(1);
    EXPECT_EQ(recorder.seen.size(), 3u);
    Reachability::endSimulationForTesting();
}
