/*
 * Offers one-shot MD5 as 16 raw bytes; strings are hashed by length, embedded zero bytes included.
 */
#pragma once
// The platform's message digest.

#include <array>
#include <cstdint>
#include <string>

namespace platform {

class Digest {
public:
    static std::array<uint8_t, 16> md5(const void* bytes, size_t length);
    static std::array<uint8_t, 16> md5(const std::string& bytes) { return md5(bytes.data(), bytes.size()); }
};

}  // namespace platform
