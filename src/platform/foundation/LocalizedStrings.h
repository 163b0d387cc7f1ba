#pragma once
// The platform's localized strings: one property list per system language in the bundle
// ("en.lproj/Localizable.plist", "ru.lproj/Localizable.plist"), chosen from the process locale.

#include <string>

namespace platform {

class LocalizedStrings {
public:
    // The text of key in the system's language; the key itself when missing.
    static std::string get(const std::string& key);
    // The chosen language folder's code ("ru", "en").
    static std::string language();
    // Tests: force a language code, or "" to choose from the locale again.
    static void setLanguage(const std::string& code);
};

}  // namespace platform
