#pragma once
// Opens an address with the system's handler for it (the browser for web addresses, the mail
// program for mailto). The real opener is used unless a test puts in another.

#include <memory>
#include <string>

namespace platform::ui {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // false when the address is malformed or nothing can open it.
    virtual bool open(const std::string& url) = 0;

    // Opens an http, https or mailto address (the scheme in any case) through the current opener.
    // Any other address is refused with false: addresses come from downloaded lists and pages, and
    // the system's handler would open local files or start programs for a file or custom scheme.
    static bool openURL(const std::string& url);
    // Tests: replaces the opener; nullptr restores the real one. Answers the previous one.
    static std::shared_ptr<UrlOpener> setShared(std::shared_ptr<UrlOpener> opener);
};

}  // namespace platform::ui
