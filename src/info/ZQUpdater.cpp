/*
 * Refreshes one stored page from a web server. A detached thread unpacks the path and the address
 * and runs the update: check the connection, build a conditional request, and on a 200 answer with
 * a body replace the file, date it and announce it. The date put on the file is what the next
 * request's condition is computed from, so httpDate and parseHttpDate must stay each other's
 * inverse.
 */
#include "info/ZQUpdater.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <thread>

#include "platform/foundation/Clock.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"

using platform::FileUtil;
using platform::Log;

namespace {

// Indexed by tm_wday (0 is Sunday) and tm_mon (0 is January); fixed here because strftime would
// follow the process locale.
const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Its address alone serves as the sender's identity; the value is not read.
const char kSender = 0;

}  // namespace

const void* ZQUpdater::notificationObject() { return &kSender; }

std::string ZQUpdater::httpDate(double seconds) {
    // Rounds down also before 1970: -0.5 becomes -1, which prints as "Wed, 31 Dec 1969 23:59:59
    // GMT"; a plain cast would give 0.
    time_t t = time_t(std::floor(seconds));
    struct tm parts {};
    gmtime_r(&t, &parts);
    char text[40];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[parts.tm_wday], parts.tm_mday,
                  kMonths[parts.tm_mon], parts.tm_year + 1900, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

std::optional<double> ZQUpdater::parseHttpDate(const std::string& text) {
    char day[4] = {}, month[4] = {}, zone[4] = {};
    int mday = 0, year = 0, hour = 0, minute = 0, second = 0, used = 0;
    // Eight fields must convert, and %n must equal the whole length, so trailing text after the
    // zone is refused.
    if (std::sscanf(text.c_str(), "%3[A-Za-z], %2d %3[A-Za-z] %4d %2d:%2d:%2d %3[A-Z]%n", day, &mday, month, &year,
                    &hour, &minute, &second, zone, &used) != 8 ||
        size_t(used) != text.size() || std::string(zone) != "GMT")
        return std::nullopt;
    int mon = -1;
    for (int i = 0; i < 12; ++i)
        if (std::string(month) == kMonths[i]) mon = i;
    // Second 60 is a leap second; timegm carries it into the next minute.
    if (mon < 0 || mday < 1 || mday > 31 || hour > 23 || minute > 59 || second > 60) return std::nullopt;
    struct tm parts {};
    parts.tm_year = year - 1900;
    parts.tm_mon = mon;
    parts.tm_mday = mday;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    return double(timegm(&parts));
}

void ZQUpdater::downloadInBackgroundFileIfUpdated(const std::string& localPath, const std::string& remoteURL) {
    // Copies both strings, because the thread may outlive the caller's.
    platform::Value parameters = platform::Value::dictionary({{"local", localPath}, {"remote", remoteURL}});
    std::thread([parameters] { downloadWrapper(parameters); }).detach();
}

void ZQUpdater::downloadWrapper(const platform::Value& parameters) {
    if (!parameters["local"].isString() || !parameters["remote"].isString()) return;
    downloadFileIfUpdated(parameters["local"].asString(), parameters["remote"].asString());
}

void ZQUpdater::downloadFileIfUpdated(const std::string& localPath, const std::string& remoteURL) {
    if (platform::net::Reachability::reachabilityForInternetConnection()->currentReachabilityStatus() == 0) return;
    auto& defaults = platform::UserDefaults::standard();
    // Recorded before sending, so an attempt that fails later still counts.
    defaults.setObject(kLastUpdateKey, platform::Value(platform::Date{platform::Clock::wallTime()}));

    // A POST with no body: the maker's server answers the page to it.
    platform::net::HttpRequest request(remoteURL, "POST");
    request.maxBodyBytes = kMaxFileBytes;

    std::optional<double> condition;
    if (FileUtil::exists(localPath)) {
        std::string error;
        // A file dated 12:00 GMT asks for anything newer than 09:00.
        if (auto modified = FileUtil::modificationTime(localPath, &error)) condition = *modified + kConditionOffset;
        else Log::line("about page update: error reading file attributes for: " + localPath + " - " + error);
    }
    // The address's last two characters are taken as its language: with "en" stored and an address
    // ending in "ru", the condition becomes 1 January 1970.
    const platform::Value& lang = defaults.objectForKey(kLastLangKey);
    if (lang.isString() && lang.asString() != remoteURL.substr(remoteURL.size() < 2 ? 0 : remoteURL.size() - 2))
        condition = 0;  // another language: any copy on the server is newer
    if (condition) request.setHeader("If-Modified-Since", httpDate(*condition));

    auto reply = platform::net::HttpClient::send(request);
    if (reply.failed()) {
        Log::line(std::string("about page update: error sending request: ") + platform::net::describe(reply.error));
        return;
    }
    for (const auto& [name, value] : request.headers) Log::debug("about page update: " + name + " - " + value);
    Log::debug("about page update: response code - " + std::to_string(reply.status));
    // 304, the answer when nothing is newer, ends here with the old file and date untouched.
    if (reply.status != 200) return;
    const std::string lastModified = reply.header("Last-Modified");
    Log::debug("about page update: Last-Modified - " + lastModified);
    for (const auto& [name, value] : reply.headers) Log::debug("about page update: " + name + " - " + value);
    // An empty answer must not wipe the stored page.
    if (reply.body.empty()) return;

    std::string error;
    if (!FileUtil::writeFileAtomically(localPath, reply.body, &error)) {
        // The old page keeps its date, so the next attempt asks for the new one again.
        Log::line("about page update: the page could not be saved: " + error);
        return;
    }
    Log::debug("about page update: downloaded file saved to: " + localPath);
    // A missing or unreadable date falls back to the current time.
    double stamp = parseHttpDate(lastModified).value_or(platform::Clock::wallTime());
    if (FileUtil::setModificationTime(localPath, stamp, &error)) Log::debug("about page update: file modification date updated");
    else Log::line("about page update: error setting file attributes for: " + localPath + " - " + error);
    // Sent even when dating failed: the new content is already in place.
    platform::NotificationCenter::defaultCenter().post(
        kZQUpdaterSucceed, notificationObject(), platform::Value::dictionary({{"Remote", remoteURL}, {"Local", localPath}}));
}
