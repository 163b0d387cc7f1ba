/*
 * Keeps two independent analytics services behind one interface, each in a slot of its own; the
 * public functions pick a slot and read or replace what it holds.
 */
#include "platform/services/Analytics.h"

#include "platform/services/LocalAnalytics.h"
#include "platform/services/ServiceSlot.h"

namespace platform::services {

namespace {
// The slots are not deleted, so code running during static destruction can still reach them. The
// names become file names in LocalAnalytics and must differ to keep the records apart.
ServiceSlot<Analytics>& slot(int which) {
    static auto* first = new ServiceSlot<Analytics>([] { return std::make_shared<LocalAnalytics>("analytics1"); });
    static auto* second = new ServiceSlot<Analytics>([] { return std::make_shared<LocalAnalytics>("analytics2"); });
    return which == 1 ? *first : *second;
}
}  // namespace

std::shared_ptr<Analytics> Analytics::first() { return slot(1).get(); }
std::shared_ptr<Analytics> Analytics::second() { return slot(2).get(); }
std::shared_ptr<Analytics> Analytics::setFirstForTesting(std::shared_ptr<Analytics> s) { return slot(1).replace(std::move(s)); }
std::shared_ptr<Analytics> Analytics::setSecondForTesting(std::shared_ptr<Analytics> s) { return slot(2).replace(std::move(s)); }

}  // namespace platform::services
