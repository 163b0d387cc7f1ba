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
    // Whether the text is valid UTF-8, not empty, and every character is a letter or a decimal digit of
    // any script (a combining mark may follow one), or one of the ASCII characters in `alsoAllowed`.
    static bool isLettersAndDigits(const std::string& utf8, const std::string& alsoAllowed = "");
};

}  // namespace platform
