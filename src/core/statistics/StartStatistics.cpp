/*
 * Records program starts as a JSON array in the user defaults and posts them, and uploads a
 * pending crash report by a separate path. A start is appended and saved first, then the saved
 * text goes to the sending step, which parses it, wraps it in app and device details and waits for
 * the reply. An accepted reply lets the sent records be cut from the front of the stored array;
 * otherwise they stay for a later start. Append, send and removal run under one recursive mutex.
 * The crash upload does not take that mutex and finishes in a callback.
 */
#include "core/statistics/StartStatistics.h"

#include <time.h>

#include <mutex>
#include <optional>
#include <thread>

#include "core/statistics/CrashBreadcrumb.h"
#include "core/statistics/MultipartForm.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HttpClient.h"
#include "platform/services/CrashReporter.h"

using platform::Log;
using platform::UserDefaults;
using platform::Value;

namespace {

// One start's record-and-send at a time, so that a clear never drops a record it did not send.
std::recursive_mutex& recordsMutex() {
    // The mutex is created on first use and not deleted, so a detached thread still running while
    // the process exits does not lock a destroyed object.
    static auto* m = new std::recursive_mutex;
    return *m;
}

// Any status other than 1 or 2 counts as "offline".
const char* typeFor(int status) {
    if (status == 2) return "mobile";
    if (status == 1) return "wifi";
    return "offline";
}

// Drops the fraction of the second, then formats in UTC or local time. In UTC, 86400.7 becomes
// 86400, which the crash pattern writes as "1970-01-02 00:00:00 +0000". A text that did not fit
// the 64 bytes would come back empty, because strftime then returns 0.
std::string format(double seconds, const char* pattern, bool utc) {
    time_t t = time_t(seconds);
    struct tm parts {};
    if (utc) gmtime_r(&t, &parts);
    else localtime_r(&t, &parts);
    char text[64];
    size_t n = strftime(text, sizeof text, pattern, &parts);
    return std::string(text, n);
}

// Gives nullopt both for text that does not parse and for JSON that is not an array, so callers
// can tell these from a valid empty array.
std::optional<platform::Array> parseRecords(const std::string& text) {
    auto parsed = platform::Json::parse(text);
    if (!parsed || !parsed->isArray()) return std::nullopt;
    return parsed->asArray();
}

// Drops the records that were sent from the front of the stored ones; later ones stay.
void removeSent(const platform::Array& sent) {
    auto& defaults = UserDefaults::standard();
    auto stored = parseRecords(defaults.stringForKey(StartStatistics::kStatisticsKey)).value_or(platform::Array());
    // Counts the leading records that match what was sent. With A, B, C stored and A, B sent, n
    // becomes 2 and C stays; a mismatch at the first record removes nothing.
    size_t n = 0;
    while (n < sent.size() && n < stored.size() && stored[n] == sent[n]) ++n;
    stored.erase(stored.begin(), stored.begin() + long(n));
    if (stored.empty()) defaults.removeObjectForKey(StartStatistics::kStatisticsKey);
    else defaults.setString(StartStatistics::kStatisticsKey, platform::Json::write(Value(stored)));
    defaults.synchronize();
}

}  // namespace

std::string StartStatistics::getMachine() { return platform::Device::current().machineModel(); }

std::string StartStatistics::formatStartDate(double secondsSince1970) {
    return format(secondsSince1970, "%H:%M %d.%m.%Y", false);
}

std::string StartStatistics::formatCrashDate(double secondsSince1970) {
    return format(secondsSince1970, "%Y-%m-%d %H:%M:%S +0000", true);
}

void StartStatistics::addStatistics(int reachabilityStatus) {
    std::lock_guard<std::recursive_mutex> lock(recordsMutex());
    auto& defaults = UserDefaults::standard();
    platform::Array records;
    if (defaults.hasKey(kStatisticsKey)) {
        if (auto stored = parseRecords(defaults.stringForKey(kStatisticsKey))) records = std::move(*stored);
        else Log::line("start statistics: the stored records were unreadable and start again");
    }
    records.push_back(Value::dictionary({{"type", typeFor(reachabilityStatus)},
                                         {"date", formatStartDate(platform::Clock::wallTime())}}));
    // Written by the JSON generator: a quote or a backslash in a value cannot break the text.
    std::string text = platform::Json::write(Value(records));
    // Saved before any request, so a failed send or an early exit still leaves this start on
    // record.
    defaults.setString(kStatisticsKey, text);
    defaults.synchronize();
    // The lock is still held here, so the stored array is the one being sent when the reply
    // arrives, and the sent records match its front.
    if (reachabilityStatus != 0) sendStatistics(text);
}

void StartStatistics::startAddStatistics(int reachabilityStatus) {
    // The status is captured by value because this call returns at once, while the detached thread
    // goes on by itself.
    std::thread([reachabilityStatus] { addStatistics(reachabilityStatus); }).detach();
}

bool StartStatistics::sendStatistics(const std::string& records) {
    // Locks a second time on the same thread when called from addStatistics(), which is why the
    // mutex must be recursive.
    std::lock_guard<std::recursive_mutex> lock(recordsMutex());
    const std::string url = platform::BuildSettings::get("StatisticsURL");
    if (url.empty()) return false;  // nothing leaves the machine; the records wait
    // Parsed again so that the records go into the body as a nested array, not as a quoted string,
    // and so that removeSent() can compare them one by one.
    auto data = parseRecords(records);
    if (!data) {
        Log::line("start statistics: the records are not a JSON array and were not sent");
        return false;
    }
    const auto& device = platform::Device::current();
    Value body = Value::dictionary({{"udid", device.uniqueIdentifier()},
                                    {"appName", platform::Bundle::infoValue("CFBundleDisplayName").asString()},
                                    {"appVersion", platform::Bundle::version()},
                                    {"device", getMachine()},
                                    {"os", device.systemVersion()},
                                    {"data", Value(*data)}});
    std::string text = platform::Json::write(body);
    Log::debug(text);

    platform::net::HttpRequest request(url, "POST");
    request.timeout = 10;
    request.maxBodyBytes = kMaxReplyBytes;
    request.setHeader("Content-Type", "application/json");
    request.body = text;
    // Any other outcome leaves the stored records untouched for another try.
    if (!platform::net::HttpClient::send(request).accepted()) return false;
    removeSent(*data);
    return true;
}

void StartStatistics::handleCrashReport() {
    auto reporter = platform::services::CrashReporter::sharedReporter();
    const std::string report = reporter->crashReportPath();
    // An empty path means that no report is pending.
    if (report.empty()) return;
    const std::string url = platform::BuildSettings::get("CrashReportURL");
    if (url.empty()) return;  // the report stays pending; nothing leaves the machine

    auto& defaults = UserDefaults::standard();
    Value crashDate = defaults.objectForKey(CrashBreadcrumb::kCrashDateKey);
    const auto& device = platform::Device::current();
    MultipartForm form(url);
    form.addFormField("udid", device.uniqueIdentifier());
    form.addFormField("app", platform::Bundle::infoValue("CFBundleIdentifier").asString());
    form.addFormField("version", platform::Bundle::version());
    // The stored value may be absent or of another type, and asDate() is used only after the
    // check.
    form.addFormField("time", crashDate.isDate() ? formatCrashDate(crashDate.asDate().seconds) : "unknown");
    form.addFormField("device", getMachine());
    form.addFormField("os_version", device.systemVersion());
    form.addFormField("error", CrashBreadcrumb::errorText());
    form.addFile(report, "attach");

    auto request = form.mpfRequest();
    request.maxBodyBytes = kMaxReplyBytes;
    // Purging waits for an accepted reply, so leaving the program during the upload keeps the
    // report.
    platform::net::HttpClient::sendAsync(std::move(request), [reporter](const platform::net::HttpResponse& response) {
        if (response.accepted()) {
            reporter->purgePendingCrashReport();
        } else if (response.failed()) {
            Log::printf("crash report upload failed (%s); the report stays for the next start",
                        response.errorText.c_str());
        } else {
            Log::printf("crash report upload refused with status %ld; the report stays for the next start",
                        response.status);
        }
    });
}
