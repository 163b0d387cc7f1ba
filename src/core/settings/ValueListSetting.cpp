/*
 * Keeps the entries, the selected index and the selected entry's text together under one mutex.
 * The constructor and selectValueAtIndex() check the index and derive value_ from it, while the
 * plain setters store just the field they name. A selection updates this state first, then applies
 * the controls and announces the change.
 */
#include "core/settings/ValueListSetting.h"

using platform::Value;

namespace {
constexpr const char* kIndexAssertion = "index_ >= 0 && index_ < [valuesList count]";
}

ValueListSetting::ValueListSetting(const Value& dictionary)
    : Setting(dictionary, kValuesList),
      values_(dictionary["values"].asArray()),
      selectedIndex_(int(dictionary["value"].intValue())),
      defaultSelectedIndex_(int(dictionary["defaultValue"].intValue())) {
    // Both bounds are checked before the entry is read: with three entries 0 to 2 pass and 3 does
    // not, and an empty list has no valid index.
    require(selectedIndex_ >= 0 && selectedIndex_ < int(values_.size()), kIndexAssertion);
    value_ = values_[size_t(selectedIndex_)]["value"].asString();
}

Value ValueListSetting::serialize() const {
    Value out = Setting::serialize();
    std::lock_guard<std::mutex> lock(mutex_);
    out.set("values", Value(values_));
    // Stores the index rather than the selected text; the constructor looks the text up again from
    // the entries.
    out.set("value", selectedIndex_);
    out.set("defaultValue", defaultSelectedIndex_);
    return out;
}

int ValueListSetting::valuesCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return int(values_.size());
}

std::string ValueListSetting::valueTitleAtIndex(int index) const {
    std::lock_guard<std::mutex> lock(mutex_);
    require(index >= 0 && index < int(values_.size()), kIndexAssertion);
    return values_[size_t(index)]["title"].asString();
}

void ValueListSetting::selectValueAtIndex(int index) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        require(index >= 0 && index < int(values_.size()), kIndexAssertion);
        selectedIndex_ = index;
        value_ = values_[size_t(index)]["value"].asString();
    }
    // Runs after the inner block has released the mutex, because matchesControlValue() takes it
    // again through selectedIndex() and std::mutex is not recursive.
    correctControlledSettings();
    postChanged();
}

platform::Array ValueListSetting::valuesList() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_;
}

void ValueListSetting::setValuesList(const platform::Array& values) {
    std::lock_guard<std::mutex> lock(mutex_);
    values_ = values;
}

int ValueListSetting::selectedIndex() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return selectedIndex_;
}

void ValueListSetting::setSelectedIndex(int index) {
    std::lock_guard<std::mutex> lock(mutex_);
    selectedIndex_ = index;
}

int ValueListSetting::defaultSelectedIndex() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return defaultSelectedIndex_;
}

void ValueListSetting::setDefaultSelectedIndex(int index) {
    std::lock_guard<std::mutex> lock(mutex_);
    defaultSelectedIndex_ = index;
}

std::string ValueListSetting::value() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return value_;
}

void ValueListSetting::setValue(const std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    value_ = value;
}

bool ValueListSetting::matchesControlValue(const Value& controlValue) const {
    // A control value that yields no integer counts as -1, which equals no index accepted by the
    // constructor or selectValueAtIndex().
    return selectedIndex() == controlValue.intValue(-1);
}
