#pragma once
// A keyed archive: an object's coded fields as a dictionary, stored as a binary property list.

#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace platform {

class KeyedArchive {
public:
    // The root dictionary holds the object's keys; the archive marks its own format and version.
    static Data archive(const Value& root);
    // nullopt when the bytes are not an archive made by archive().
    static std::optional<Value> unarchive(const Data& bytes);
};

}  // namespace platform
