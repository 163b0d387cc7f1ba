#pragma once
// The protected credential store: secrets (session ids and keys) kept by the system's keyring, one
// item per key. Calls are synchronous for their callers; each waits for the keyring a bounded time.
// When no keyring answers, values are kept in memory for this run only and written nowhere.
// Values are never logged.

#include <memory>
#include <optional>
#include <string>

namespace platform::services {

class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    virtual void set(const std::string& key, const std::string& value) = 0;
    // nullopt when nothing is stored under the key.
    virtual std::optional<std::string> value(const std::string& key) = 0;
    virtual void remove(const std::string& key) = 0;

    // The keyring's store, its items under the bundle identifier, unless a test put in another.
    static std::shared_ptr<CredentialStore> shared();
    // Tests; nullptr restores the keyring's store. Answers the previous instance.
    static std::shared_ptr<CredentialStore> setSharedForTesting(std::shared_ptr<CredentialStore> store);
};

}  // namespace platform::services
