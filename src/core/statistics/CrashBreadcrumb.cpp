/*
 * Writes the latest step to the user defaults, where it outlives the process, and joins the stored
 * parts into one text for the report.
 */
#include "core/statistics/CrashBreadcrumb.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"

using platform::UserDefaults;

void CrashBreadcrumb::enter(const std::string& lastRanBlock, bool keepDetail) {
    auto& defaults = UserDefaults::standard();
    defaults.setString(kLastRanBlockKey, lastRanBlock);
    defaults.setObject(kCrashDateKey, platform::Value(platform::Date{platform::Clock::wallTime()}));
    // A detail left from the previous step would otherwise be reported with the new one.
    if (!keepDetail) defaults.removeObjectForKey(kCrashAddInfoKey);
    defaults.synchronize();
}

void CrashBreadcrumb::setDetail(const std::string& crashAddInfo) {
    auto& defaults = UserDefaults::standard();
    defaults.setString(kCrashAddInfoKey, crashAddInfo);
    defaults.synchronize();
}

std::string CrashBreadcrumb::errorText() {
    auto& defaults = UserDefaults::standard();
    // Every form field needs a value, also before any screen wrote one.
    std::string error = defaults.hasKey(kLastRanBlockKey) ? defaults.stringForKey(kLastRanBlockKey) : "no breadcrumb";
    // "menu" with the detail "page 3" gives "menu [[page 3]]"; a detail without a step follows "no
    // breadcrumb".
    if (defaults.hasKey(kCrashAddInfoKey)) error += " [[" + defaults.stringForKey(kCrashAddInfoKey) + "]]";
    return error;
}
