/*
 * Sends one request and passes its end to the delegate, which runs the caller's operations. The
 * connection does not keep itself alive while waiting; its owner has to hold it until the delegate
 * is called.
 */
#include "vkontakte/VKConnection.h"

#include <cstdio>
#include <random>

std::shared_ptr<VKConnection> VKConnection::initWithRequest(platform::net::HttpRequest request, Success success,
                                                            Failure fail,
                                                            std::weak_ptr<VKConnectionDelegate> delegate) {
    auto connection = std::make_shared<VKConnection>(Key{}, std::move(request), std::move(success), std::move(fail),
                                                     std::move(delegate));
    // Starting is left until the object is owned by a shared pointer, because weak_from_this() in
    // start() would still be empty inside the constructor.
    connection->start();
    return connection;
}

VKConnection::VKConnection(Key, platform::net::HttpRequest request, Success success, Failure fail,
                           std::weak_ptr<VKConnectionDelegate> delegate)
    : request_(std::move(request)),
      identifier_(stringWithNewUUID()),
      success_(std::move(success)),
      fail_(std::move(fail)),
      delegate_(std::move(delegate)) {}

std::string VKConnection::stringWithNewUUID() {
    std::random_device random;
    unsigned char bytes[16];
    for (auto& byte : bytes) byte = static_cast<unsigned char>(random());
    // The masks keep the random low bits and fix the high ones: 0xAB becomes 0x4B here, and 0xFF
    // becomes 0xBF in byte 8.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    // 32 hex digits, 4 dashes and the closing zero.
    char text[37];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

void VKConnection::start() {
    if (started_) return;
    // Never cleared, so a connection sends its request at most once.
    started_ = true;
    std::weak_ptr<VKConnection> weak = weak_from_this();
    platform::net::HttpClient::sendAsync(request_, [weak](const platform::net::HttpResponse& response) {
        if (auto self = weak.lock()) self->finished(response);
    });
}

void VKConnection::finished(const platform::net::HttpResponse& response) {
    auto delegate = delegate_.lock();
    // With the client gone the reply is dropped and neither operation runs.
    if (!delegate) return;
    if (response.failed()) {
        delegate->connectionDidFailWithError(*this, response);
        return;
    }
    resetDataLength();
    appendData(response.body);
    delegate->connectionDidFinishLoading(*this);
}
