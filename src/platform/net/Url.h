#pragma once
// An address taken apart as the web reads it (scheme and host in lower case, the default port of
// http and https filled in), and the percent escapes of its parts.

#include <optional>
#include <string>

namespace platform::net {

class Url {
public:
    // nullopt for text that is no absolute address.
    static std::optional<Url> parse(const std::string& address);

    const std::string& scheme() const { return scheme_; }
    const std::string& host() const { return host_; }
    // -1 when the address names none and the scheme has no default.
    int port() const { return port_; }
    // Path, query and fragment as escaped in the address; the query and fragment without their "?"
    // and "#".
    const std::string& path() const { return path_; }
    const std::string& query() const { return query_; }
    const std::string& fragment() const { return fragment_; }
    bool hasQuery() const { return hasQuery_; }
    bool hasFragment() const { return hasFragment_; }
    // The path's part after its last "/".
    std::string lastPathSegment() const;
    // The same scheme, host and port.
    bool sameOrigin(const Url& other) const;

    // Every byte but ASCII letters, digits and "-._~" as %XX (upper-case hex), as RFC 3986 has it.
    static std::string percentEscaped(const std::string& value);
    // Every %XX as its byte; the rest, a "%" without two hex digits included, as it is.
    static std::string percentDecoded(const std::string& value);

private:
    std::string scheme_, host_, path_, query_, fragment_;
    int port_ = -1;
    bool hasQuery_ = false, hasFragment_ = false;
};

}  // namespace platform::net
