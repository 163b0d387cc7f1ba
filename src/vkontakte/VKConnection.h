#pragma once
// One VKontakte API call under way: its request, sent as soon as the connection is made, and the
// caller's operations for the reply text and for a transport failure. The client, its delegate,
// hears how it ended and passes that on. Main thread only.

#include <memory>
#include <string>

#include "core/base/TargetAction.h"
#include "platform/net/HttpClient.h"

class VKConnection;

class VKConnectionDelegate {
public:
    virtual ~VKConnectionDelegate() = default;
    // A whole reply arrived, whatever its status; the connection holds its body.
    virtual void connectionDidFinishLoading(VKConnection& connection) = 0;
    // The exchange failed on the way (the failure's error and text).
    virtual void connectionDidFailWithError(VKConnection& connection, const platform::net::HttpResponse& failure) = 0;
};

class VKConnection : public std::enable_shared_from_this<VKConnection> {
    struct Key {};

public:
    using Success = TargetAction<const std::string&>;
    using Failure = TargetAction<const platform::net::HttpResponse&>;

    // Made and started. Neither the delegate nor the operations' target is kept alive.
    static std::shared_ptr<VKConnection> initWithRequest(platform::net::HttpRequest request, Success success,
                                                         Failure fail, std::weak_ptr<VKConnectionDelegate> delegate);
    VKConnection(Key, platform::net::HttpRequest request, Success success, Failure fail,
                 std::weak_ptr<VKConnectionDelegate> delegate);

    // A new random UUID in its standard text form.
    static std::string stringWithNewUUID();

    // Sends the request; a connection that loads already, or has ended, stays as it is.
    void start();

    const std::string& identifier() const { return identifier_; }
    const std::string& URL() const { return request_.url; }
    const std::string& data() const { return data_; }
    void resetDataLength() { data_.clear(); }
    void appendData(const std::string& bytes) { data_ += bytes; }
    const Success& success() const { return success_; }
    const Failure& fail() const { return fail_; }

private:
    void finished(const platform::net::HttpResponse& response);

    platform::net::HttpRequest request_;
    std::string identifier_;
    std::string data_;
    Success success_;
    Failure fail_;
    std::weak_ptr<VKConnectionDelegate> delegate_;
    bool started_ = false;
};
