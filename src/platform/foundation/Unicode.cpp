#include "platform/foundation/Unicode.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace platform {

bool Unicode::isValidUTF8(const std::string& bytes) {
    const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
    int32_t len = int32_t(bytes.size());
    int32_t i = 0;
    while (i < len) {
        UChar32 c;
        U8_NEXT(s, i, len, c);
        if (c < 0) return false;
    }
    return true;
}

std::string Unicode::toNFC(const std::string& utf8) {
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
    icu::UnicodeString::fromUTF8(utf8).toUpper().toUTF8String(out);
    return out;
}

std::string Unicode::toLower(const std::string& utf8) {
    std::string out;
    icu::UnicodeString::fromUTF8(utf8).toLower().toUTF8String(out);
    return out;
}

}  // namespace platform
