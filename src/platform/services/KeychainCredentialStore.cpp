/*
 * Sends each credential call to the keyring worker until one fails, then serves the rest of the
 * run from a map. Each operation checks the mode, tries the keyring, and on failure calls
 * fallBack() and carries on into the map branch, so the failing call itself is still answered. The
 * mutex guards the flag and the map but is not held while waiting for the keyring.
 */
#include "platform/services/KeychainCredentialStore.h"

#include "platform/foundation/Log.h"
#include "platform/services/internal/KeychainWorker.h"

namespace platform::services {

using internal::KeychainWorker;
using Kind = KeychainWorker::Outcome::Kind;

KeychainCredentialStore::KeychainCredentialStore(std::string service, double waitSeconds)
    : service_(std::move(service)), waitSeconds_(waitSeconds) {}

bool KeychainCredentialStore::inMemory() {
    std::lock_guard<std::mutex> lock(mutex_);
    return inMemory_;
}

void KeychainCredentialStore::fallBack(const std::string& reason) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Several calls may be waiting when the keyring fails; only the first to get here switches the
    // mode and logs.
    if (inMemory_) return;
    inMemory_ = true;
    Log::line("Credential store: no keyring answered (" + reason +
              "); credentials are kept in memory until the application ends");
}

void KeychainCredentialStore::set(const std::string& key, const std::string& value) {
    if (!inMemory()) {
        auto outcome = KeychainWorker::run(KeychainWorker::Operation::Write, service_, key, value, waitSeconds_);
        if (outcome.kind == Kind::Done) return;
        fallBack(outcome.error);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    memory_[key] = value;
}

std::optional<std::string> KeychainCredentialStore::value(const std::string& key) {
    if (!inMemory()) {
        auto outcome = KeychainWorker::run(KeychainWorker::Operation::Read, service_, key, {}, waitSeconds_);
        if (outcome.kind == Kind::Done) return std::move(outcome.data);
        // A missing item is a normal answer, not a failure, and must not switch the store to
        // memory.
        if (outcome.kind == Kind::NotFound) return std::nullopt;
        fallBack(outcome.error);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = memory_.find(key);
    // Keyring items are not copied over at the switch, so a key not set since then reads as
    // absent.
    if (found == memory_.end()) return std::nullopt;
    return found->second;
}

void KeychainCredentialStore::remove(const std::string& key) {
    if (!inMemory()) {
        auto outcome = KeychainWorker::run(KeychainWorker::Operation::Delete, service_, key, {}, waitSeconds_);
        if (outcome.kind == Kind::Done || outcome.kind == Kind::NotFound) return;
        fallBack(outcome.error);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    memory_.erase(key);
}

}  // namespace platform::services
