#pragma once
// Property lists (XML and binary) over Value.

#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace platform {

class PropertyList {
public:
    enum class Format { Xml, Binary };

    // Parses XML or binary (detected from the bytes). On failure gives nullopt and an error text.
    static std::optional<Value> parse(const std::string& bytes, std::string* error = nullptr);
    static std::optional<Value> readFile(const std::string& path, std::string* error = nullptr);

    static std::string serialize(const Value& value, Format format = Format::Xml);
    // Written atomically (temporary file, then rename).
    static bool writeFile(const std::string& path, const Value& value, Format format = Format::Xml,
                          std::string* error = nullptr);
};

}  // namespace platform
