#pragma once
// The feedback upload: the form's name, reply address and message with the application's version
// and the device's identity, posted as a form to the feedback server, the build setting
// "FeedbackURL" followed by "/app/pelkora/feedback". The outcome is told in an alert: not set up,
// offline, failed, sent, or an address the server refused; any other reply shows nothing.
// Main thread only.

#include <memory>
#include <string>

#include "feedback/HttpRequest.h"

class FeedbackHttpRequest : public HttpRequest {
    struct Key {};

public:
    static constexpr const char* kFeedbackPath = "/app/pelkora/feedback";

    // The three texts come escaped (escape()); an empty one is sent as an empty field.
    static std::shared_ptr<FeedbackHttpRequest> initWithName(const std::string& name, const std::string& email,
                                                             const std::string& message);
    FeedbackHttpRequest(Key, std::string body);

    // Without a feedback server: the not-set-up alert, and nothing is sent.
    void request() override;

    // The feedback address; empty when the build has no feedback server.
    static std::string feedbackAddress();
    // Percent-encoding of the UTF-8 bytes with upper-case digits; only ASCII letters, digits and
    // "-._~" stay as they are (platform::net::Url::percentEscaped).
    static std::string escape(const std::string& text);

protected:
    void connectionDidReceiveData(const std::string& bytes) override;
    void connectionDidFinishLoading() override;
    void connectionDidFailWithError(const platform::net::HttpResponse& response) override;

private:
    std::string reply_;
};
