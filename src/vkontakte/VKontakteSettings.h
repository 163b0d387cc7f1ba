#pragma once
// The VKontakte build settings, all empty by default: "VKontakteLoginURL" (scheme and host of the
// login page), "VKontakteApiURL" (scheme and host of the API) and "VKontakteAppID" (the decimal
// application id). Overridden by ALPHABET_CARDS_VKONTAKTE_LOGIN_URL, ..._API_URL, ..._APP_ID.

#include <string>

class VKontakteSettings {
public:
    // Without the slashes that may end the setting.
    static std::string loginURL();
    // The API endpoint: the setting followed by "/api.php"; empty when the setting is.
    static std::string apiEndpoint();
    static std::string appID();
    // All three are set.
    static bool isConfigured();
};
