#pragma once
// An on/off setting.

#include "core/settings/Setting.h"

class BoolSwitchSetting : public Setting {
public:
    // Takes "value" and "defaultValue". Announces the value like setValue but applies no controls:
    // a setting being loaded is not in any list yet, so its controls could reach nothing.
    explicit BoolSwitchSetting(const platform::Value& dictionary);

    // The base dictionary plus "value" and "defaultValue" as booleans.
    platform::Value serialize() const override;

    // Stores the value, applies the controls, then posts settingChanged, also when nothing changed.
    void setValue(bool value);
    bool value() const;
    bool defaultValue() const;

protected:
    bool matchesControlValue(const platform::Value& controlValue) const override;

private:
    bool value_ = false;
    bool defaultValue_ = false;
};
