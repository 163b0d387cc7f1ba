#pragma once
// The application's sharers in the sharing kit: registers each by its class name, installs the
// default favourite sharers of each item kind and the share menu's title. The start-up calls it
// once, before it flushes the kit's offline queue.

#include <map>
#include <string>
#include <vector>

class Sharers {
public:
    static void registerAll();
    // Kind -> sharers, in order. The read-later and copy sharers are the kit's own, not built here,
    // so they are never offered.
    static std::map<int, std::vector<std::string>> defaultFavorites();
};
