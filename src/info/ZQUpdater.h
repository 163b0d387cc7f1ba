#pragma once
// Keeps a local file in step with a file on a web server: asks for it only when the server's copy is
// newer than the local one, writes the new copy over the local file atomically, stamps the file with
// the server's "Last-Modified" time, and posts kZQUpdaterSucceed. The next request's
// "If-Modified-Since" is the file's date moved three hours back. Everything here is work the user
// did not ask for: failures go to the log, nothing is shown. The log names no address.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

// Posted on the updater's thread, object ZQUpdater::notificationObject(), user info {"Remote": the
// address, "Local": the path}.
inline constexpr const char* kZQUpdaterSucceed = "ZQUpdaterSucceed";

class ZQUpdater {
public:
    // User defaults: the time of the last attempt that found a connection (written) and the language
    // of the page stored (read; a different language makes any server copy count as newer).
    static constexpr const char* kLastUpdateKey = "LastAboutUpdate";
    static constexpr const char* kLastLangKey = "LastAboutLang";
    // The longest page kept; a longer answer changes nothing.
    static constexpr int64_t kMaxFileBytes = 2 << 20;
    static constexpr double kConditionOffset = -10800;

    // The sender of kZQUpdaterSucceed: the class itself.
    static const void* notificationObject();

    // Starts the update on a thread of its own and returns at once.
    static void downloadInBackgroundFileIfUpdated(const std::string& localPath, const std::string& remoteURL);
    // The thread's body: {"local": path, "remote": address}; anything else does nothing.
    static void downloadWrapper(const platform::Value& parameters);
    // The whole update, synchronous on the calling thread (which must not be the main thread).
    static void downloadFileIfUpdated(const std::string& localPath, const std::string& remoteURL);

    // HTTP dates of RFC 1123 ("Sun, 06 Nov 1994 08:49:37 GMT"), in English and GMT whatever the
    // process locale and time zone.
    static std::string httpDate(double seconds);
    static std::optional<double> parseHttpDate(const std::string& text);
};
