/*
 * Judges names by their text alone, without touching the file system: identifiers by their
 * characters, relative files segment by segment.
 */
#include "core/catalogue/CatalogueName.h"

#include "platform/foundation/Unicode.h"

bool CatalogueName::isValidIdentifier(const std::string& name) {
    return platform::Unicode::isLettersAndDigits(name, "_-");
}

bool CatalogueName::isValidRelativeFile(const std::string& name) {
    if (name.empty() || name.front() == '/' || !platform::Unicode::isValidUTF8(name)) return false;
    if (name.find('\\') != std::string::npos || name.find('\0') != std::string::npos) return false;
    size_t start = 0;
    // The bound includes size() so that a trailing slash is caught: "a/" gives "a", then an empty
    // segment at 2.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string segment = name.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}
