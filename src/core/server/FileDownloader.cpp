/*
 * Checks for a connection, then runs one blocking download into the file and mirrors its progress
 * and outcome in atomic members that another thread may poll. The completion flag is written last
 * on both paths, so a reader that sees it set also finds the error and the final sizes in place.
 */
#include "core/server/FileDownloader.h"

#include <algorithm>

#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"

FileDownloader::FileDownloader(std::string url, std::string filePath)
    : url_(std::move(url)), filePath_(std::move(filePath)) {}

void FileDownloader::start(const ProgressReport& report) {
    if (platform::net::Reachability::reachabilityForInternetConnection()->currentReachabilityStatus() == 0) {
        connectionError_ = Error{"NO_INTERNET", 0, "no internet connection"};
        downloadProgress_ = 0;
        downloadComplete_ = true;
        return;
    }
    platform::net::HttpRequest request(url_);
    request.timeout = 0;  // an archive may take long; an idle connection still ends it
    request.connectTimeout = 10;
    request.idleTimeout = 30;
    auto response = platform::net::HttpClient::download(request, filePath_, [&](int64_t received, int64_t expected) {
        receivedSize_ = received;
        expectedSize_ = expected;
        // 50 of 200 bytes give 0.25; the cap covers a body longer than announced.
        if (expected > 0) downloadProgress_ = float(std::min(1.0, double(received) / double(expected)));
        if (report) report(*this);
    });
    statusCode_ = response.status;
    expectedSize_ = response.expectedLength;
    receivedSize_ = response.receivedLength;
    // The HTTP status is not examined here; callers read statusCode() themselves.
    if (response.failed()) {
        connectionError_ = Error{"HTTP", int(response.error), response.errorText};
        downloadProgress_ = 0;
    } else {
        downloadProgress_ = 1;
    }
    downloadComplete_ = true;
}
