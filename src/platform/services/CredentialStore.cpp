/*
 * Gives the process one credential store through a slot that is created on first use and not
 * deleted.
 */
#include "platform/services/CredentialStore.h"

#include "platform/foundation/Bundle.h"
#include "platform/services/KeychainCredentialStore.h"
#include "platform/services/ServiceSlot.h"

namespace platform::services {

namespace {
ServiceSlot<CredentialStore>& slot() {
    // The bundle identifier becomes the keyring's service name; with another identifier, items
    // stored under the old one are no longer found.
    static auto* shared = new ServiceSlot<CredentialStore>(
        [] { return std::make_shared<KeychainCredentialStore>(Bundle::infoValue("CFBundleIdentifier").asString()); });
    return *shared;
}
}  // namespace

std::shared_ptr<CredentialStore> CredentialStore::shared() { return slot().get(); }
std::shared_ptr<CredentialStore> CredentialStore::setSharedForTesting(std::shared_ptr<CredentialStore> store) {
    return slot().replace(std::move(store));
}

}  // namespace platform::services
