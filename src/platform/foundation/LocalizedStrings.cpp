/*
 * Looks up texts in one cached property list, remembered together with the language and bundle
 * path it was read for. Each lookup chooses the language anew, so a changed choice or bundle
 * reloads the table on the next get. The public functions take gMutex, and the helpers count on it
 * being held.
 */
#include "platform/foundation/LocalizedStrings.h"

#include <mutex>

#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"

namespace platform {

namespace {
std::mutex gMutex;
std::string gForced;
std::string gLoadedLanguage;
std::string gLoadedBundle;
Value gTable;

std::string chooseLanguage() {
    if (!gForced.empty()) return gForced;
    for (const auto& tag : UserDefaults::systemLanguages()) {
        // "pt-BR" gives "pt"; a tag without a hyphen is kept whole.
        std::string primary = tag.substr(0, tag.find('-'));
        if (FileUtil::isDirectory(FileUtil::join(Paths::bundle(), primary + ".lproj"))) return primary;
    }
    return "en";
}

const Value& table(std::string& language) {
    language = chooseLanguage();
    if (language != gLoadedLanguage || Paths::bundle() != gLoadedBundle) {
        auto v = PropertyList::readFile(FileUtil::join(Paths::bundle(), language + ".lproj/Localizable.plist"));
        // An unreadable file is cached as a null table, so it is not tried again until language or
        // bundle changes.
        gTable = v ? *v : Value();
        gLoadedLanguage = language;
        gLoadedBundle = Paths::bundle();
    }
    return gTable;
}
}  // namespace

std::string LocalizedStrings::get(const std::string& key) {
    std::lock_guard<std::mutex> lock(gMutex);
    std::string language;
    // The reference may point into gTable, which a reload replaces, so the lock is held until the
    // text is copied.
    const Value& v = table(language)[key];
    return v.isString() ? v.asString() : key;
}

std::string LocalizedStrings::language() {
    std::lock_guard<std::mutex> lock(gMutex);
    return chooseLanguage();
}

void LocalizedStrings::setLanguage(const std::string& code) {
    std::lock_guard<std::mutex> lock(gMutex);
    gForced = code;
}

}  // namespace platform
