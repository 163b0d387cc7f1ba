/*
 * Compares MD5 digests of strings and of raw data with fixed upper-case hex values, including how
 * each treats zero bytes.
 */
#include <gtest/gtest.h>

#include "core/base/ZQDigest.h"

TEST(ZQDigest, KnownVectorsInUpperCaseHex) {
    struct Case {
        std::string text;
        const char* md5;
    };
    // The last row needs the explicit length 7, or the string would already end at its zero byte.
    const Case cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"The quick brown fox jumps over the lazy dog", "9E107D9D372BB6826BD81D3542A419D6"},
        {std::string("abc\0def", 7), "900150983CD24FB0D6963F7D28E17F72"},  // text stops at a zero byte
    };
    for (const auto& c : cases) EXPECT_EQ(ZQDigest::md5sum(c.text), c.md5) << c.text;
    EXPECT_EQ(ZQDigest::md5sum("привет"), "608333ADC72F545078EDE3AAD71BFE74");
    // Data is digested whole, zero bytes included.
    EXPECT_EQ(ZQDigest::md5fromData(platform::Data{'a', 'b', 'c', 0, 'd'}), "8E108AA8729EF4B71516B96A146593BF");
}
