/*
 * Holds the process's one mail composer in a slot that is created on first use and not deleted;
 * XdgMailComposer is the default, and tests can put in another.
 */
#include "platform/services/MailComposer.h"

#include "platform/services/ServiceSlot.h"
#include "platform/services/XdgMailComposer.h"

namespace platform::services {

namespace {
ServiceSlot<MailComposer>& slot() {
    static auto* shared = new ServiceSlot<MailComposer>([] { return std::make_shared<XdgMailComposer>(); });
    return *shared;
}
}  // namespace

std::shared_ptr<MailComposer> MailComposer::shared() { return slot().get(); }
std::shared_ptr<MailComposer> MailComposer::setSharedForTesting(std::shared_ptr<MailComposer> composer) {
    return slot().replace(std::move(composer));
}

}  // namespace platform::services
