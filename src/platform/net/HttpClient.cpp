/*
 * Forwards requests and downloads to one shared transport, made on first use and replaceable by
 * tests. The synchronous calls run on the caller's thread; sendAsync() wraps send() in a thread of
 * its own and posts the answer to the main thread. The mutex guards the transport pointer, not the
 * exchanges, so several can run at once.
 */
#include "platform/net/HttpClient.h"

#include <strings.h>

#include <mutex>
#include <thread>

#include "platform/foundation/MainThread.h"
#include "platform/net/CurlTransport.h"

namespace platform::net {

namespace {
std::mutex gTransportMutex;
std::shared_ptr<HttpTransport> gTransport;

// Hands out a counted copy, so an exchange under way keeps its transport alive when another one is
// put in. The lock is released before the exchange starts.
std::shared_ptr<HttpTransport> transport() {
    std::lock_guard<std::mutex> lock(gTransportMutex);
    if (!gTransport) gTransport = std::make_shared<CurlTransport>();
    return gTransport;
}

// The first match wins: of two Set-Cookie entries the second is reached only by walking the list.
// An absent header and an empty one both give "".
std::string findHeader(const HttpHeaders& headers, const std::string& name) {
    for (const auto& [key, value] : headers)
        if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
    return "";
}
}  // namespace

void HttpRequest::setHeader(const std::string& name, const std::string& value) {
    // Changes the first match in place, keeping its position and the spelling of its name.
    for (auto& [key, v] : headers) {
        if (strcasecmp(key.c_str(), name.c_str()) == 0) {
            v = value;
            return;
        }
    }
    headers.emplace_back(name, value);
}

std::string HttpRequest::header(const std::string& name) const { return findHeader(headers, name); }

std::string HttpResponse::header(const std::string& name) const { return findHeader(headers, name); }

HttpResponse HttpClient::send(const HttpRequest& request) { return transport()->send(request); }

HttpResponse HttpClient::download(const HttpRequest& request, const std::string& filePath, DownloadProgress progress) {
    return transport()->download(request, filePath, progress);
}

void HttpClient::sendAsync(HttpRequest request, std::function<void(const HttpResponse&)> completion) {
    // The thread owns the request and the completion, so the caller may return at once. The shared
    // response lets the posted function be copied without copying the body. Without a completion
    // the request is still sent and its answer dropped.
    std::thread([request = std::move(request), completion = std::move(completion)] {
        auto response = std::make_shared<HttpResponse>(send(request));
        if (completion) MainThread::post([completion, response] { completion(*response); });
    }).detach();
}

std::shared_ptr<HttpTransport> HttpClient::setTransportForTesting(std::shared_ptr<HttpTransport> replacement) {
    std::lock_guard<std::mutex> lock(gTransportMutex);
    // Null when no exchange has needed a transport yet; passing that back later makes transport()
    // create the libcurl one again.
    auto previous = gTransport;
    gTransport = std::move(replacement);
    return previous;
}

const char* describe(HttpError error) {
    switch (error) {
        case HttpError::None: return "no error";
        case HttpError::BadURL: return "bad address";
        case HttpError::UnsupportedScheme: return "unsupported scheme";
        case HttpError::CouldNotConnect: return "could not connect";
        case HttpError::TimedOut: return "timed out";
        case HttpError::TooManyRedirects: return "too many redirects";
        case HttpError::SecureConnection: return "secure connection failed";
        case HttpError::FileWrite: return "could not write the file";
        case HttpError::TooLarge: return "reply too large";
        case HttpError::Transport: return "transfer failed";
    }
    return "unknown error";
}

}  // namespace platform::net
