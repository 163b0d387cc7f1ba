/*
 * Takes an absolute address apart with QUrl and keeps the pieces as UTF-8 strings, so later
 * questions about it need no Qt. parse() fills the fields and the member functions only read them.
 * The two escape functions stand apart from parsing and work byte by byte, not by character.
 */
#include "platform/net/Url.h"

#include <QUrl>

#include <cctype>

namespace platform::net {

namespace {
std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<Url> Url::parse(const std::string& address) {
    QUrl parsed(QString::fromUtf8(address), QUrl::TolerantMode);
    if (!parsed.isValid() || parsed.isRelative()) return std::nullopt;
    Url url;
    url.scheme_ = utf8(parsed.scheme());
    url.host_ = utf8(parsed.host(QUrl::FullyEncoded));
    // The default counts only when the address names no port: an https address without one gets
    // 443, so sameOrigin() finds it equal to one that spells out 443.
    url.port_ = parsed.port(url.scheme_ == "http" ? 80 : url.scheme_ == "https" ? 443 : -1);
    url.path_ = utf8(parsed.path(QUrl::FullyEncoded));
    url.hasQuery_ = parsed.hasQuery();
    url.query_ = utf8(parsed.query(QUrl::FullyEncoded));
    url.hasFragment_ = parsed.hasFragment();
    url.fragment_ = utf8(parsed.fragment(QUrl::FullyEncoded));
    return url;
}

std::string Url::lastPathSegment() const {
    size_t slash = path_.rfind('/');
    return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

bool Url::sameOrigin(const Url& other) const {
    return scheme_ == other.scheme_ && host_ == other.host_ && port_ == other.port_;
}

std::string Url::percentEscaped(const std::string& value) {
    static const char* hex = "0123456789ABCDEF";
    std::string escaped;
    for (unsigned char c : value) {
        // The test against 0x80 keeps a locale from passing bytes of a multi-byte character as
        // letters. A space, 0x20, becomes %20.
        if ((std::isalnum(c) && c < 0x80) || c == '-' || c == '.' || c == '_' || c == '~') escaped += char(c);
        else escaped += {'%', hex[c >> 4], hex[c & 15]};
    }
    return escaped;
}

std::string Url::percentDecoded(const std::string& value) {
    std::string decoded;
    for (size_t i = 0; i < value.size(); ++i) {
        int high = -1, low = -1;
        // Two characters must follow the sign: for "%4", i + 2 is 2, not below the size 2, so the
        // text is copied as it stands.
        if (value[i] == '%' && i + 2 < value.size()) {
            high = hexDigit(value[i + 1]);
            low = hexDigit(value[i + 2]);
        }
        if (high >= 0 && low >= 0) {
            decoded += char(high * 16 + low);
            i += 2;
        } else {
            decoded += value[i];
        }
    }
    return decoded;
}

}  // namespace platform::net
