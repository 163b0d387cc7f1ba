/*
 * Builds signed JSON requests, posts them to the configured endpoint and turns replies into
 * dictionaries. Each request starts from defaultRequest, gains its own members and is signed last,
 * because the signature covers only the members present at that moment. A failed exchange comes
 * back as null, while a reply that is no JSON object throws Error, so callers must be ready for
 * both.
 */
#include "core/server/SetServerClient.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <vector>

#include "core/catalogue/CardSetsManager.h"
#include "core/base/ZQDigest.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Unicode.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HttpClient.h"

using platform::Log;
using platform::Value;

namespace {

// An empty text travels as null, which getSignature writes as "<null>"; a plain empty string would
// add nothing to the signed text.
Value textOrNull(const std::string& text) { return text.empty() ? Value() : Value(text); }

}  // namespace

// The base class is initialised first, so the message is put together before name and reason are
// moved into the members.
SetServerClient::Error::Error(std::string name, std::string reason, const std::string& detail)
    : std::runtime_error(name + ": " + reason + (detail.empty() ? "" : " (" + detail + ")")),
      name_(std::move(name)),
      reason_(std::move(reason)) {}

SetServerClient::SetServerClient()
    : SetServerClient(platform::BuildSettings::get("SetServerURL"), platform::BuildSettings::get("SetServerSalt")) {}

SetServerClient::SetServerClient(std::string endpoint, std::string salt)
    : endpoint_(std::move(endpoint)), salt_(std::move(salt)) {}

Value SetServerClient::defaultRequest() const {
    const auto& device = platform::Device::current();
    Value stored = platform::UserDefaults::standard().objectForKey(keySetListId);
    // A stored number is turned into text, so the id has one type in the request however it was
    // saved; any other stored type is sent as null.
    Value listId = stored.isString() || stored.isNumber() ? Value(stored.stringValue()) : Value();
    char scale[16];
    // Tablets report 2.0 whatever their own scale is. One decimal is always written, so a scale of
    // 3 becomes "3.0".
    std::snprintf(scale, sizeof scale, "%2.1f", device.isTablet() ? 2.0 : device.scale());
    return Value::dictionary({{keyUDID, textOrNull(device.uniqueIdentifier())},
                              {keyDevice, textOrNull(device.machineModel())},
                              {keySetListId, listId},
                              {keyAppVersion, textOrNull(platform::Bundle::version())},
                              {keyAppName, textOrNull(platform::Bundle::infoValue("CFBundleIdentifier").asString())},
                              {keyDisplayScale, std::string(scale)}});
}

std::string SetServerClient::getSignature(const Value& request) const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : request.asDictionary()) keys.push_back(key);
    // The order of the keys shapes the digest, so it must not depend on letter case: "b", "A", "c"
    // become "A", "b", "c". The stable sort keeps keys that differ only in case in the
    // dictionary's own order.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const std::string& a, const std::string& b) { return platform::Unicode::toLower(a) < platform::Unicode::toLower(b); });
    std::string text;
    text.reserve(128);
    // Only the values enter the text, without separators; the keys just decide their order. The
    // values "7", null and "ab" give "7<null>ab", and the salt follows at the end.
    for (const auto& key : keys) {
        const Value& value = request[key];
        if (value.isString() || value.isNumber()) text += value.stringValue();
        else if (value.isNull()) text += "<null>";
        else throw Error("BAD REQUEST", "a request member is neither text, number nor null", key);
    }
    return ZQDigest::md5sum(text + salt_);
}

Value SetServerClient::signedRequest(Value request) const {
    // An earlier signature is removed first, so signing a request twice gives the same result
    // instead of digesting the old signature along with the rest.
    request.erase(keySignature);
    std::string signature = getSignature(request);
    request.set(keySignature, signature);
    return request;
}

Value SetServerClient::setListRequest() const { return signedRequest(defaultRequest()); }

Value SetServerClient::setRequest(const std::string& setId) const {
    Value request = defaultRequest();
    request.set(keySetId, setId);
    return signedRequest(std::move(request));
}

Value SetServerClient::cardRequest(const std::string& setId, const std::string& cardId) const {
    Value request = defaultRequest();
    request.set(keySetId, setId);
    request.set(keyCardID, cardId);
    return signedRequest(std::move(request));
}

std::optional<std::string> SetServerClient::sendPostWithRequest(const Value& request) const {
    if (!isConfigured()) {
        Log::line("no set server is configured; nothing was sent");
        return std::nullopt;
    }
    std::optional<std::string> result;
    // Covers preparing, writing and sending the request: an exception from any of these is logged
    // and ends as nullopt, just like a failed exchange.
    try {
        platform::net::HttpRequest post(endpoint_, "POST");
        post.timeout = kTimeout;
        post.connectTimeout = kTimeout;
        post.idleTimeout = kTimeout;
        post.maxBodyBytes = kMaxReplyBytes;
        post.setHeader("Content-Type", "application/json");
        post.body = platform::Json::write(request);
        auto response = platform::net::HttpClient::send(post);
        if (response.failed()) Log::printf("set server exchange failed: %s", response.errorText.c_str());
        else if (response.status > 200) Log::printf("set server answered with status %ld", response.status);
        else result = std::move(response.body);
    } catch (const std::exception& e) {
        Log::printf("FAILED TO SEND POST REQUEST TO SERVER! %s", e.what());
        result.reset();
    }
    Log::debug("SERVER RESPONSE: " + (result ? *result : std::string("(null)")));
    return result;
}

Value SetServerClient::parseAnswer(const std::optional<std::string>& body) {
    if (!body) return Value();
    std::string error;
    auto parsed = platform::Json::parse(*body, &error);
    if (!parsed) throw Error("!BADJSON", "Server replied with no JSON", error);
    // Valid JSON is not enough: a reply of [1] or a bare null throws here, so a caller that gets a
    // non-null answer can look up keys in it.
    if (!parsed->isDictionary()) throw Error("!BADJSON", "Server replied with no JSON object", parsed->typeName());
    return *parsed;
}

Value SetServerClient::post(const Value& request) const { return parseAnswer(sendPostWithRequest(request)); }
