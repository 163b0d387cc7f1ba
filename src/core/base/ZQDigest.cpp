/*
 * Hashes text or raw data with MD5 and writes the 16 digest bytes as text, two digits a byte.
 */
#include "core/base/ZQDigest.h"

#include <cstring>

#include "platform/foundation/Digest.h"

namespace {
std::string hex(const std::array<uint8_t, 16>& digest) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(32);
    for (uint8_t b : digest) {
        // The high half goes first: byte 0xAF gives "A", then "F".
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}
}  // namespace

std::string ZQDigest::md5sum(const std::string& text) {
    return hex(platform::Digest::md5(text.data(), std::strlen(text.c_str())));
}

std::string ZQDigest::md5fromData(const platform::Data& data) {
    return hex(platform::Digest::md5(data.data(), data.size()));
}
