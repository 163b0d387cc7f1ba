#pragma once
// The crash reporter: once enabled, a fatal signal leaves a report file; the next start finds it
// pending, may send it, and purges it. The local stand-in is LocalCrashReporter.

#include <memory>
#include <string>

namespace platform::services {

class CrashReporter {
public:
    virtual ~CrashReporter() = default;

    // Installs the handlers; calling it again is harmless. false (and why) when it could not.
    virtual bool enableCrashReporter(std::string* error = nullptr) = 0;
    virtual bool hasPendingCrashReport() const = 0;
    // The pending report's file; "" when there is none.
    virtual std::string crashReportPath() const = 0;
    // Deletes the pending report; false when there was none.
    virtual bool purgePendingCrashReport() = 0;

    static std::shared_ptr<CrashReporter> sharedReporter();
    // Tests; nullptr restores the local stand-in. Answers the previous instance.
    static std::shared_ptr<CrashReporter> setSharedForTesting(std::shared_ptr<CrashReporter> reporter);
};

}  // namespace platform::services
