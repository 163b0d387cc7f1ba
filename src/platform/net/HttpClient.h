#pragma once
// HTTP over libcurl: http and https only, certificates checked, a bounded number of redirects,
// connect and idle time-outs, no cache. Requests and downloads are synchronous on the calling thread
// (keep them off the main thread); sendAsync runs one on a thread of its own.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::net {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string url;
    std::string method = "GET";
    HttpHeaders headers;
    std::string body;
    double timeout = 60;         // the whole exchange, seconds; 0 means no limit (long downloads)
    double connectTimeout = 10;  // never longer than `timeout`
    double idleTimeout = 30;     // the exchange ends when no byte moved for this long
    int maxRedirects = 5;
    // The longest reply body that send() keeps in memory; a longer one ends the exchange with TooLarge
    // and no body. 0: no limit. Downloads to a file ignore it.
    int64_t maxBodyBytes = 0;

    HttpRequest() = default;
    explicit HttpRequest(std::string address, std::string verb = "GET")
        : url(std::move(address)), method(std::move(verb)) {}
    // Replaces a header of the same name (compared without case).
    void setHeader(const std::string& name, const std::string& value);
    std::string header(const std::string& name) const;
};

enum class HttpError {
    None,
    BadURL,
    UnsupportedScheme,  // anything but http and https, also as a redirect target
    CouldNotConnect,    // name not resolved, connection refused or unreachable
    TimedOut,
    TooManyRedirects,
    SecureConnection,   // TLS handshake failed or the certificate was not trusted
    FileWrite,          // a download could not write its file
    TooLarge,           // the reply body is longer than the request's maxBodyBytes
    Transport,          // any other failure on the way, a truncated body among them
};

struct HttpResponse {
    long status = 0;              // the final answer's status code; 0 when none arrived
    HttpHeaders headers;          // the final answer's headers, as received
    std::string body;             // requests only; downloads leave it empty
    int64_t expectedLength = -1;  // the answer's Content-Length, -1 when it gave none
    int64_t receivedLength = 0;   // body bytes received
    HttpError error = HttpError::None;
    // Why it failed, in general words: never the address, which may be a build setting.
    std::string errorText;

    bool failed() const { return error != HttpError::None; }
    // A whole answer with a 2xx status.
    bool accepted() const { return !failed() && status >= 200 && status < 300; }
    std::string header(const std::string& name) const;  // compared without case; "" when absent
};

// Received bytes so far and the expected length (-1 when the server did not say), on the
// downloading thread, after each piece of the body.
using DownloadProgress = std::function<void(int64_t received, int64_t expected)>;

// The seam behind HttpClient: the real one speaks libcurl; tests may put in another.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    virtual HttpResponse send(const HttpRequest& request) = 0;
    virtual HttpResponse download(const HttpRequest& request, const std::string& filePath,
                                  const DownloadProgress& progress) = 0;
};

class HttpClient {
public:
    // One exchange; the body is kept in memory, up to the request's maxBodyBytes.
    static HttpResponse send(const HttpRequest& request);

    // Streams the body into filePath (parent folders are made). The bytes go to a temporary file
    // beside it that replaces filePath only when the whole body arrived, so a failed download
    // leaves filePath as it was. The body is written whatever the status; callers look at it.
    static HttpResponse download(const HttpRequest& request, const std::string& filePath,
                                 DownloadProgress progress = nullptr);

    // Runs send() on a new thread and hands the answer to completion on the main thread.
    static void sendAsync(HttpRequest request, std::function<void(const HttpResponse&)> completion);

    // Tests: replaces the transport; nullptr restores libcurl. Answers the previous one.
    static std::shared_ptr<HttpTransport> setTransportForTesting(std::shared_ptr<HttpTransport> transport);
};

// Texts for logs and tests ("timed out").
const char* describe(HttpError error);

}  // namespace platform::net
