#pragma once
// A sharer that opens a service's public share page in the browser, where the user signs in and
// posts. The page's address is a build setting: an address template whose "{url}" and "{text}"
// take the percent-escaped values. An empty setting means the sharer is not offered. There is no
// session here: the user is never signed in, logout does nothing, and nothing is queued offline.

#include <string>

#include "platform/services/Sharer.h"

class WebPageSharer : public platform::services::Sharer {
public:
    explicit WebPageSharer(std::string settingKey) : settingKey_(std::move(settingKey)) {}

    bool canShare() const override;
    bool canShareOffline() const override { return false; }

    // The template with "{url}" and "{text}" replaced by the values, escaped as RFC 3986 has it.
    static std::string pageAddress(const std::string& addressTemplate, const std::string& url, const std::string& text);

protected:
    // Opens the page in the browser; finished when the browser took it, failed otherwise.
    bool openPage(const std::string& url, const std::string& text);

private:
    std::string settingKey_;
};
