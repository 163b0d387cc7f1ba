#pragma once
// The local analytics stand-in: each call becomes a debug line in the log and a JSON line in
// Caches/Analytics/<name>.jsonl. upload() sends nothing: it moves the collected lines to
// <name>.uploaded.jsonl (replacing the last batch), so the file does not grow without end.

#include <mutex>
#include <string>

#include "platform/services/Analytics.h"

namespace platform::services {

class LocalAnalytics : public Analytics {
public:
    explicit LocalAnalytics(std::string name);

    void startSession(const std::string& appKey) override;
    void setAppVersion(const std::string& version) override;
    void setUserId(const std::string& userId) override;
    void logEvent(const std::string& name, const Dictionary& parameters = {}) override;
    void logError(const std::string& name, const std::string& message, const std::string& detail) override;
    void closeSession() override;
    void resumeSession() override;
    void upload() override;

    std::string pendingFilePath() const;
    std::string uploadedFilePath() const;

private:
    void record(const std::string& kind, Dictionary fields, const std::string& logText);

    std::string name_;
    std::mutex mutex_;
};

}  // namespace platform::services
