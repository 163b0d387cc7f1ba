#pragma once

#include <string>

namespace platform {

class Unicode {
public:
    // Canonical composition (NFC) of UTF-8 text; invalid UTF-8 comes back unchanged.
    static std::string toNFC(const std::string& utf8);
    static bool isValidUTF8(const std::string& bytes);
    // Case folding for comparisons ("Ё" and "ё" compare equal).
    static std::string foldCase(const std::string& utf8);
    static std::string toUpper(const std::string& utf8);
    static std::string toLower(const std::string& utf8);
};

}  // namespace platform
