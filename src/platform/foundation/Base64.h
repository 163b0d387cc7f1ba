#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace platform {

class Base64 {
public:
    static std::string encode(const Data& data);
    static std::string encode(const std::string& bytes);
    // nullopt on characters outside the alphabet; whitespace is skipped.
    static std::optional<Data> decode(const std::string& text);
};

}  // namespace platform
