#pragma once
// Opens an address with the system's handler for it (the browser for web addresses).
// The real opener is used unless a test puts in another.

#include <memory>
#include <string>

namespace platform::ui {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // false when the address is malformed or nothing can open it.
    virtual bool open(const std::string& url) = 0;

    // Opens through the current opener.
    static bool openURL(const std::string& url);
    // Tests: replaces the opener; nullptr restores the real one. Answers the previous one.
    static std::shared_ptr<UrlOpener> setShared(std::shared_ptr<UrlOpener> opener);
};

}  // namespace platform::ui
