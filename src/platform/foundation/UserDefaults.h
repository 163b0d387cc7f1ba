#pragma once
// Small persistent state, kept as a property list under Paths::preferences().
// Thread-safe; synchronize() writes the whole store atomically. A file that holds no property-list
// dictionary is set aside as "defaults.plist.damaged" (logged) and the store starts empty.

#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace platform {

class UserDefaults {
public:
    static UserDefaults& standard();

    // "AppleLanguages" answers the system's preferred languages (from the process locale) unless stored.
    Value objectForKey(const std::string& key) const;
    bool hasKey(const std::string& key) const;
    std::string stringForKey(const std::string& key) const;  // "" unless a string (or a number)
    bool boolForKey(const std::string& key) const;          // NO when absent
    int64_t integerForKey(const std::string& key) const;    // 0 when absent
    double doubleForKey(const std::string& key) const;

    void setObject(const std::string& key, const Value& value);  // a null value removes the key
    void setBool(const std::string& key, bool value) { setObject(key, Value(value)); }
    void setInteger(const std::string& key, int64_t value) { setObject(key, Value(value)); }
    void setDouble(const std::string& key, double value) { setObject(key, Value(value)); }
    void setString(const std::string& key, const std::string& value) { setObject(key, Value(value)); }
    void removeObjectForKey(const std::string& key);

    bool synchronize();
    std::string filePath() const;

    // Drops the in-memory state and reads the file again, as a new process would (tests).
    void reloadFromDisk();

    // Preferred languages of the system as language tags ("ru-RU", "en"), from LANGUAGE, LC_ALL,
    // LC_MESSAGES and LANG in that order.
    static std::vector<std::string> systemLanguages();

private:
    UserDefaults();
    void load();
    mutable std::mutex mutex_;
    std::string path_;
    Value store_;
};

}  // namespace platform
