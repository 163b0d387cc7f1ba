#pragma once
// Finds the files below a folder that hold a secret's bytes, as they are or in base64.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/foundation/Base64.h"

namespace testsupport {

inline std::vector<std::string> filesHolding(const std::string& root, const std::string& secret) {
    std::string encoded = platform::Base64::encode(secret);
    std::vector<std::string> found;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.find(secret) != std::string::npos || bytes.find(encoded) != std::string::npos)
            found.push_back(it->path().string());
    }
    return found;
}

}  // namespace testsupport
