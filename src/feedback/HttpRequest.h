#pragma once
// One HTTP exchange with a fixed address that reports what goes wrong in alerts of its own: a GET, or
// a POST of a form body when there is one. Made with initWithUrlString, started with request(); from
// then on the request owns itself until its exchange ends (offline at the start, a failed connection,
// or a finished transfer), so its maker need keep no reference. Main thread only.

#include <memory>
#include <optional>
#include <string>

namespace platform::net {
struct HttpResponse;
}

class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
public:
    // The longest reply kept; a longer one fails the exchange.
    static constexpr long long kMaxReplyBytes = 64 * 1024;
    static constexpr double kTimeout = 20;

    // A session identifier goes out as "X-Session-Auth"; a body makes the request a POST.
    static std::shared_ptr<HttpRequest> initWithUrlString(std::string urlString, std::optional<std::string> sessionID,
                                                          std::optional<std::string> parameters);
    HttpRequest(std::string urlString, std::optional<std::string> sessionID, std::optional<std::string> parameters);
    virtual ~HttpRequest() = default;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // Offline: the "NO_INTERNET" alert and the end. Otherwise the exchange starts on its own thread and
    // its outcome comes back through the connection operations below, on the main thread.
    virtual void request();

    // An alert titled with the application's display name, with the text and one "OK" button.
    static void alertErrorWithText(const std::string& text);

    const std::string& urlString() const { return urlString_; }
    const std::optional<std::string>& sessionID() const { return sessionID_; }
    const std::optional<std::string>& bodyString() const { return bodyString_; }
    // Seconds the whole exchange may take; tests shorten it.
    void setTimeout(double seconds) { timeout_ = seconds; }

protected:
    // The base class looks at none of these; the request ends after them.
    virtual void connectionDidReceiveResponse(const platform::net::HttpResponse& /*response*/) {}
    virtual void connectionDidReceiveData(const std::string& /*bytes*/) {}
    virtual void connectionDidFinishLoading() {}
    virtual void connectionDidFailWithError(const platform::net::HttpResponse& /*response*/) {}

private:
    void deliver(const platform::net::HttpResponse& response);

    std::string urlString_;
    std::optional<std::string> sessionID_;
    std::optional<std::string> bodyString_;
    double timeout_ = kTimeout;
    std::shared_ptr<HttpRequest> self_;  // set while the exchange runs
};
