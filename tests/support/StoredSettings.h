#pragma once
// What a settings list on disk (the working copy of this process unless another is named) holds for
// a setting.

#include <gtest/gtest.h>

#include <string>

#include "core/settings/SettingsManager.h"
#include "platform/foundation/PropertyList.h"

namespace testsupport {

inline platform::Value storedSettingValue(const std::string& key,
                                          const std::string& path = SettingsManager::workingCopyPath()) {
    auto list = platform::PropertyList::readFile(path);
    if (list && list->isArray())
        for (const auto& entry : list->asArray())
            if (entry["key"].stringValue() == key) return entry["value"];
    ADD_FAILURE() << key << " is not in " << path;
    return {};
}

}  // namespace testsupport
