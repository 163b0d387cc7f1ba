#pragma once
// JSON over Value (yajl). Objects become dictionaries, null becomes a null Value.

#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace platform {

class Json {
public:
    // Any JSON text (object, array or scalar at the top). nullopt and an error text on malformed input.
    static std::optional<Value> parse(const std::string& text, std::string* error = nullptr);

    // Dates are written as seconds since 1970, data as base64 text. Keys come out sorted.
    static std::string write(const Value& value, bool pretty = false);
};

}  // namespace platform
