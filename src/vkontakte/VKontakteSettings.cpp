/*
 * Reads the VKontakte build settings afresh on each call and shapes the two addresses so that a
 * path can be appended without doubling a slash.
 */
#include "vkontakte/VKontakteSettings.h"

#include "platform/foundation/Bundle.h"

namespace {
// A value made of slashes alone comes back empty, so isConfigured() counts it as not set.
std::string withoutTrailingSlashes(std::string value) {
    while (!value.empty() && value.back() == '/') value.pop_back();
    return value;
}
}  // namespace

std::string VKontakteSettings::loginURL() {
    return withoutTrailingSlashes(platform::BuildSettings::get("VKontakteLoginURL"));
}

std::string VKontakteSettings::apiEndpoint() {
    std::string api = withoutTrailingSlashes(platform::BuildSettings::get("VKontakteApiURL"));
    return api.empty() ? api : api + "/api.php";
}

std::string VKontakteSettings::appID() { return platform::BuildSettings::get("VKontakteAppID"); }

bool VKontakteSettings::isConfigured() { return !loginURL().empty() && !apiEndpoint().empty() && !appID().empty(); }
