#pragma once
// A setting chosen from a list of entries, each with a "title" and a "value" text.

#include <string>

#include "core/settings/Setting.h"

class ValueListSetting : public Setting {
public:
    // The stored index must lie inside the entries.
    explicit ValueListSetting(const platform::Value& dictionary);

    // The base dictionary plus "values", "value" (selected index) and "defaultValue" (default index).
    platform::Value serialize() const override;

    int valuesCount() const;
    std::string valueTitleAtIndex(int index) const;
    // Selects the entry, applies the controls, then posts settingChanged, also for the same index.
    void selectValueAtIndex(int index);

    // Plain accessors: they apply no controls and post nothing.
    platform::Array valuesList() const;
    void setValuesList(const platform::Array& values);
    int selectedIndex() const;
    void setSelectedIndex(int index);
    int defaultSelectedIndex() const;
    void setDefaultSelectedIndex(int index);
    // The "value" text of the selected entry.
    std::string value() const;
    void setValue(const std::string& value);

protected:
    bool matchesControlValue(const platform::Value& controlValue) const override;

private:
    platform::Array values_;
    int selectedIndex_ = 0;
    int defaultSelectedIndex_ = 0;
    std::string value_;
};
