/*
 * Holds a dictionary of settings in memory and moves it to and from one property-list file,
 * written in binary form. Loading happens on construction and in reloadFromDisk; the setters
 * change only memory until synchronize writes the whole dictionary out. The typed getters go
 * through objectForKey, which copies the value out under the mutex, and then convert it leniently.
 */
#include "platform/foundation/UserDefaults.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"

namespace platform {

UserDefaults& UserDefaults::standard() {
    static UserDefaults* instance = new UserDefaults();
    return *instance;
}

UserDefaults::UserDefaults() { load(); }

// Callers other than the constructor must hold mutex_. The path is worked out anew on each load,
// so a changed preferences folder takes effect.
void UserDefaults::load() {
    path_ = FileUtil::join(Paths::preferences(), "defaults.plist");
    store_ = Value(Dictionary());
    if (!FileUtil::exists(path_)) return;
    auto bytes = FileUtil::readFile(path_);
    if (!bytes) {
        Log::printf("user defaults cannot be read, starting empty: %s", path_.c_str());
        return;
    }
    std::string error;
    auto v = PropertyList::parse(*bytes, &error);
    // A file that parses but holds, say, an array leaves error empty; the message below is then
    // made from the type name.
    if (v && v->isDictionary()) {
        store_ = *v;
        return;
    }
    // Damaged: set aside (over an older damaged copy), so that the next save does not write over it.
    if (error.empty()) error = v ? std::string("a ") + v->typeName() + ", not a dictionary" : "not a property list";
    const std::string aside = path_ + ".damaged";
    if (std::rename(path_.c_str(), aside.c_str()) == 0)
        Log::printf("user defaults damaged (%s), starting empty; the damaged file is kept as %s", error.c_str(),
                    aside.c_str());
    else
        Log::printf("user defaults damaged (%s), starting empty; it could not be set aside: %s", error.c_str(),
                    std::strerror(errno));
}

void UserDefaults::reloadFromDisk() {
    std::lock_guard<std::mutex> lock(mutex_);
    load();
}

std::string UserDefaults::filePath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return path_;
}

Value UserDefaults::objectForKey(const std::string& key) const {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (store_.contains(key)) return store_[key];
    }
    // A stored value wins over this fallback. hasKey looks only at the store, so it can answer
    // false for this key while a list is returned here.
    if (key == "AppleLanguages") {
        Value langs(Array{});
        for (const auto& l : systemLanguages()) langs.append(l);
        return langs;
    }
    return Value();
}

bool UserDefaults::hasKey(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return store_.contains(key);
}

std::string UserDefaults::stringForKey(const std::string& key) const {
    Value v = objectForKey(key);
    if (v.isString() || v.isNumber()) return v.stringValue();
    return "";
}

// Strings convert too: a stored "YES" reads as true here, and "12abc" as 12 in integerForKey.
bool UserDefaults::boolForKey(const std::string& key) const { return objectForKey(key).boolValue(false); }
int64_t UserDefaults::integerForKey(const std::string& key) const { return objectForKey(key).intValue(0); }
double UserDefaults::doubleForKey(const std::string& key) const { return objectForKey(key).realValue(0); }

void UserDefaults::setObject(const std::string& key, const Value& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Null has no property-list form, so a stored null would be a key that vanishes after a save
    // and reload.
    if (value.isNull()) store_.erase(key);
    else store_.set(key, value);
}

void UserDefaults::removeObjectForKey(const std::string& key) { setObject(key, Value()); }

bool UserDefaults::synchronize() {
    // One writer at a time, taking its snapshot once it may write, so that an older snapshot
    // cannot land over a newer one.
    static std::mutex writeMutex;
    std::lock_guard<std::mutex> writeLock(writeMutex);
    Value snapshot;
    std::string path;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The copy shares its dictionary with store_, and a later set clones it before changing
        // it, so mutex_ need not be held during the disk write.
        snapshot = store_;
        path = path_;
    }
    std::string error;
    if (!PropertyList::writeFile(path, snapshot, PropertyList::Format::Binary, &error)) {
        Log::printf("user defaults not saved: %s", error.c_str());
        return false;
    }
    return true;
}

std::vector<std::string> UserDefaults::systemLanguages() {
    std::vector<std::string> out;
    auto addTag = [&](std::string locale) {
        // "ru_RU.UTF-8@x" -> "ru-RU"; "C" and "POSIX" say nothing.
        auto cut = locale.find_first_of(".@");
        if (cut != std::string::npos) locale.resize(cut);
        if (locale.empty() || locale == "C" || locale == "POSIX") return;
        for (char& c : locale)
            if (c == '_') c = '-';
        // A repeated tag keeps its first place in the order of preference.
        for (const auto& existing : out)
            if (existing == locale) return;
        out.push_back(locale);
    };
    // LANGUAGE=ru:en_US with LANG=ru_RU.UTF-8 and both LC_ variables unset gives "ru", "en-US",
    // "ru-RU".
    if (const char* language = std::getenv("LANGUAGE")) {
        std::stringstream ss(language);
        std::string item;
        while (std::getline(ss, item, ':')) addTag(item);
    }
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // The first non-empty variable ends the search even when it adds no tag: LC_ALL=C hides
        // LANG.
        if (const char* v = std::getenv(var); v && *v) {
            addTag(v);
            break;
        }
    }
    return out;
}

}  // namespace platform
