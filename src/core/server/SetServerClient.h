#pragma once
// The exchanges with the set server: signed JSON requests posted to one endpoint, synchronously with a
// 10 s time-out (background threads only). The endpoint and the signature salt are build settings
// ("SetServerURL", "SetServerSalt"); neither is ever logged. Without an endpoint nothing is sent.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/foundation/Value.h"

// Members of the requests and answers.
inline constexpr const char* keyUDID = "udid";
inline constexpr const char* keyDevice = "device";
inline constexpr const char* keyAppVersion = "app_version";
inline constexpr const char* keyAppName = "app_name";
inline constexpr const char* keyDisplayScale = "display_scale";
inline constexpr const char* keySetId = "set_id";
inline constexpr const char* keyCardID = "card_id";
inline constexpr const char* keySignature = "sign";
inline constexpr const char* keySetList = "list";
inline constexpr const char* keyZipUrl = "set_url";

class SetServerClient {
public:
    // A failed exchange or an answer that cannot be used: a name and a reason, as the logs show them.
    class Error : public std::runtime_error {
    public:
        Error(std::string name, std::string reason, const std::string& detail = "");
        const std::string& name() const { return name_; }
        const std::string& reason() const { return reason_; }

    private:
        std::string name_, reason_;
    };

    static constexpr double kTimeout = 10;
    // The longest answer kept; a longer one is no answer. Far above the largest set list.
    static constexpr int64_t kMaxReplyBytes = 8 << 20;

    // From the build settings.
    SetServerClient();
    SetServerClient(std::string endpoint, std::string salt);

    bool isConfigured() const { return !endpoint_.empty(); }

    // The members every request carries: device, stored set-list version, application, display scale.
    platform::Value defaultRequest() const;
    // MD5 of the values in the order of their keys (compared without case), then the salt. Texts as they
    // are, numbers in decimal, null as "<null>"; anything else is a programming error and throws.
    std::string getSignature(const platform::Value& request) const;
    // The request with its "sign" member.
    platform::Value signedRequest(platform::Value request) const;

    platform::Value setListRequest() const;
    platform::Value setRequest(const std::string& setId) const;
    platform::Value cardRequest(const std::string& setId, const std::string& cardId) const;

    // Posts the request as compact JSON; the body of an answer with status 200 (or below), else nullopt.
    // Every exchange is logged with the answer's text, at the debug level.
    std::optional<std::string> sendPostWithRequest(const platform::Value& request) const;
    // Posts and reads the answer: null when there is none; an answer that is no JSON object throws.
    platform::Value post(const platform::Value& request) const;
    static platform::Value parseAnswer(const std::optional<std::string>& body);

private:
    std::string endpoint_;
    std::string salt_;
};
