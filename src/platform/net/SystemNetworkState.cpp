/*
 * Works out the network status from the kernel's routing tables and interface list, sending
 * nothing. Interfaces that carry a usable default route are collected first, then each is
 * classified by a look-up until one settles the answer. current() supplies the machine's real
 * tables and look-up, while statusFrom() takes both as arguments and so also works on prepared
 * text. The results 0, 1 and 2 are the values of Reachability::Status.
 */
#include "platform/net/SystemNetworkState.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "platform/foundation/FileUtil.h"

namespace platform::net {

namespace {
constexpr unsigned long kRouteUp = 0x0001;      // RTF_UP
constexpr unsigned long kRouteReject = 0x0200;  // RTF_REJECT: an unreachable route, no way out

std::vector<std::vector<std::string>> rows(const std::string& text) {
    std::vector<std::vector<std::string>> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<std::string> row;
        for (std::string f; fields >> f;) row.push_back(f);
        if (!row.empty()) out.push_back(std::move(row));
    }
    return out;
}

// Unreadable text gives 0, which lacks the "up" bit, so usable() rejects such a route.
unsigned long hex(const std::string& s) {
    try {
        return std::stoul(s, nullptr, 16);
    } catch (...) {
        return 0;
    }
}

bool usable(unsigned long flags) { return (flags & kRouteUp) && !(flags & kRouteReject); }

std::set<std::string> defaultRouteInterfaces(const std::string& ipv4Routes, const std::string& ipv6Routes) {
    std::set<std::string> out;
    // Iface Destination Gateway Flags RefCnt Use Metric Mask ...
    for (const auto& r : rows(ipv4Routes))
        if (r.size() >= 8 && r[1] == "00000000" && r[7] == "00000000" && usable(hex(r[3]))) out.insert(r[0]);
    // Destination PrefixLength Source SourcePrefix NextHop Metric RefCnt Use Flags Iface
    for (const auto& r : rows(ipv6Routes))
        if (r.size() >= 10 && r[0] == std::string(32, '0') && r[1] == "00" && usable(hex(r[8]))) out.insert(r[9]);
    out.erase("lo");
    return out;
}

// A file that cannot be opened gives "", hence no routes: a machine without IPv6 is judged by IPv4
// alone.
std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

int SystemNetworkState::statusFrom(const std::string& ipv4Routes, const std::string& ipv6Routes,
                                   const std::function<Link(const std::string&)>& linkOf) {
    // A local or wireless link decides at once, while a mobile one is just remembered: wwan0 alone
    // gives 2, wwan0 with wlan0 gives 1 in whichever order they come.
    bool mobile = false;
    for (const auto& interface : defaultRouteInterfaces(ipv4Routes, ipv6Routes)) {
        Link link = linkOf(interface);
        if (link == Link::Local || link == Link::Wireless) return 1;
        if (link == Link::Mobile) mobile = true;
    }
    return mobile ? 2 : 0;
}

int SystemNetworkState::current() {
    std::set<std::string> running;
    ifaddrs* list = nullptr;
    // An interface appears once per address; the set merges these and copies the names before the
    // list is freed. If the call fails, the set stays empty, every link counts as down and the
    // status is 0.
    if (getifaddrs(&list) == 0) {
        for (ifaddrs* a = list; a; a = a->ifa_next)
            if ((a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && !(a->ifa_flags & IFF_LOOPBACK))
                running.insert(a->ifa_name);
        freeifaddrs(list);
    }
    auto linkOf = [&](const std::string& interface) {
        // The name becomes part of a path below, so one with a slash is refused. Wireless is
        // tested before mobile, and what matches neither counts as local.
        if (!running.count(interface) || interface.find('/') != std::string::npos) return Link::Down;
        std::string sys = "/sys/class/net/" + interface;
        if (FileUtil::exists(sys + "/wireless") || FileUtil::exists(sys + "/phy80211")) return Link::Wireless;
        if (interface.rfind("wwan", 0) == 0 || readAll(sys + "/uevent").find("DEVTYPE=wwan") != std::string::npos)
            return Link::Mobile;
        return Link::Local;
    };
    return statusFrom(readAll("/proc/net/route"), readAll("/proc/net/ipv6_route"), linkOf);
}

}  // namespace platform::net
