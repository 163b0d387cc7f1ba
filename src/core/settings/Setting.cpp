/*
 * Creates settings from dictionaries, writes them back, and lets one setting force others. The
 * type text picks the derived class, whose matchesControlValue later decides whether a control
 * applies. Controlled settings are found by key through the settings manager, so controls take
 * effect only on settings in its installed list. The mutex covers the changeable fields; key and
 * type are constant and are read without it.
 */
#include "core/settings/Setting.h"

#include <cstdlib>

#include "core/settings/BoolSwitchSetting.h"
#include "core/settings/SettingsManager.h"
#include "core/settings/ValueListSetting.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"

using platform::Value;

namespace {
constexpr const char* kValuesListName = "valuesList";
constexpr const char* kBoolSwitchName = "boolSwitch";
}  // namespace

void Setting::require(bool condition, const char* what) {
    if (condition) return;
    platform::Log::printf("Assertion failed: %s", what);
    std::abort();
}

std::shared_ptr<Setting> Setting::newSettingWithDictionary(const Value& dictionary) {
    switch (typeForString(dictionary["type"].asString())) {
        case kValuesList: return std::make_shared<ValueListSetting>(dictionary);
        // The default case can only mean a switch, because typeForString stops the program on any
        // text other than the two known names.
        default: return std::make_shared<BoolSwitchSetting>(dictionary);
    }
}

int Setting::typeForString(const std::string& text) {
    if (text == kValuesListName) return kValuesList;
    require(text == kBoolSwitchName, "setting type is \"valuesList\" or \"boolSwitch\"");
    return kBoolSwitch;
}

std::string Setting::stringForType(int type) {
    require(type == kValuesList || type == kBoolSwitch, "setting type is 0 or 1");
    return type == kValuesList ? kValuesListName : kBoolSwitchName;
}

// An entry without "enabled" starts disabled. Nothing is announced here, since the derived class
// has not set its value yet.
Setting::Setting(const Value& dictionary, int type)
    : key_(dictionary["key"].asString()),
      type_(type),
      description_(dictionary["description"].asString()),
      enabled_(dictionary["enabled"].boolValue(false)),
      controls_(dictionary["controls"].asArray()) {}

Value Setting::serialize() const {
    std::lock_guard<std::mutex> lock(mutex_);
    Value out = Value::dictionary({{"key", key_},
                                   {"type", stringForType(type_)},
                                   {"description", description_},
                                   {"enabled", enabled_}});
    if (!controls_.empty()) out.set("controls", Value(controls_));
    return out;
}

std::string Setting::description() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return description_;
}

void Setting::setDescription(const std::string& description) {
    std::lock_guard<std::mutex> lock(mutex_);
    description_ = description;
}

bool Setting::enabled() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return enabled_;
}

void Setting::setEnabled(bool enabled) {
    // No notification is sent from here; correctControlledSettings posts one itself after changing
    // the flag.
    std::lock_guard<std::mutex> lock(mutex_);
    enabled_ = enabled;
}

platform::Array Setting::controlledValues() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return controls_;
}

void Setting::setControlledValues(const platform::Array& controls) {
    std::lock_guard<std::mutex> lock(mutex_);
    controls_ = controls;
}

void Setting::postChanged() const {
    platform::NotificationCenter::defaultCenter().post(settingChanged, static_cast<const Setting*>(this));
}

void Setting::correctControlledSettings() {
    // The loop runs over a copy, with the mutex free: matchesControlValue locks it again, and
    // observers called on the way may read this setting.
    for (const Value& control : controlledValues()) {
        auto target = SettingsManager::manager().settingForKey(control["key"].asString());
        if (!target) continue;
        if (matchesControlValue(control["controlValue"])) {
            const Value& forced = control["controlledValue"];
            if (auto list = std::dynamic_pointer_cast<ValueListSetting>(target)) {
                // A control without a usable number yields -1 and is refused. For a target with
                // three entries, 0 to 2 pass and 3 does not. The refusal skips the rest of the
                // step, so the target keeps its value and its enabled flag and nothing is posted.
                int64_t index = forced.intValue(-1);
                if (index < 0 || index >= list->valuesCount()) {
                    // Controls live in the working copy; a damaged one must not stop the program.
                    platform::Log::printf("control of %s gives %s the index %s, outside its entries", key().c_str(),
                                          target->key().c_str(), forced.describe().c_str());
                    continue;
                }
                list->selectValueAtIndex(int(index));
            } else if (auto toggle = std::dynamic_pointer_cast<BoolSwitchSetting>(target)) {
                // setValue also applies the toggle's own controls, so one change can spread along
                // a chain of switches.
                toggle->setValue(forced.boolValue());
            }
            target->setEnabled(false);
        } else {
            // Freeing a target only makes it changeable again; it keeps the value that was forced
            // on it.
            target->setEnabled(true);
        }
        // Posted after the enabled flag is set, so observers see the value and the flag together.
        target->postChanged();
    }
}
