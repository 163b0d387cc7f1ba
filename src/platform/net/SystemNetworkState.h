#pragma once
// The machine's own view of its network: a default route over an interface whose link is up.
// Read from the kernel's routing tables and interface list; nothing goes over the wire.

#include <functional>
#include <string>

namespace platform::net {

class SystemNetworkState {
public:
    enum class Link { Down, Local, Wireless, Mobile };

    // Reachability status (0 none, 1 Wi-Fi or another local network, 2 mobile) from the routing
    // tables in the text forms of /proc/net/route and /proc/net/ipv6_route and the link of each
    // interface that carries a default route. A local link wins over a mobile one.
    static int statusFrom(const std::string& ipv4Routes, const std::string& ipv6Routes,
                          const std::function<Link(const std::string& interface)>& linkOf);

    // The status of this machine now.
    static int current();
};

}  // namespace platform::net
