#pragma once
// MD5 digests as 32 upper-case hexadecimal digits, for request signatures and uploads.

#include <string>

#include "platform/foundation/Value.h"

class ZQDigest {
public:
    // The digest of the text's UTF-8 bytes up to the first zero byte.
    static std::string md5sum(const std::string& text);
    static std::string md5fromData(const platform::Data& data);
};
