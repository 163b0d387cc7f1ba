// Addresses taken apart as the web reads them, and percent escapes.
#include <gtest/gtest.h>

#include "platform/net/Url.h"

using platform::net::Url;

// Each case lists the parts one address must yield. Scheme and host come out in lower case, and a
// missing port becomes the scheme's default, 80 for http and 443 for https.
TEST(Url, PartsOfAddresses) {
    struct Case {
        const char* address;
        const char* scheme;
        const char* host;
        // -1 when the address names no port and the scheme gets no default, as with ftp here.
        int port;
        const char* path;
        bool hasQuery;
        const char* query;
        bool hasFragment;
        const char* fragment;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/a/login_success.html#session=%7B%7D", "http", "127.0.0.1", 8080,
         "/a/login_success.html", false, "", true, "session=%7B%7D"},
        {"HTTPS://Example.COM/x?y=1", "https", "example.com", 443, "/x", true, "y=1", false, ""},
        {"http://example.com", "http", "example.com", 80, "", false, "", false, ""},
        {"http://example.com/?#", "http", "example.com", 80, "/", true, "", true, ""},
        // What comes before "@" is the user, not the host.
        {"http://127.0.0.1:80@evil.example/login_success.html", "http", "evil.example", 80, "/login_success.html",
         false, "", false, ""},
        {"ftp://127.0.0.1/login_success.html", "ftp", "127.0.0.1", -1, "/login_success.html", false, "", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        auto url = Url::parse(c.address);
        ASSERT_TRUE(url);
        EXPECT_EQ(url->scheme(), c.scheme);
        EXPECT_EQ(url->host(), c.host);
        EXPECT_EQ(url->port(), c.port);
        EXPECT_EQ(url->path(), c.path);
        EXPECT_EQ(url->hasQuery(), c.hasQuery);
        EXPECT_EQ(url->query(), c.query);
        EXPECT_EQ(url->hasFragment(), c.hasFragment);
        EXPECT_EQ(url->fragment(), c.fragment);
    }
    EXPECT_EQ(Url::parse("http://a.example/x/y.html?q")->lastPathSegment(), "y.html");
    // A missing port equals the default 80, the host's case does not count and the path is
    // ignored.
    EXPECT_TRUE(Url::parse("http://a.example:80/")->sameOrigin(*Url::parse("HTTP://A.example/z")));
    // Hosts are compared as text, without looking up what localhost stands for.
    EXPECT_FALSE(Url::parse("http://localhost:80/")->sameOrigin(*Url::parse("http://127.0.0.1:80/")));
    EXPECT_FALSE(Url::parse("http://a.example:81/")->sameOrigin(*Url::parse("http://a.example/")));
    // Without a scheme there is no result at all, rather than a URL with empty parts.
    EXPECT_FALSE(Url::parse("/relative/path"));
    EXPECT_FALSE(Url::parse(""));
}

TEST(Url, PercentEscapesBothWays) {
    // Letters, digits and ~ . _ - stay; the rest is escaped byte by byte in UTF-8, so the two-byte
    // я becomes %D1%8F.
    EXPECT_EQ(Url::percentEscaped("a b&=+/?#%~._-Zя"), "a%20b%26%3D%2B%2F%3F%23%25~._-Z%D1%8F");
    EXPECT_EQ(Url::percentDecoded("a%20b%D1%8F%7b%7D"), "a bя{}");
    // Broken escapes stay as they are; each escape is read once.
    EXPECT_EQ(Url::percentDecoded("100%"), "100%");
    // G is no hex digit and %4 lacks its second one, so both stay.
    EXPECT_EQ(Url::percentDecoded("%G1%4"), "%G1%4");
    // %25 gives the percent sign and the 41 after it stays text; decoding the result again would
    // give A.
    EXPECT_EQ(Url::percentDecoded("%2541"), "%41");
}
