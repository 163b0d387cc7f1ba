/*
 * Keeps the one shared prompt in a slot that makes a LocalRatePrompt on first use and lets tests
 * put in another.
 */
#include "platform/services/RatePrompt.h"

#include "platform/services/LocalRatePrompt.h"
#include "platform/services/ServiceSlot.h"

namespace platform::services {

namespace {
ServiceSlot<RatePrompt>& slot() {
    // Never freed, so it outlasts static destruction.
    static auto* s = new ServiceSlot<RatePrompt>([] { return std::make_shared<LocalRatePrompt>(); });
    return *s;
}
}  // namespace

std::shared_ptr<RatePrompt> RatePrompt::sharedPrompt() { return slot().get(); }

std::shared_ptr<RatePrompt> RatePrompt::setSharedForTesting(std::shared_ptr<RatePrompt> prompt) {
    return slot().replace(std::move(prompt));
}

}  // namespace platform::services
