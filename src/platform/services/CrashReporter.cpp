/*
 * Holds the process's one crash reporter in a slot that is created on first use and not deleted,
 * so it stays reachable during static destruction; LocalCrashReporter is the default.
 */
#include "platform/services/CrashReporter.h"

#include "platform/services/LocalCrashReporter.h"
#include "platform/services/ServiceSlot.h"

namespace platform::services {

namespace {
ServiceSlot<CrashReporter>& slot() {
    static auto* s = new ServiceSlot<CrashReporter>([] { return std::make_shared<LocalCrashReporter>(); });
    return *s;
}
}  // namespace

std::shared_ptr<CrashReporter> CrashReporter::sharedReporter() { return slot().get(); }

std::shared_ptr<CrashReporter> CrashReporter::setSharedForTesting(std::shared_ptr<CrashReporter> reporter) {
    return slot().replace(std::move(reporter));
}

}  // namespace platform::services
