#pragma once
// The catalogue of card sets: every set the application knows, in display order, the current set and
// its deck, the store in "cards.sqlite", the merge of newer set lists, and the seams where the set
// server's protocol and the installation of downloaded sets plug in (CardSetsProtocol).
//
// Threads and locks. lock() guards the catalogue; save, restore, merge, promotion and the look-ups hold
// it, and it is never held while waiting for the main thread. A set's own lock, when needed as well, is
// taken first (the catalogue takes none). The current set and deck have a small lock of their own, so
// the main thread's deck requests never wait for a save. Notifications are posted on the main thread;
// a background poster waits for their delivery. Background work runs on short-lived threads
// (runInBackground).

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/catalogue/CardDatabase.h"
#include "core/catalogue/CardSetsProtocol.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"

class Card;
class CardSet;
class CardsData;

namespace platform::net {
class Reachability;
}

// Posted with no object after a merge or a promotion changed the catalogue.
inline constexpr const char* notificationCardSetsUpdated = "notificationCardSetsUpdated";
// Posted after a restore, with the current deck (a `const CardsData*`) as the object.
inline constexpr const char* notificationCurrentCardsUpdated = "notificationCurrentCardsUpdated";
// User-defaults key of the set list's version held by the catalogue.
inline constexpr const char* keySetListId = "set_list_id";

class CardSetsManager {
public:
    // The sets that the default deck and the games need; a newer list never removes them.
    static constexpr const char* kDefaultSetId = "0";
    static constexpr const char* kBuiltInSetIds[] = {"0", "1"};
    // The version of the bundle's own set list.
    static constexpr const char* kBuiltInSetListId = "60";
    // How long a request for the default deck waits for a restore that is still running.
    static constexpr double kRestoreWait = 2.0;

    // Created on first use, on the main thread: opens and restores the store, or fills the catalogue
    // from the bundle's "sets" list on the first start; then starts the set-list update. Never destroyed.
    static CardSetsManager& manager();
    // Before the first manager() call (the start-up), or to replace it later.
    static void setProtocol(std::shared_ptr<CardSetsProtocol> protocol);
    static std::shared_ptr<CardSetsProtocol> protocol();
    // Tests only: waits for the background work (running the main thread's queue meanwhile), then
    // forgets the instance so that the next manager() starts afresh.
    static void resetForTesting();
    // Tests: runs on the restore's thread before the restore takes the catalogue's lock.
    static void setBeforeRestoreForTesting(std::function<void()> hook);

    static bool boolForServerResponse(const platform::Value& value);
    // Whether the card's picture, and its word sound unless it has none, are in its set's folder.
    static bool hasCardFiles(const Card& card);

    // A new application version starts a new store. The old one is set aside instead of deleted, so that
    // the new catalogue can take over the sets the user downloaded; the aside copy is removed once read.
    static void setAsideStoreForNewVersion();

    // The cache folder; every file of the catalogue lives there.
    const std::string& documentsDirectory() const { return documentsDirectory_; }
    std::string databasePath() const;
    std::shared_ptr<platform::net::Reachability> internetReachability() const { return internetReachability_; }

    // The current set and its deck.
    void setCurrentCardSet(const std::shared_ptr<CardSet>& set);
    std::shared_ptr<CardSet> currentCardSet() const;
    void refreshCurrentCards();
    // The same deck until it is dropped (a new current set, a merge, a promotion, a restore); an empty
    // deck when no set is current.
    std::shared_ptr<CardsData> getCurrentCards();
    std::shared_ptr<CardsData> tryGetCurrentCards() const;
    // A new deck on every call over the cards of set "0". While a restore is still running it waits for
    // it (at most kRestoreWait); without such a set it takes the cards from the bundle's list.
    std::shared_ptr<CardsData> getDefaultCards();

    // Look-ups. Staging sets are never given.
    std::shared_ptr<CardSet> getSetWithId(const std::string& setId);
    // The available sets, in catalogue order, as a snapshot.
    std::vector<std::shared_ptr<CardSet>> cardSets();
    // The whole catalogue, staging sets included, and the staging sets alone.
    std::vector<std::shared_ptr<CardSet>> allSets();
    std::vector<std::shared_ptr<CardSet>> temporarySets();
    // Whether the catalogue has been filled (from the bundle or by the restore); waits at most `timeout`.
    bool waitUntilFilled(double timeout);

    // Building from list entries and merging newer lists. The building operations take no lock of their
    // own; a caller other than the merge and the start-up holds lock().
    std::shared_ptr<CardSet> insertSet(const platform::Value& entry);  // nullptr for an unusable entry
    std::shared_ptr<CardSet> updateSetWithDictionary(const std::shared_ptr<CardSet>& set, const platform::Value& entry);
    std::shared_ptr<CardSet> insertOrUpdateSet(const platform::Value& entry);
    void insertOrUpdateCardsIntoSet(const platform::Array& cards, const std::shared_ptr<CardSet>& set);
    // Unusable entries and a second entry of one identifier are left out (logged); a list without a
    // usable entry changes nothing. The built-in sets stay when the list omits them.
    void mergeWithNewSetList(const platform::Array& list);
    // Puts a completed staging set in the place of the set it updates. Called while the staging set's
    // lock is held.
    void makeTempSetPersistant(const std::shared_ptr<CardSet>& staging);

    // The store.
    bool createDatabaseAtPath(const std::string& path);
    // A file that is damaged (no database, or its tables cannot be read) is set aside as
    // "<path>.damaged" and a new store takes its place, as does one whose rows the restore cannot read.
    bool openDatabase(const std::string& path);
    void alterTable();
    // The whole catalogue in one transaction; false (logged, the previous content kept) on a failure.
    bool save();
    void saveInBackground();
    // Replaces the catalogue by the store's content; a store that gives no set is treated as a first
    // start (the bundle's list). Runs on a background thread at start-up; false when it fell back.
    bool restoreFromDatabase();

    // What the protocol does (see CardSetsProtocol); without a protocol nothing is asked of a server.
    void startSetListUpdateRequest();
    void retryConnection();
    // Runs on the download thread that a set's download() started.
    void getResourcesForSet(const std::shared_ptr<CardSet>& set);
    void startStagingUpdates(const std::vector<std::shared_ptr<CardSet>>& sets);

    // A short-lived background thread, counted until it ends.
    void runInBackground(std::function<void()> job);
    int backgroundJobs() const;

    std::recursive_mutex& lock() const { return lock_; }

    CardSetsManager(const CardSetsManager&) = delete;
    CardSetsManager& operator=(const CardSetsManager&) = delete;

private:
    CardSetsManager() = default;
    void init();
    void replaceDamagedStore(const std::string& path, const std::string& damage);
    void fillFromBundleList();
    void adoptDownloadedSetsFromPreviousStore();
    void carryOverOldRecordings();
    void carryOverLocalState(CardSet& set);
    static void markRecordedCards(CardSet& set);
    bool isFolderComplete(const CardSet& set) const;
    std::shared_ptr<CardSet> findSet(const std::string& setId) const;
    std::shared_ptr<CardsData> fallbackDefaultCards();
    void setFilled(bool filled);
    void postOnMainThread(const char* name, const void* object);
    void observeApplication();

    mutable std::recursive_mutex lock_;
    std::string documentsDirectory_;
    std::unique_ptr<CardDatabase> database_;
    std::vector<std::shared_ptr<CardSet>> cardSets_;

    mutable std::mutex currentMutex_;  // the current set, its deck and the fallback default set
    std::shared_ptr<CardSet> currentCardSet_;
    std::shared_ptr<CardsData> currentData_;
    std::shared_ptr<CardSet> fallbackDefaultSet_;

    std::shared_ptr<platform::net::Reachability> internetReachability_;
    std::vector<platform::ObserverToken> observers_;

    std::mutex fillMutex_;
    std::condition_variable filledChanged_;
    bool filled_ = false;

    mutable std::mutex jobsMutex_;
    int jobs_ = 0;
};
