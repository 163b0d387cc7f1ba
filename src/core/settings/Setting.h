#pragma once
// One user setting of the settings list: a key, a kind, an enabled flag and the settings it controls.
// Values are read from sound worker threads as well as the main thread, so every field is guarded;
// changes are made on the main thread.

#include <memory>
#include <mutex>
#include <string>

#include "platform/foundation/Value.h"

// Setting keys.
inline constexpr const char* settingTapAction = "kTapAction";
inline constexpr const char* settingAutoPlay = "kAutoPlay";
inline constexpr const char* settingSoundOn = "kSoundOn";
inline constexpr const char* settingRandomCardOrder = "kRandomCardOrder";
inline constexpr const char* settingFlipAnimation = "kFlipAnimation";
inline constexpr const char* settingPlayType = "kPlayType";
inline constexpr const char* settingShortLetter = "kShortLetter";
inline constexpr const char* settingKidMode = "kKidMode";
inline constexpr const char* settingMagicSounds = "kMagicSound";
inline constexpr const char* settingMusicOn = "kMusicOn";
inline constexpr const char* settingFinalLetter = "kFinalLetter";
inline constexpr const char* settingFinalLetter3 = "kFinalLetter3";
inline constexpr const char* settingFinalLetter4 = "kFinalLetter4";
inline constexpr const char* settingCardType = "kCardsType";
inline constexpr const char* settingCardType3 = "kCardsType3";
inline constexpr const char* settingCardType4 = "kCardsType4";
inline constexpr const char* settingAppLanguage = "kAppLanguage";
inline constexpr const char* settingGameLanguage = "kGameLanguage";
inline constexpr const char* settingGameLanguage3 = "kGameLanguage3";
inline constexpr const char* settingGameLanguage4 = "kGameLanguage4";

// Notification names. The sender of settingChanged is the setting, as a `const Setting*`.
inline constexpr const char* settingChanged = "notificationSettingChanged";
inline constexpr const char* settingsReset = "notificationSettingsReset";

class Setting {
public:
    enum Type : int { kValuesList = 0, kBoolSwitch = 1 };

    // A ValueListSetting for "valuesList", a BoolSwitchSetting for "boolSwitch"; any other type stops
    // the program (the loader checks stored entries before they get here).
    static std::shared_ptr<Setting> newSettingWithDictionary(const platform::Value& dictionary);
    static int typeForString(const std::string& text);
    static std::string stringForType(int type);

    virtual ~Setting() = default;
    Setting(const Setting&) = delete;
    Setting& operator=(const Setting&) = delete;

    // "key", "type", "description", "enabled" and, when there are controls, "controls".
    virtual platform::Value serialize() const;

    // Forces or frees every setting this one controls, as its own value says, and announces each.
    void correctControlledSettings();

    const std::string& key() const { return key_; }
    int type() const { return type_; }
    std::string description() const;
    void setDescription(const std::string& description);
    bool enabled() const;
    void setEnabled(bool enabled);
    platform::Array controlledValues() const;
    void setControlledValues(const platform::Array& controls);

    // Stops the program with a log line when a programming error is found; kept in release builds.
    static void require(bool condition, const char* what);

protected:
    Setting(const platform::Value& dictionary, int type);
    // Whether this setting's value equals a control's "controlValue".
    virtual bool matchesControlValue(const platform::Value& controlValue) const = 0;
    void postChanged() const;

    mutable std::mutex mutex_;

private:
    const std::string key_;
    const int type_;
    std::string description_;
    bool enabled_ = false;
    platform::Array controls_;
};
