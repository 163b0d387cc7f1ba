#pragma once
// What the settings' working copy on disk holds for a setting.

#include <gtest/gtest.h>

#include <string>

#include "core/settings/SettingsManager.h"
#include "platform/foundation/PropertyList.h"

namespace testsupport {

inline platform::Value storedSettingValue(const std::string& key) {
    auto list = platform::PropertyList::readFile(SettingsManager::workingCopyPath());
    if (list && list->isArray())
        for (const auto& entry : list->asArray())
            if (entry["key"].stringValue() == key) return entry["value"];
    ADD_FAILURE() << key << " is not in the working copy";
    return {};
}

}  // namespace testsupport
