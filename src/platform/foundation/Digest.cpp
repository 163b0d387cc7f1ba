/*
 * Computes MD5 over a whole buffer in one OpenSSL call and returns the raw bytes.
 */
#include "platform/foundation/Digest.h"

#include <openssl/evp.h>

namespace platform {

std::array<uint8_t, 16> Digest::md5(const void* bytes, size_t length) {
    std::array<uint8_t, 16> out{};
    unsigned int n = 0;
    EVP_Digest(bytes, length, out.data(), &n, EVP_md5(), nullptr);
    return out;
}

}  // namespace platform
