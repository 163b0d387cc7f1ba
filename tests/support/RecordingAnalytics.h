#pragma once
// Analytics services that write down the events they are sent, in place of both services.

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/services/Analytics.h"

namespace testsupport {

// Writes down the events it is sent: "name {key=value, ...}".
class RecordingAnalytics : public platform::services::Analytics {
public:
    void startSession(const std::string&) override {}
    void setAppVersion(const std::string&) override {}
    void setUserId(const std::string&) override {}
    void logEvent(const std::string& name, const platform::Dictionary& parameters) override {
        std::string entry = name + " {";
        for (const auto& [key, value] : parameters) entry += (entry.back() == '{' ? "" : ", ") + key + "=" + value.asString();
        events.push_back(entry + "}");
    }
    void logError(const std::string&, const std::string&, const std::string&) override {}
    void closeSession() override {}
    void resumeSession() override {}
    void upload() override {}
    std::vector<std::string> events;
};

// Both analytics services replaced by recorders for the lifetime of the object.
struct AnalyticsScope {
    AnalyticsScope() {
        previousFirst = platform::services::Analytics::setFirstForTesting(first);
        previousSecond = platform::services::Analytics::setSecondForTesting(second);
    }
    ~AnalyticsScope() {
        platform::services::Analytics::setFirstForTesting(previousFirst);
        platform::services::Analytics::setSecondForTesting(previousSecond);
    }
    std::shared_ptr<RecordingAnalytics> first = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<RecordingAnalytics> second = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<platform::services::Analytics> previousFirst, previousSecond;
};

}  // namespace testsupport
