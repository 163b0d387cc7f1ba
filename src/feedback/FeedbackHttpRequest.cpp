/*
 * Builds the form body for one feedback message and turns the server's JSON reply into an alert.
 * The base class does the sending and calls back here: data is gathered in reply_, and the end of
 * the transfer parses it. A build without a server address is stopped in request(), before the
 * base class runs.
 */
#include "feedback/FeedbackHttpRequest.h"

#include "core/base/ZQDigest.h"
#include "core/settings/LanguageHandler.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/Log.h"
#include "platform/net/Url.h"

using platform::Log;
using platform::Value;

std::shared_ptr<FeedbackHttpRequest> FeedbackHttpRequest::initWithName(const std::string& name,
                                                                       const std::string& email,
                                                                       const std::string& message) {
    const auto& device = platform::Device::current();
    // The version and device texts are escaped too: a desktop's may hold "+", spaces or "&".
    std::string body = "name=" + name + "&email=" + email + "&text=" + message +
                       "&app_version=" + escape(platform::Bundle::version()) +
                       "&udid=" + escape(ZQDigest::md5sum(device.uniqueIdentifier())) +
                       "&device=" + escape(device.machineModel()) + "&os_version=" + escape(device.systemVersion());
    Log::debugf("feedback body: %zu bytes", body.size());
    return std::make_shared<FeedbackHttpRequest>(Key{}, std::move(body));
}

// No session identifier, so no session header; the body makes it a POST.
FeedbackHttpRequest::FeedbackHttpRequest(Key, std::string body)
    : HttpRequest(feedbackAddress(), std::nullopt, std::move(body)) {}

// The base must be tested before joining: the path alone would look like an address to request().
// The base should not end in a slash, since the path begins with one.
std::string FeedbackHttpRequest::feedbackAddress() {
    const std::string base = platform::BuildSettings::get("FeedbackURL");
    return base.empty() ? "" : base + kFeedbackPath;
}

void FeedbackHttpRequest::request() {
    if (urlString().empty()) {
        alertErrorWithText(LanguageHandler::manager().stringForKey("FEEDBACK_NOT_SET_UP"));
        return;
    }
    HttpRequest::request();
}

std::string FeedbackHttpRequest::escape(const std::string& text) { return platform::net::Url::percentEscaped(text); }

// Not called for an empty reply, so reply_ then stays empty.
void FeedbackHttpRequest::connectionDidReceiveData(const std::string& bytes) { reply_ += bytes; }

void FeedbackHttpRequest::connectionDidFinishLoading() {
    std::string error;
    auto reply = platform::Json::parse(reply_, &error);
    // A reply that parses but is no object has no parser error, so one is made up for the log.
    // Neither case shows an alert.
    if (reply && !reply->isDictionary()) error = std::string("the reply is ") + reply->typeName() + ", not an object";
    if (!reply || !reply->isDictionary()) {
        Log::line("exeption yajl " + error);
        return;
    }
    // "Integer value" as the phone reads it: a number, or the leading digits of a text.
    const Value& ok = (*reply)["ok"];
    const Value& failure = (*reply)["error"];
    // The type test keeps a missing or null "ok" from being read as a number. {"ok": 1} and {"ok":
    // "1"} both report success; {"error": {"code": 4}} reports the address as invalid; {"ok": 0}
    // alone shows nothing.
    if ((ok.isNumber() || ok.isBool() || ok.isString()) && ok.intValue() == 1) {
        Log::line("Feedback was send");
        alertErrorWithText(LanguageHandler::manager().stringForKey("FEEDBACK_WAS_SEND"));
    } else if (failure.isDictionary() && failure["code"].intValue() == 4) {
        alertErrorWithText(LanguageHandler::manager().stringForKey("INVALID_EMAIL"));
    }
}

// The base class has already logged the cause, so the user gets just a general text.
void FeedbackHttpRequest::connectionDidFailWithError(const platform::net::HttpResponse&) {
    alertErrorWithText(platform::LocalizedStrings::get("SOME_ERROR"));
}
