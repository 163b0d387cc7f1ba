#pragma once
// The settings singleton: the settings list, loaded from its working copy in Caches, which is made
// from the bundle's "defaultSettings.plist" and merged with it once per application version.
// Look-ups are safe from any thread; changes, save and reset belong to the main thread.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/settings/BoolSwitchSetting.h"
#include "core/settings/Setting.h"
#include "core/settings/ValueListSetting.h"
#include "platform/foundation/Value.h"

class SettingsManager {
public:
    // Created on first use under a lock and never destroyed. A call from inside the manager's own
    // creation, on the creating thread, answers the instance being created.
    static SettingsManager& manager();

    // The first setting in list order with the key, or null. The pointer keeps the setting alive,
    // but after a reset the key names a new object.
    std::shared_ptr<Setting> settingForKey(const std::string& key) const;
    std::shared_ptr<ValueListSetting> valueListSettingForKey(const std::string& key) const;
    std::shared_ptr<BoolSwitchSetting> boolSwitchSettingForKey(const std::string& key) const;
    // The selected entry's value read as an integer, 0 for a missing key; a switch's value, NO for a
    // missing key.
    int integerValueForKey(const std::string& key) const;
    bool switchValueForKey(const std::string& key) const;

    // Writes every setting, in list order, as the working copy (atomically).
    void save();
    // Replaces the working copy by the bundle's list, rebuilds every setting, posts settingsReset,
    // then applies the restored interface language.
    void reset();

    // The selected index of the keyed value-list setting; 0 when the manager does not exist yet, the key
    // is unknown or names a switch. Never creates the manager.
    static int currentStateOfSettingWithFey(const std::string& key);

    std::vector<std::shared_ptr<Setting>> settings() const;

    static std::string workingCopyPath();
    static std::string versionKey();

    // Tests only: forgets the shared instance so that the next manager() loads anew.
    static void resetForTesting();

    SettingsManager(const SettingsManager&) = delete;
    SettingsManager& operator=(const SettingsManager&) = delete;

private:
    SettingsManager() = default;
    void load();
    void checkSettings(const platform::Array& bundleList);
    std::vector<std::shared_ptr<Setting>> buildList(bool logKeys) const;
    void install(std::vector<std::shared_ptr<Setting>> list);
    static bool copyBundleList();

    mutable std::mutex listMutex_;
    std::vector<std::shared_ptr<Setting>> settings_;
};
