#pragma once
// The credential store over the system keyring: QtKeychain and the Secret Service (gnome-keyring,
// KWallet's Secret Service, KeePassXC). Each item is the value's bytes under the attributes
// "server" = the service name and "user" = the key. QtKeychain's own plain-text fallback is off.
//
// The first call that the keyring fails or leaves unanswered for waitSeconds (no session bus, no
// keyring, a locked keyring whose prompt was refused) switches this store to memory for the rest of
// the run: one log line says so, the values live in memory and are written nowhere.

#include <map>
#include <mutex>
#include <string>

#include "platform/services/CredentialStore.h"

namespace platform::services {

class KeychainCredentialStore : public CredentialStore {
public:
    // Longer than D-Bus's own 25 s limit on a call, so a hung service normally reports an error first.
    static constexpr double kWaitSeconds = 30;

    explicit KeychainCredentialStore(std::string service, double waitSeconds = kWaitSeconds);

    void set(const std::string& key, const std::string& value) override;
    std::optional<std::string> value(const std::string& key) override;
    void remove(const std::string& key) override;

private:
    bool inMemory();
    void fallBack(const std::string& reason);

    const std::string service_;
    const double waitSeconds_;
    std::mutex mutex_;
    bool inMemory_ = false;
    std::map<std::string, std::string> memory_;
};

}  // namespace platform::services
