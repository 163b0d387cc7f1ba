#pragma once
// Usage analytics. The application talks to two services through this one interface: the first
// takes an application version, a user identifier, events with parameters and errors; the second
// takes events with attributes and has a session that closes, resumes and uploads.
// The local stand-in (LocalAnalytics) writes everything to the debug log and to a file in Caches and
// sends nothing.

#include <memory>
#include <string>

#include "platform/foundation/Value.h"

namespace platform::services {

class Analytics {
public:
    virtual ~Analytics() = default;

    // The application key is a build setting: implementations never log or store it.
    virtual void startSession(const std::string& appKey) = 0;
    virtual void setAppVersion(const std::string& version) = 0;
    virtual void setUserId(const std::string& userId) = 0;
    virtual void logEvent(const std::string& name, const Dictionary& parameters = {}) = 0;
    virtual void logError(const std::string& name, const std::string& message, const std::string& detail) = 0;
    virtual void closeSession() = 0;
    virtual void resumeSession() = 0;
    virtual void upload() = 0;

    static std::shared_ptr<Analytics> first();
    static std::shared_ptr<Analytics> second();
    // Tests; nullptr restores the local stand-in. Answers the previous instance.
    static std::shared_ptr<Analytics> setFirstForTesting(std::shared_ptr<Analytics> service);
    static std::shared_ptr<Analytics> setSecondForTesting(std::shared_ptr<Analytics> service);
};

}  // namespace platform::services
