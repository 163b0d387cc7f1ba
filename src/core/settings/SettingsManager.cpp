/*
 * Loads the settings list, keeps it in memory for lookup by key, and writes it to a working copy
 * in the caches directory. The bundle's list is the source for a first start, for a reset and for
 * repairs, while values in the working copy take precedence over it. Entries are checked before
 * objects are made from them, because the factory stops the program on an unknown type. A new list
 * is built completely and then swapped in under listMutex_, which guards only the list; each
 * setting guards its own fields.
 */
#include "core/settings/SettingsManager.h"

#include <optional>
#include <set>

#include "core/settings/LanguageHandler.h"
#include "core/base/SharedInstance.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"

using platform::Array;
using platform::FileUtil;
using platform::Log;
using platform::Value;

namespace {

constexpr const char* kListFileName = "defaultSettings.plist";

// A missing file, an unreadable one and one that is not a list all give nullopt, so callers can
// tell a failure from an empty list.
std::optional<Array> readBundleList() {
    std::string path = platform::Bundle::pathForResource(kListFileName);
    if (path.empty()) return std::nullopt;
    auto list = platform::PropertyList::readFile(path);
    if (!list || !list->isArray()) return std::nullopt;
    return list->asArray();
}

bool isIndexInto(const Value& v, size_t count) {
    // Comparing the real and the integer reading rejects fractions: 1.5 reads as 1 and differs.
    // With a count of 3, the indexes 0, 1 and 2 pass.
    if (!v.isNumber() || v.realValue() != double(v.intValue())) return false;
    return v.intValue() >= 0 && v.intValue() < int64_t(count);
}

// What is wrong with a list entry, or "" when it can be loaded as it stands.
std::string entryDamage(const Value& e) {
    if (!e.isDictionary()) return "not a dictionary";
    if (!e["key"].isString() || e["key"].asString().empty()) return "no key";
    if (!e["description"].isString()) return "no description";
    // An absent flag is accepted and loads as false; only a flag of another type is damage.
    if (e.contains("enabled") && !e["enabled"].isBool()) return "\"enabled\" is not a boolean";
    if (e.contains("controls")) {
        if (!e["controls"].isArray()) return "\"controls\" is not an array";
        for (const Value& c : e["controls"].asArray())
            if (!c.isDictionary() || !c["key"].isString()) return "a control without a key";
    }
    const std::string& type = e["type"].asString();
    if (type == "valuesList") {
        const Value& values = e["values"];
        // An empty list is damage too, as no selected or default index could be valid for it.
        if (!values.isArray() || values.empty()) return "no values";
        for (const Value& v : values.asArray())
            if (!v.isDictionary() || !v["value"].isString() || !v["title"].isString()) return "a damaged value entry";
        if (!isIndexInto(e["value"], values.size())) return "selected index out of range";
        if (!isIndexInto(e["defaultValue"], values.size())) return "default index out of range";
        return "";
    }
    if (type == "boolSwitch") {
        if (!e["value"].isBool() || !e["defaultValue"].isBool()) return "value is not a boolean";
        return "";
    }
    // This result keeps such an entry away from Setting::newSettingWithDictionary, which would
    // abort on it.
    return "unknown type";
}

// Returns the first match as a pointer into the list, valid only while that list lives unchanged.
const Value* findByKey(const Array& list, const std::string& key) {
    for (const Value& e : list)
        if (e["key"].isString() && e["key"].asString() == key) return &e;
    return nullptr;
}

Array loadableEntries(const Array& list) {
    Array out;
    for (const Value& e : list) {
        std::string damage = entryDamage(e);
        if (damage.empty()) out.push_back(e);
        else Log::printf("settings list entry %s skipped: %s", e["key"].asString().c_str(), damage.c_str());
    }
    return out;
}

// The stored list with every damaged entry replaced by the bundle's entry of its key, and every key of
// the bundle that the stored list lacks taken from the bundle. The user's other values stay.
Array repairedEntries(const Array& stored, const Array& bundleList) {
    Array out;
    // Holds the keys already put out, so that the bundle adds at most one entry for a key.
    std::set<std::string> present;
    for (const Value& e : stored) {
        std::string key = e["key"].asString();
        std::string damage = entryDamage(e);
        if (damage.empty()) {
            out.push_back(e);
            present.insert(key);
            continue;
        }
        const Value* fallback = findByKey(bundleList, key);
        // A damaged duplicate after a good entry of the same key is dropped, since the key is
        // already present. The bundle's entry is checked as well, because it can be damaged
        // itself.
        if (fallback && !present.count(key) && entryDamage(*fallback).empty()) {
            Log::printf("setting %s of the working copy is damaged (%s); using the bundle's entry", key.c_str(),
                        damage.c_str());
            out.push_back(*fallback);
            present.insert(key);
        } else {
            Log::printf("damaged entry %s of the settings working copy dropped (%s)", key.c_str(), damage.c_str());
        }
    }
    // Missing keys go to the end: a stored list A, C and a bundle list A, B, C give A, C, B.
    for (const Value& b : bundleList) {
        std::string key = b["key"].asString();
        if (present.count(key) || !entryDamage(b).empty()) continue;
        Log::printf("setting %s is missing from the working copy; using the bundle's entry", key.c_str());
        out.push_back(b);
        present.insert(key);
    }
    return out;
}

}  // namespace

SettingsManager& SettingsManager::manager() {
    return SharedInstance<SettingsManager>::get([] { return new SettingsManager(); },
                                                [](SettingsManager& m) { m.load(); });
}

void SettingsManager::resetForTesting() { SharedInstance<SettingsManager>::forget(); }

std::string SettingsManager::workingCopyPath() { return FileUtil::join(platform::Paths::caches(), kListFileName); }

// The bundle version is part of the key, so the flag is unset on the first start of each new
// version and the merge in load runs again.
std::string SettingsManager::versionKey() { return platform::Bundle::version() + "-settings-version"; }

void SettingsManager::load() {
    auto& defaults = platform::UserDefaults::standard();
    if (FileUtil::exists(workingCopyPath())) {
        // The merge is needed only when a copy from before this version exists. A copy fresh from
        // the bundle, in the other branch, is current already and is marked at once.
        if (!defaults.boolForKey(versionKey())) {
            if (auto bundleList = readBundleList()) {
                checkSettings(*bundleList);
                defaults.setBool(versionKey(), true);
            } else {
                // Merging with nothing would throw away every stored value.
                Log::line("settings not merged: the bundle's settings list cannot be read");
            }
        }
    } else {
        copyBundleList();
        defaults.setBool(versionKey(), true);
    }
    // Building comes last because it reads the file that the merge or the copy has just written.
    install(buildList(true));
}

// Rewrites the working copy so that the bundle decides which keys exist and in what order, while
// stored entries keep the user's choices. With A and B in the bundle and B and C stored, the
// result is the bundle's A and the stored B; C is dropped.
void SettingsManager::checkSettings(const Array& bundleList) {
    std::string error;
    auto stored = platform::PropertyList::readFile(workingCopyPath(), &error);
    if (!stored || !stored->isArray()) {
        Log::printf("settings working copy not merged, it cannot be read: %s", error.c_str());
        return;
    }
    const Array& working = stored->asArray();
    Array merged;
    for (const Value& b : bundleList) {
        if (!b["key"].isString()) continue;
        const Value* w = findByKey(working, b["key"].asString());
        if (!w || !w->isDictionary()) {
            merged.push_back(b);
            continue;
        }
        Value entry = *w;
        // Only the description is renewed. The value, the enabled flag, the controls and the value
        // entries stay as stored.
        entry.set("description", b["description"]);
        merged.push_back(entry);
    }
    platform::PropertyList::writeFile(workingCopyPath(), Value(merged));
}

bool SettingsManager::copyBundleList() {
    // This text is logged when the source is not found or cannot be read; a failed write can
    // replace it through the pointer.
    std::string error = "no such file in the bundle";
    std::string source = platform::Bundle::pathForResource(kListFileName);
    auto bytes = source.empty() ? std::nullopt : FileUtil::readFile(source);
    if (bytes && FileUtil::writeFileAtomically(workingCopyPath(), *bytes, &error)) return true;
    Log::printf("COULDN'T FIND DEFAULT SETTINGS FILE: %s", error.c_str());
    return false;
}

// Makes new setting objects without touching the installed list, so reset can use it while other
// threads read the old one. Whatever happened to the working copy, the bundle's list stands in for
// what is missing or damaged.
std::vector<std::shared_ptr<Setting>> SettingsManager::buildList(bool logKeys) const {
    Array bundleList = readBundleList().value_or(Array());
    std::string path = workingCopyPath();
    std::string error;
    Array entries;
    auto stored = platform::PropertyList::readFile(path, &error);
    if (stored && stored->isArray()) {
        entries = repairedEntries(stored->asArray(), bundleList);
    } else {
        // A missing copy is passed over quietly; only a file that exists but cannot be used is
        // logged.
        if (FileUtil::exists(path))
            Log::printf("settings working copy cannot be read (%s); using the bundle's list",
                        stored ? "not a list" : error.c_str());
        entries = loadableEntries(bundleList);
    }
    std::vector<std::shared_ptr<Setting>> list;
    for (const Value& e : entries) {
        // A switch announces itself from its constructor, before install makes it findable, so an
        // observer asking for its key at that moment does not get the new object.
        auto setting = Setting::newSettingWithDictionary(e);
        if (logKeys) Log::debugf("key %s ", setting->key().c_str());
        list.push_back(std::move(setting));
    }
    return list;
}

void SettingsManager::install(std::vector<std::shared_ptr<Setting>> list) {
    std::lock_guard<std::mutex> lock(listMutex_);
    // The old list moves into the parameter, which is destroyed after the lock is released, so
    // settings are not freed under the mutex.
    settings_.swap(list);
}

// The returned pointer stays usable after a reset, but it then refers to a setting that is no
// longer in the list and that save does not write.
std::shared_ptr<Setting> SettingsManager::settingForKey(const std::string& key) const {
    std::lock_guard<std::mutex> lock(listMutex_);
    for (const auto& s : settings_)
        if (s->key() == key) return s;
    return nullptr;
}

std::shared_ptr<ValueListSetting> SettingsManager::valueListSettingForKey(const std::string& key) const {
    // Null means either an unknown key or a setting of another kind.
    return std::dynamic_pointer_cast<ValueListSetting>(settingForKey(key));
}

std::shared_ptr<BoolSwitchSetting> SettingsManager::boolSwitchSettingForKey(const std::string& key) const {
    return std::dynamic_pointer_cast<BoolSwitchSetting>(settingForKey(key));
}

int SettingsManager::integerValueForKey(const std::string& key) const {
    auto setting = valueListSettingForKey(key);
    // This is the number read from value(), not the selected index that
    // currentStateOfSettingWithFey returns. A missing setting also gives 0.
    return setting ? int(Value(setting->value()).intValue()) : 0;
}

bool SettingsManager::switchValueForKey(const std::string& key) const {
    auto setting = boolSwitchSettingForKey(key);
    return setting && setting->value();
}

std::vector<std::shared_ptr<Setting>> SettingsManager::settings() const {
    std::lock_guard<std::mutex> lock(listMutex_);
    return settings_;
}

void SettingsManager::save() {
    Array out;
    // settings() returns a copy of the list, so listMutex_ is free while each setting is
    // serialised and the file is written.
    for (const auto& s : settings()) out.push_back(s->serialize());
    std::string error;
    if (!platform::PropertyList::writeFile(workingCopyPath(), Value(out), platform::PropertyList::Format::Xml, &error))
        Log::printf("settings not saved: %s", error.c_str());
}

void SettingsManager::reset() {
    std::string path = workingCopyPath();
    std::string error;
    if (FileUtil::exists(path) && !FileUtil::remove(path, &error))
        Log::printf("failed to delete old setting file: %s", error.c_str());
    // If the copy fails after the old file is gone, buildList falls back to the bundle's list. If
    // the deletion failed, the copy replaces the old file.
    copyBundleList();
    // Built aside and swapped in at once: readers on other threads never see an empty list.
    install(buildList(false));
    // Sent after the swap, so receivers that look settings up find the new objects.
    platform::NotificationCenter::defaultCenter().post(settingsReset, nullptr);
    auto language = valueListSettingForKey(settingAppLanguage);
    // A fresh list does not by itself change the language handler, so the language is applied
    // again. This has to follow install, because setLanguage looks up the game language in the
    // current list.
    LanguageHandler::manager().setLanguage(language ? language->selectedIndex() : 0);
}

int SettingsManager::currentStateOfSettingWithFey(const std::string& key) {
    // Asks only for an instance that exists already, so a call before the first use of manager()
    // gives 0 and loads nothing.
    SettingsManager* shared = SharedInstance<SettingsManager>::existing();
    if (!shared) return 0;
    auto list = shared->valueListSettingForKey(key);
    return list ? list->selectedIndex() : 0;
}
