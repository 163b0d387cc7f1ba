#pragma once
// Set-list entries, a recording protocol, and restarts of the catalogue as a new process would see them.

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "CardsTestSupport.h"
#include "core/catalogue/CardSetsManager.h"
#include "core/cards/CardsData.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/TestSupport.h"

namespace cards_test {

inline Value setEntry(const std::string& id, const std::string& name, bool downloaded,
                      const std::vector<Value>& cards = {}) {
    platform::Array list(cards.begin(), cards.end());
    return Value::dictionary({{"id", id}, {"name", name}, {"downloaded", downloaded}, {"cards", Value(list)}});
}

inline std::vector<Value> lettersCards(const std::string& prefix, int count) {
    std::vector<Value> cards;
    for (int i = 0; i < count; ++i)
        cards.push_back(cardEntry(prefix + std::to_string(i), "A", "word " + std::to_string(i), "img" + std::to_string(i),
                                  "sounds/w" + std::to_string(i) + ".caf"));
    return cards;
}

// Waits until the catalogue's background work (saves, the restore) has ended.
inline bool waitForCatalogue() {
    return platform::test::pumpUntil([] { return CardSetsManager::manager().backgroundJobs() == 0; }, 20);
}

// The catalogue of a new process: user defaults as last synchronized, no catalogue yet.
inline CardSetsManager& restartCatalogue() {
    CardSetsManager::resetForTesting();
    platform::UserDefaults::standard().synchronize();
    platform::UserDefaults::standard().reloadFromDisk();
    return CardSetsManager::manager();
}

// Records what the catalogue asks of the set server's side.
class RecordingProtocol : public CardSetsProtocol {
public:
    void startSetListUpdateRequest() override { ++listRequests; }
    void retryConnection() override { ++retries; }
    void getResourcesForSet(const std::shared_ptr<CardSet>& set) override {
        std::lock_guard<std::mutex> lock(mutex);
        installs.push_back(set->setId());
    }
    void uploadUpdatedCardsForSet(const std::shared_ptr<CardSet>& set) override {
        std::lock_guard<std::mutex> lock(mutex);
        stagingUpdates.push_back(set->setId());
    }
    std::atomic<int> listRequests{0}, retries{0};
    std::mutex mutex;
    std::vector<std::string> installs, stagingUpdates;
};

}  // namespace cards_test
