#pragma once
// The real HTTP transport on libcurl (internal to the platform layer; use HttpClient).

#include "platform/net/HttpClient.h"

namespace platform::net {

class CurlTransport : public HttpTransport {
public:
    CurlTransport();
    HttpResponse send(const HttpRequest& request) override;
    HttpResponse download(const HttpRequest& request, const std::string& filePath,
                          const DownloadProgress& progress) override;
};

}  // namespace platform::net
