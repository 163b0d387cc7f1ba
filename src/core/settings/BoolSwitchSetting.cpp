/*
 * Keeps a boolean and its default under the base class's mutex. A change is stored first and then
 * passed to the controlled settings and to observers, outside the lock, because
 * matchesControlValue reads it back through value().
 */
#include "core/settings/BoolSwitchSetting.h"

using platform::Value;

BoolSwitchSetting::BoolSwitchSetting(const Value& dictionary)
    : Setting(dictionary, kBoolSwitch),
      value_(dictionary["value"].boolValue()),
      defaultValue_(dictionary["defaultValue"].boolValue()) {
    postChanged();
}

Value BoolSwitchSetting::serialize() const {
    // The base call locks the same non-recursive mutex, so it has to finish before the lock below
    // is taken.
    Value out = Setting::serialize();
    std::lock_guard<std::mutex> lock(mutex_);
    out.set("value", value_);
    out.set("defaultValue", defaultValue_);
    return out;
}

void BoolSwitchSetting::setValue(bool value) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        value_ = value;
    }
    correctControlledSettings();
    postChanged();
}

bool BoolSwitchSetting::value() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return value_;
}

bool BoolSwitchSetting::defaultValue() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return defaultValue_;
}

bool BoolSwitchSetting::matchesControlValue(const Value& controlValue) const {
    return value() == controlValue.boolValue();
}
