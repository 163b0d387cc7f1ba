/*
 * Turns each analytics call into a debug line and a JSON line appended to a pending file. The
 * public calls only shape their fields and log text; record() adds the kind and time and does the
 * writing. upload() moves the pending file aside, and the next record creates a new one. Both hold
 * the same mutex, so within one instance a rename cannot fall between opening the file and writing
 * to it.
 */
#include "platform/services/LocalAnalytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/foundation/Clock.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

namespace platform::services {

LocalAnalytics::LocalAnalytics(std::string name) : name_(std::move(name)) {}

std::string LocalAnalytics::pendingFilePath() const {
    return FileUtil::join(FileUtil::join(Paths::caches(), "Analytics"), name_ + ".jsonl");
}

std::string LocalAnalytics::uploadedFilePath() const {
    return FileUtil::join(FileUtil::join(Paths::caches(), "Analytics"), name_ + ".uploaded.jsonl");
}

void LocalAnalytics::record(const std::string& kind, Dictionary fields, const std::string& logText) {
    // Set after the caller's fields, so a field named "kind" or "time" would be overwritten here.
    fields["kind"] = kind;
    fields["time"] = Clock::wallTime();
    std::string line = Json::write(Value(std::move(fields))) + "\n";
    // The text goes in as an argument, not as the format, so a percent sign in an event name is
    // harmless.
    Log::debugf("%s: %s", name_.c_str(), logText.c_str());

    std::lock_guard<std::mutex> lock(mutex_);
    std::string path = pendingFilePath();
    FileUtil::createDirectories(FileUtil::join(Paths::caches(), "Analytics"));
    // One write of a whole line per record: lines of concurrent writers never mix.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    // The record is then missing from the file, though its debug line is already out.
    if (fd < 0) return;
    ssize_t written = ::write(fd, line.data(), line.size());
    (void)written;  // analytics is best effort
    ::close(fd);
}

void LocalAnalytics::startSession(const std::string& appKey) {
    // Only whether a key was given is recorded, not the key itself.
    record("session-start", {{"hasKey", !appKey.empty()}}, "session started");
}

void LocalAnalytics::setAppVersion(const std::string& version) {
    record("version", {{"version", version}}, "version " + version);
}

void LocalAnalytics::setUserId(const std::string& userId) { record("user", {{"user", userId}}, "user " + userId); }

void LocalAnalytics::logEvent(const std::string& name, const Dictionary& parameters) {
    // The parameters sit under a key of their own, so a parameter called "name" cannot replace the
    // event's name.
    record("event", {{"name", name}, {"parameters", Value(parameters)}},
           "event " + name + (parameters.empty() ? "" : " " + Value(parameters).describe()));
}

void LocalAnalytics::logError(const std::string& name, const std::string& message, const std::string& detail) {
    record("error", {{"name", name}, {"message", message}, {"detail", detail}},
           "error " + name + ": " + message + (detail.empty() ? "" : " (" + detail + ")"));
}

void LocalAnalytics::closeSession() { record("session-close", {}, "session closed"); }

void LocalAnalytics::resumeSession() { record("session-resume", {}, "session resumed"); }

void LocalAnalytics::upload() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string path = pendingFilePath();
    auto text = FileUtil::readFile(path);
    size_t lines = 0;
    if (text)
        for (char c : *text) lines += c == '\n';
    Log::debugf("%s: upload of %zu records kept on this machine", name_.c_str(), lines);
    // Each record ends in one newline, so three records count as 3. With a missing or empty file
    // the count is 0 and the last uploaded batch stays in place.
    if (lines > 0) std::rename(path.c_str(), uploadedFilePath().c_str());
}

}  // namespace platform::services
