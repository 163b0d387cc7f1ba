/*
 * Validates, normalises and changes the case of UTF-8 strings through ICU. The conversions go to
 * UTF-16 and back, while the two checks walk the bytes one code point at a time. toNFC returns its
 * input when it cannot convert it; the case functions do no such check, and malformed bytes come
 * out of them as replacement characters.
 */
#include "platform/foundation/Unicode.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace platform {

bool Unicode::isValidUTF8(const std::string& bytes) {
    const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
    int32_t len = int32_t(bytes.size());
    int32_t i = 0;
    while (i < len) {
        UChar32 c;
        // Moves i past one code point and sets c negative for an ill-formed sequence.
        U8_NEXT(s, i, len, c);
        if (c < 0) return false;
    }
    return true;
}

std::string Unicode::toNFC(const std::string& utf8) {
    // Checked first because fromUTF8 does not report malformed bytes, so they would be altered
    // unnoticed.
    if (!isValidUTF8(utf8)) return utf8;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return utf8;
    icu::UnicodeString in = icu::UnicodeString::fromUTF8(utf8);
    icu::UnicodeString out = nfc->normalize(in, status);
    if (U_FAILURE(status)) return utf8;
    std::string result;
    out.toUTF8String(result);
    return result;
}

std::string Unicode::foldCase(const std::string& utf8) {
    std::string out;
    icu::UnicodeString::fromUTF8(utf8).foldCase().toUTF8String(out);
    return out;
}

std::string Unicode::toUpper(const std::string& utf8) {
    std::string out;
    // Follows ICU's default locale, and the length can change: "ß" gives "SS".
    icu::UnicodeString::fromUTF8(utf8).toUpper().toUTF8String(out);
    return out;
}

std::string Unicode::toLower(const std::string& utf8) {
    std::string out;
    icu::UnicodeString::fromUTF8(utf8).toLower().toUTF8String(out);
    return out;
}

bool Unicode::isLettersAndDigits(const std::string& utf8, const std::string& alsoAllowed) {
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    int32_t len = int32_t(utf8.size());
    if (len == 0) return false;
    int32_t i = 0;
    bool afterBase = false;
    while (i < len) {
        UChar32 c;
        U8_NEXT(s, i, len, c);
        if (c < 0) return false;
        if (c < 0x80 && alsoAllowed.find(char(c)) != std::string::npos) {
            // With "-" allowed, a combining mark after "a" passes, but one after "a-" fails
            // because "-" is no base for it.
            afterBase = false;
            continue;
        }
        if (u_isalpha(c) || u_isdigit(c)) {
            afterBase = true;
            continue;
        }
        int8_t type = u_charType(c);
        bool mark = type == U_NON_SPACING_MARK || type == U_COMBINING_SPACING_MARK || type == U_ENCLOSING_MARK;
        // afterBase stays set after a mark, so several marks may follow one letter.
        if (!mark || !afterBase) return false;
    }
    return true;
}

}  // namespace platform
