#pragma once
// Reading bundle files as the tests check them: a PNG's pixel size from its header, and a CAF
// file's format and samples from its chunks.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/foundation/FileUtil.h"

namespace bundle_files {

inline uint32_t be32(const std::string& s, size_t at) {
    return uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 |
           uint32_t(uint8_t(s[at + 2])) << 8 | uint32_t(uint8_t(s[at + 3]));
}
inline uint64_t be64(const std::string& s, size_t at) { return uint64_t(be32(s, at)) << 32 | be32(s, at + 4); }

struct PixelSize {
    uint32_t width = 0, height = 0;
};

// Width and height from the PNG header; zero when the file is missing or no PNG.
inline PixelSize pngSize(const std::string& path) {
    auto bytes = platform::FileUtil::readFile(path);
    if (!bytes || bytes->size() < 24 || bytes->compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        bytes->compare(12, 4, "IHDR") != 0)
        return {};
    return {be32(*bytes, 16), be32(*bytes, 20)};
}

// A CAF file as its "desc" and "data" chunks describe it; `error` says what is wrong with it.
struct CafFile {
    std::string error;
    bool integerPcm = false;  // linear PCM of integers
    uint32_t bits = 0, channels = 0;
    double rate = 0;
    std::vector<int16_t> samples;  // when 16-bit integer PCM, interleaved
    double seconds() const { return rate > 0 && channels ? samples.size() / channels / rate : 0; }
};

inline CafFile readCaf(const std::string& path) {
    CafFile caf;
    auto failed = [&](const std::string& why) {
        caf.error = path + why;
        return caf;
    };
    auto bytes = platform::FileUtil::readFile(path);
    if (!bytes) return failed(" is missing");
    const std::string& b = *bytes;
    if (b.size() < 8 || b.compare(0, 4, "caff") != 0) return failed(" is no CAF");
    uint32_t flags = 0;
    size_t dataAt = 0, dataEnd = 0;
    for (size_t at = 8; at + 12 <= b.size();) {
        std::string type = b.substr(at, 4);
        int64_t size = int64_t(be64(b, at + 4));
        size_t body = at + 12;
        size_t end = size < 0 ? b.size() : body + size_t(size);
        if (end > b.size()) return failed(": chunk " + type + " is cut short");
        if (type == "desc" && size >= 32) {
            uint64_t rateBits = be64(b, body);
            std::memcpy(&caf.rate, &rateBits, sizeof caf.rate);
            flags = be32(b, body + 12);
            caf.integerPcm = b.compare(body + 8, 4, "lpcm") == 0 && (flags & 1) == 0;
            caf.channels = be32(b, body + 24);
            caf.bits = be32(b, body + 28);
        } else if (type == "data" && end >= body + 4) {
            dataAt = body + 4;  // after the edit count
            dataEnd = end;
        }
        at = end;
    }
    if (!caf.integerPcm || caf.bits != 16 || caf.channels == 0) return failed(" is not 16-bit integer PCM");
    const bool little = (flags & 2) != 0;
    for (size_t at = dataAt; at + 2 <= dataEnd; at += 2) {
        uint16_t u = little ? uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8)
                            : uint16_t(uint8_t(b[at]) << 8 | uint8_t(b[at + 1]));
        caf.samples.push_back(int16_t(u));
    }
    return caf;
}

}  // namespace bundle_files
