/*
 * Points the ALPHABET_CARDS_BUNDLE environment variable at a temporary directory and fills that
 * directory with property lists, so a test decides what the settings code finds in its bundle. The
 * entry builders make the dictionaries that go into the settings list, and restart() then drops
 * the loaded state so that the list is read afresh. The working-copy helpers bypass
 * SettingsManager and touch the file at its path directly. The environment and the singletons
 * belong to the whole process, so nested bundles must end in reverse order of creation.
 */
#pragma once
// A throw-away application bundle with its own version, settings list and string table, plus a
// "restart" that makes the settings singletons load again as a new process would.

#include <cstdlib>
#include <string>

#include "core/settings/LanguageHandler.h"
#include "core/settings/SettingsManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"
#include "platform/testing/TestSupport.h"

namespace settings_test {

using platform::Array;
using platform::Value;

inline Value switchEntry(const std::string& key, bool value, Array controls = {}) {
    Value e = Value::dictionary({{"key", key},
                                 {"type", "boolSwitch"},
                                 {"description", key + " switch"},
                                 {"enabled", true},
                                 {"value", value},
                                 {"defaultValue", value}});
    if (!controls.empty()) e.set("controls", Value(controls));
    return e;
}

// The selected number goes in unchecked as both current and default value. listEntry("k", {"a",
// "b"}, 1) gives the titles "title a" and "title b" and stores 1 twice.
inline Value listEntry(const std::string& key, std::vector<std::string> values, int selected, Array controls = {}) {
    Array entries;
    for (const auto& v : values) entries.push_back(Value::dictionary({{"title", "title " + v}, {"value", v}}));
    Value e = Value::dictionary({{"key", key},
                                 {"type", "valuesList"},
                                 {"description", key + " list"},
                                 {"enabled", true},
                                 {"values", Value(entries)},
                                 {"value", selected},
                                 {"defaultValue", selected}});
    if (!controls.empty()) e.set("controls", Value(controls));
    return e;
}

inline Value control(const std::string& key, Value controlValue, Value controlledValue) {
    return Value::dictionary({{"key", key}, {"controlValue", controlValue}, {"controlledValue", controlledValue}});
}

class TestBundle {
public:
    explicit TestBundle(const std::string& version = "1") {
        // getenv returns null for an unset variable, which must not be assigned to a std::string.
        // The copy has to be taken before setenv replaces the value.
        if (const char* prev = std::getenv("ALPHABET_CARDS_BUNDLE")) previous_ = prev;
        ::setenv("ALPHABET_CARDS_BUNDLE", dir_.path().c_str(), 1);
        setVersion(version);
    }
    ~TestBundle() {
        ::setenv("ALPHABET_CARDS_BUNDLE", previous_.c_str(), 1);
        // Reloads after the variable is restored and while dir_ still exists, since members are
        // destroyed after this body.
        platform::Paths::reload();
        platform::Bundle::reload();
    }
    void setVersion(const std::string& version) {
        platform::PropertyList::writeFile(dir_.file("Info.plist"),
                                          Value::dictionary({{"CFBundleVersion", version}}));
        platform::Paths::reload();
        platform::Bundle::reload();
    }
    // Only writes the file. Unlike setVersion it reloads nothing, so singletons already loaded
    // need restart().
    void setList(const Array& list) { platform::PropertyList::writeFile(dir_.file("defaultSettings.plist"), Value(list)); }
    void removeList() { platform::FileUtil::remove(dir_.file("defaultSettings.plist")); }
    void setStrings(const Value& table) { platform::PropertyList::writeFile(dir_.file("strings.plist"), table); }

private:
    platform::test::TempDir dir_;
    std::string previous_;
};

// What a new process would find: the user defaults as last synchronized, no singletons yet.
inline void restart() {
    // Writes pending defaults out first, as reading from disk would otherwise lose them.
    platform::UserDefaults::standard().synchronize();
    platform::UserDefaults::standard().reloadFromDisk();
    LanguageHandler::resetForTesting();
    SettingsManager::resetForTesting();
}

inline Value readWorkingCopy() {
    return platform::PropertyList::readFile(SettingsManager::workingCopyPath()).value_or(Value());
}

inline void writeWorkingCopy(const Array& list) {
    platform::PropertyList::writeFile(SettingsManager::workingCopyPath(), Value(list));
}

}  // namespace settings_test
