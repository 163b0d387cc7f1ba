#pragma once
// The local crash reporter: handlers for the fatal signals write a text report (signal, fault
// address, time, the application and system, a backtrace) to Caches/CrashReports/pending.crash,
// which the next start finds pending. A newer crash replaces an older report not yet purged.

#include <string>

#include "platform/services/CrashReporter.h"

namespace platform::services {

class LocalCrashReporter : public CrashReporter {
public:
    bool enableCrashReporter(std::string* error = nullptr) override;
    bool hasPendingCrashReport() const override;
    std::string crashReportPath() const override;
    bool purgePendingCrashReport() override;

    static std::string reportFolder();
    static std::string pendingReportFile();
};

}  // namespace platform::services
