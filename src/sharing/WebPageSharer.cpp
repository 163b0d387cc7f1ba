/*
 * Builds a share page's address from a template in the build settings, opens it, and reports the
 * outcome to the base sharer as finished or failed.
 */
#include "sharing/WebPageSharer.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/Log.h"
#include "platform/net/Url.h"
#include "platform/ui/UrlOpener.h"

bool WebPageSharer::canShare() const { return !platform::BuildSettings::get(settingKey_).empty(); }

// Copies the template in one pass and never rescans an inserted value. With "p?u={url}&t={text}",
// url "a b" and text "{url}", the result is "p?u=a%20b&t=%7Burl%7D".
std::string WebPageSharer::pageAddress(const std::string& addressTemplate, const std::string& url, const std::string& text) {
    std::string address;
    for (size_t at = 0; at < addressTemplate.size();) {
        if (addressTemplate.compare(at, 5, "{url}") == 0) {
            address += platform::net::Url::percentEscaped(url);
            at += 5;
        } else if (addressTemplate.compare(at, 6, "{text}") == 0) {
            address += platform::net::Url::percentEscaped(text);
            at += 6;
        } else {
            address += addressTemplate[at++];
        }
    }
    return address;
}

bool WebPageSharer::openPage(const std::string& url, const std::string& text) {
    std::string addressTemplate = platform::BuildSettings::get(settingKey_);
    // The setting is read again here, and an empty one fails before the opener is called.
    if (addressTemplate.empty() || !platform::ui::UrlOpener::openURL(pageAddress(addressTemplate, url, text))) {
        platform::Log::line(className() + ": the share page could not be opened");
        sendDidFail(platform::services::ShareError{
            className(), 0, platform::LocalizedStrings::get("The share page could not be opened.")});
        return false;
    }
    sendDidFinish();
    return true;
}
