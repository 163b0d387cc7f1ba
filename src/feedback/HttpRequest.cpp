/*
 * Sends one request through the HTTP client and passes the outcome to virtual methods that
 * subclasses override. request() checks the connection, builds the headers and limits, and makes
 * the object hold itself in self_; deliver() releases that hold and calls either the failure
 * method or the response, data and finish methods, in that order.
 */
#include "feedback/HttpRequest.h"

#include <algorithm>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Alert.h"

using platform::Log;
namespace net = platform::net;

std::shared_ptr<HttpRequest> HttpRequest::initWithUrlString(std::string urlString, std::optional<std::string> sessionID,
                                                            std::optional<std::string> parameters) {
    return std::make_shared<HttpRequest>(std::move(urlString), std::move(sessionID), std::move(parameters));
}

HttpRequest::HttpRequest(std::string urlString, std::optional<std::string> sessionID,
                         std::optional<std::string> parameters)
    : urlString_(std::move(urlString)), sessionID_(std::move(sessionID)), bodyString_(std::move(parameters)) {}

void HttpRequest::request() {
    if (net::Reachability::reachabilityForInternetConnection()->currentReachabilityStatus() ==
        net::Reachability::NotReachable) {
        alertErrorWithText(platform::LocalizedStrings::get("NO_INTERNET"));
        return;
    }
    // The presence of a body decides, not its length: an empty string still gives a POST.
    net::HttpRequest r(urlString_, bodyString_ ? "POST" : "GET");
    r.timeout = timeout_;
    // The client's own limits are only ever lowered: with timeout_ at 5, a connect limit of 10
    // becomes 5 and one of 3 stays.
    r.connectTimeout = std::min(r.connectTimeout, timeout_);
    r.idleTimeout = std::min(r.idleTimeout, timeout_);
    r.maxBodyBytes = kMaxReplyBytes;
    if (bodyString_) {
        r.body = *bodyString_;
        r.setHeader("Content-Type", "application/x-www-form-urlencoded");
    }
    if (sessionID_) r.setHeader("X-Session-Auth", *sessionID_);
    r.setHeader("User-Agent", platform::Bundle::displayName() + "/" + platform::Bundle::version());
    // The address may be a build setting and the body personal: their sizes only.
    Log::debugf("http request: %s, body of %zu bytes", r.method.c_str(), r.body.size());

    // The callback holds just a weak reference, so without self_ a request whose maker let go of
    // it would be destroyed and its outcome lost. shared_from_this() requires that a shared_ptr
    // already owns the object.
    self_ = shared_from_this();
    std::weak_ptr<HttpRequest> weak = self_;
    net::HttpClient::sendAsync(std::move(r), [weak](const net::HttpResponse& response) {
        if (auto self = weak.lock()) self->deliver(response);
    });
}

void HttpRequest::deliver(const net::HttpResponse& response) {
    // Whatever the subclass does, the request's life ends here, on the main thread.
    auto keep = std::move(self_);
    if (response.failed()) {
        Log::printf("http request failed: %s", response.errorText.c_str());
        connectionDidFailWithError(response);
        return;
    }
    connectionDidReceiveResponse(response);
    if (!response.body.empty()) connectionDidReceiveData(response.body);
    connectionDidFinishLoading();
}

void HttpRequest::alertErrorWithText(const std::string& text) {
    platform::ui::Alert::show(platform::Bundle::displayName(), text, platform::LocalizedStrings::get("OK"));
}
