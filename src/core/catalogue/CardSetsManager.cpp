/*
 * Keeps the application's list of card sets: fills it from the SQLite store or, failing that, from
 * the bundle's set list, merges newer lists into it and saves it back. At start, init either
 * restores an existing store on a background thread or builds the catalogue at once; both ways end
 * in setFilled(true), which save requires and getDefaultCards waits for. lock_ guards the sets and
 * the store, currentMutex_ the current set and its deck; where both are needed, lock_ comes first.
 * Requests go to the CardSetsProtocol, and notifications are posted on the main thread after the
 * block that holds lock_.
 */
#include "core/catalogue/CardSetsManager.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <thread>

#include "core/cards/Card.h"
#include "core/catalogue/CardDatabase.h"
#include "core/catalogue/CardSet.h"
#include "core/cards/CardsData.h"
#include "core/catalogue/CatalogueEntry.h"
#include "core/catalogue/CatalogueName.h"
#include "core/base/SharedInstance.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Application.h"

using platform::Array;
using platform::FileUtil;
using platform::Log;
using platform::Value;

namespace {

// Guards both the protocol and the test hook. They live outside the instance, so a protocol set
// before the first manager() call is already there when init sends its set-list request.
std::mutex gProtocolMutex;
std::shared_ptr<CardSetsProtocol> gProtocol;
std::function<void()> gBeforeRestore;

constexpr const char* kOldCardList = "cards.plist";
constexpr const char* kDatabaseFile = "cards.sqlite";
// Written by setAsideStoreForNewVersion, read by adoptDownloadedSetsFromPreviousStore and removed
// by the first successful save.
constexpr const char* kPreviousDatabaseFile = "cards-previous.sqlite";
// Goes after the full store name and before a companion's ending, as in
// "cards.sqlite.damaged-journal", so that the set-aside files still belong together by name.
constexpr const char* kDamagedSuffix = ".damaged";
// A store's companions: a journal left beside a store is played back into it when it is opened.
constexpr const char* kDatabaseCompanions[] = {"", "-journal", "-wal", "-shm"};
constexpr const char* kOldCustomSoundKey = "customSound";

bool isBuiltIn(const std::string& setId) {
    for (const char* id : CardSetsManager::kBuiltInSetIds)
        if (setId == id) return true;
    return false;
}

// Gives an empty array on a missing or malformed file, so callers simply loop over nothing. The
// file is read again on each call.
Array bundleSetList() {
    std::string path = platform::Bundle::pathForResource("sets", "plist");
    if (path.empty()) {
        Log::line("the bundle has no set list");
        return {};
    }
    auto list = platform::PropertyList::readFile(path);
    if (!list || !list->isArray()) {
        Log::printf("the bundle's set list %s is no array", path.c_str());
        return {};
    }
    return list->asArray();
}

}  // namespace

// Creation and start-up.

CardSetsManager& CardSetsManager::manager() {
    return SharedInstance<CardSetsManager>::get([] { return new CardSetsManager(); },
                                                [](CardSetsManager& m) { m.init(); });
}

void CardSetsManager::setProtocol(std::shared_ptr<CardSetsProtocol> protocol) {
    std::lock_guard<std::mutex> lock(gProtocolMutex);
    gProtocol = std::move(protocol);
}

std::shared_ptr<CardSetsProtocol> CardSetsManager::protocol() {
    std::lock_guard<std::mutex> lock(gProtocolMutex);
    return gProtocol;
}

void CardSetsManager::resetForTesting() {
    if (CardSetsManager* existing = SharedInstance<CardSetsManager>::existing()) {
        // A job may be waiting in MainThread::callAndWait, so pending main-thread work is run
        // while the count goes down. Sleeping alone would leave such a job, and this loop, waiting
        // forever.
        while (existing->backgroundJobs() > 0) {
            platform::MainThread::runPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    SharedInstance<CardSetsManager>::forget();
}

std::string CardSetsManager::databasePath() const { return FileUtil::join(documentsDirectory_, kDatabaseFile); }

// Renames the store with its companions, for example "cards.sqlite-wal" to
// "cards-previous.sqlite-wal", since SQLite finds them by the store's name. It has to run before
// init, which takes a missing "cards.sqlite" as the sign to build the catalogue from the bundle
// and adopt sets from the aside copy.
void CardSetsManager::setAsideStoreForNewVersion() {
    const std::string caches = platform::Paths::caches();
    auto path = [&](const char* file, const char* companion) { return FileUtil::join(caches, std::string(file) + companion); };
    // Asked once, before the loop: the first round moves the main file away, and a later check
    // would then delete its journal instead of moving it along. Companions without a store are
    // deleted, and the older aside copy stays.
    bool keep = FileUtil::exists(path(kDatabaseFile, ""));
    for (const char* companion : kDatabaseCompanions) {
        // An older aside copy that was never read gives way to the newer store.
        if (keep) FileUtil::remove(path(kPreviousDatabaseFile, companion));
        if (!FileUtil::exists(path(kDatabaseFile, companion))) continue;
        // A file that cannot be renamed is removed, so that it does not remain under the current
        // store's name.
        if (!keep || std::rename(path(kDatabaseFile, companion).c_str(), path(kPreviousDatabaseFile, companion).c_str()) != 0)
            FileUtil::remove(path(kDatabaseFile, companion));
    }
}

void CardSetsManager::init() {
    cardSets_.reserve(30);
    // Despite the member's name this is the Caches folder. databasePath() and the look-ups of the
    // older files build on it, so it is set before them.
    documentsDirectory_ = platform::Paths::caches();
    std::string path = databasePath();
    auto& defaults = platform::UserDefaults::standard();
    if (FileUtil::exists(path)) {
        std::string versionKey = "database-" + platform::Bundle::version();
        openDatabase(path);
        // The tables are brought up to date once per application version, before its first restore.
        if (!defaults.boolForKey(versionKey)) {
            alterTable();
            defaults.setBool(versionKey, true);
        }
        // init returns before the restore has finished. Until then save refuses to write, and
        // getDefaultCards waits for at most kRestoreWait.
        runInBackground([this] { restoreFromDatabase(); });
    } else {
        createDatabaseAtPath(path);
        {
            std::lock_guard<std::recursive_mutex> lock(lock_);
            // The order matters: adoption skips sets that the bundle has already brought, and the
            // old recordings are attached to cards of the default set, which must exist by then.
            fillFromBundleList();
            adoptDownloadedSetsFromPreviousStore();
            carryOverOldRecordings();
        }
        defaults.setString(keySetListId, kBuiltInSetListId);
        defaults.synchronize();
        // Set before the save is started, because a save of an unfilled catalogue is refused.
        setFilled(true);
        saveInBackground();
    }

    internetReachability_ = platform::net::Reachability::reachabilityForInternetConnection();
    startSetListUpdateRequest();
    auto& center = platform::NotificationCenter::defaultCenter();
    // The observer is in place before startNotifier, so that a change reported right after the
    // start is not missed.
    observers_.push_back(center.addObserver(platform::net::kReachabilityChangedNotification,
                                            internetReachability_.get(),
                                            [this](const platform::Notification&) { retryConnection(); }));
    internetReachability_->startNotifier();
    observeApplication();
}

// The catalogue is saved when the application ends or goes to the background, and a pending set-list
// request goes out when it comes back.
void CardSetsManager::observeApplication() {
    auto& center = platform::NotificationCenter::defaultCenter();
    for (const char* name : {platform::ui::kApplicationWillTerminateNotification,
                             platform::ui::kApplicationDidEnterBackgroundNotification})
        observers_.push_back(center.addObserver(name, nullptr, [this](const platform::Notification&) { save(); }));
    observers_.push_back(center.addObserver(platform::ui::kApplicationWillEnterForegroundNotification, nullptr,
                                            [this](const platform::Notification&) { retryConnection(); }));
}

// Fills an empty catalogue from the bundle's list, as on a first start. Holds the lock.
void CardSetsManager::fillFromBundleList() {
    std::set<std::string> seen;
    for (const Value& entry : bundleSetList()) {
        std::string problem = CatalogueEntry::problem(entry);
        if (problem.empty() && seen.count(CatalogueEntry::identifier(entry))) problem = "named twice; the first is kept";
        if (!problem.empty()) {
            Log::printf("bundle set list entry left out: %s", problem.c_str());
            continue;
        }
        seen.insert(CatalogueEntry::identifier(entry));
        auto set = insertSet(entry);
        // The cards go in before the local state is looked up, since both the recordings and the
        // completeness check walk the set's cards.
        insertOrUpdateCardsIntoSet(CatalogueEntry::cards(entry), set);
        carryOverLocalState(*set);
    }
}

// The sets that the user downloaded under the previous application version, read from the store it left
// aside: a set the bundle's list does not bring and whose folder is still complete joins the catalogue
// after the built-in sets, with its recordings. The set list later updates or drops it as for any set.
// The aside store stays until a save has written them, so a start that ends before then adopts them
// again. Holds the lock.
void CardSetsManager::adoptDownloadedSetsFromPreviousStore() {
    std::string previous = FileUtil::join(documentsDirectory_, kPreviousDatabaseFile);
    if (!FileUtil::exists(previous)) return;
    std::optional<std::vector<std::shared_ptr<CardSet>>> sets;
    // The store lives only inside this block, so it is gone before a later save removes its files.
    // The missing columns are added before the rows are read.
    if (auto store = CardDatabase::openDatabase(previous)) {
        store->alterTable();
        sets = store->restore();
    }
    for (const auto& set : sets.value_or(std::vector<std::shared_ptr<CardSet>>{})) {
        // Staging sets, sets that were not downloaded and sets already in the catalogue are passed
        // over. The bundle's version of a set therefore wins over the stored one.
        if (set->temp() || !set->isDownloaded() || getSetWithId(set->setId())) continue;
        if (!isFolderComplete(*set)) {
            Log::printf("set %s of the previous version: its folder is incomplete; left to the set list", set->setId().c_str());
            continue;
        }
        // The set is downloaded already, so this only adds missing recording marks.
        carryOverLocalState(*set);
        cardSets_.push_back(set);
        Log::debugf("set %s of the previous version kept", set->setId().c_str());
    }
    // The aside copy goes with the first save that holds these sets (see save()).
}

// Recordings of an application version that kept its catalogue in "cards.plist". Holds the lock.
void CardSetsManager::carryOverOldRecordings() {
    std::string listPath = FileUtil::join(documentsDirectory_, kOldCardList);
    if (!FileUtil::exists(listPath)) return;
    auto list = platform::PropertyList::readFile(listPath);
    auto defaultSet = getSetWithId(kDefaultSetId);
    // Without the default set there is no card to give the recordings to, so nothing is copied.
    if (!list || !defaultSet) return;
    for (const Value& entry : list->asArray()) {
        const std::string& file = entry[kOldCustomSoundKey].asString();
        if (file.empty()) continue;
        auto card = defaultSet->cardWithId(entry[cardIdKey].asString());
        if (!card) continue;
        // The name is joined to a folder path below, so anything but a valid relative file name is
        // skipped.
        if (!CatalogueName::isValidRelativeFile(file)) {
            Log::printf("old recording \"%s\" is not a plain file name; left alone", file.c_str());
            continue;
        }
        // The recording is copied, not moved, and the card is marked only when the copy succeeded;
        // the old file stays where it was.
        std::string target = card->customAudioFilePath();
        if (!target.empty() && FileUtil::copyRecursive(FileUtil::join(documentsDirectory_, file), target))
            card->setHasCustomAudio(true);
    }
}

// What the files on disk still tell of a set that the catalogue builds afresh (after a new application
// version deleted the store, or when a list names a set again): its recordings, and whether its archive
// was installed. Holds the lock.
void CardSetsManager::carryOverLocalState(CardSet& set) {
    markRecordedCards(set);
    // A set already marked downloaded skips the file check. Setting the flag also moves the set to
    // state 6 and reports to its delegate.
    if (!set.isDownloaded() && isFolderComplete(set)) {
        Log::debugf("set %s: its folder holds every card; marked downloaded", set.setId().c_str());
        set.setIsDownloaded(true);
    }
}

// A recording on disk whose mark the store lacks (the run that made it ended before its next save).
void CardSetsManager::markRecordedCards(CardSet& set) {
    for (const auto& card : set.cards()) {
        std::string recording = card->customAudioFilePath();
        // Marks are only added here: a card marked in the store keeps its mark even when the file
        // is gone.
        if (!card->hasCustomAudio() && !recording.empty() && FileUtil::exists(recording)) card->setHasCustomAudio(true);
    }
}

bool CardSetsManager::isFolderComplete(const CardSet& set) const {
    auto cards = set.cards();
    // A set without cards counts as incomplete; the loop below would otherwise find nothing
    // missing and the empty set would be marked downloaded.
    if (cards.empty() || !FileUtil::isDirectory(set.homeFolder())) return false;
    for (const auto& card : cards)
        if (!hasCardFiles(*card)) return false;
    return true;
}

// A card needs its picture and, unless noEntity() is true, its word recording. An empty path
// counts as a missing file.
bool CardSetsManager::hasCardFiles(const Card& card) {
    std::string picture = card.cardImagePathForOrientation(3);
    if (picture.empty() || !FileUtil::exists(picture)) return false;
    if (card.noEntity()) return true;
    std::string word = card.audioFileNameEntity();
    return !word.empty() && FileUtil::exists(word);
}

void CardSetsManager::setFilled(bool filled) {
    {
        std::lock_guard<std::mutex> lock(fillMutex_);
        filled_ = filled;
    }
    // Notified after the lock is released, so that a woken waiter does not run straight into a
    // held mutex.
    filledChanged_.notify_all();
}

// Returns at once when the catalogue is filled already, and false when the time runs out; a
// timeout of 0 is a plain query, as in save. Do not wait longer while holding lock_: the restore
// needs that lock before it can report the catalogue filled, so the wait would run to its end.
bool CardSetsManager::waitUntilFilled(double timeout) {
    std::unique_lock<std::mutex> lock(fillMutex_);
    return filledChanged_.wait_for(lock, std::chrono::duration<double>(timeout), [this] { return filled_; });
}

// Background work and notifications.

void CardSetsManager::runInBackground(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(jobsMutex_);
        // Counted before the thread exists, so that resetForTesting cannot see 0 between the
        // request and the start of the job. An exception that leaves the job ends the process, as
        // with any std::thread.
        ++jobs_;
    }
    std::thread([this, job = std::move(job)] {
        job();
        // The last touch of the catalogue: once the count is down, resetForTesting may delete it.
        std::lock_guard<std::mutex> lock(jobsMutex_);
        --jobs_;
    }).detach();
}

int CardSetsManager::backgroundJobs() const {
    std::lock_guard<std::mutex> lock(jobsMutex_);
    return jobs_;
}

// Blocks a background caller until the observers have run. Calling it with lock_ held could
// deadlock, with the main thread waiting for that lock and this thread for the main thread.
void CardSetsManager::postOnMainThread(const char* name, const void* object) {
    auto post = [name, object] { platform::NotificationCenter::defaultCenter().post(name, object); };
    if (platform::MainThread::isMainThread()) post();
    else platform::MainThread::callAndWait(post);
}

// The current set and the decks.

void CardSetsManager::setCurrentCardSet(const std::shared_ptr<CardSet>& set) {
    std::lock_guard<std::mutex> lock(currentMutex_);
    // Choosing the same set again keeps its deck; another set drops it, and the next
    // getCurrentCards builds a new one.
    if (currentCardSet_ == set) return;
    currentCardSet_ = set;
    currentData_.reset();
}

std::shared_ptr<CardSet> CardSetsManager::currentCardSet() const {
    std::lock_guard<std::mutex> lock(currentMutex_);
    return currentCardSet_;
}

void CardSetsManager::refreshCurrentCards() {
    // Declared before the lock guard and so destroyed after it: if this was the last reference,
    // the deck is freed with currentMutex_ already released.
    std::shared_ptr<CardsData> old;
    std::lock_guard<std::mutex> lock(currentMutex_);
    old.swap(currentData_);
}

std::shared_ptr<CardsData> CardSetsManager::getCurrentCards() {
    std::lock_guard<std::mutex> lock(currentMutex_);
    // Built on first use and shared by later callers until the set changes or refreshCurrentCards
    // drops it. It is made from the cards the set holds at that moment, or is an empty deck when
    // no set is current.
    if (!currentData_)
        currentData_ = CardsData::initWithCards(currentCardSet_ ? currentCardSet_->cards()
                                                                : std::vector<std::shared_ptr<Card>>{});
    return currentData_;
}

// Null when no deck has been built yet; unlike getCurrentCards it does not build one.
std::shared_ptr<CardsData> CardSetsManager::tryGetCurrentCards() const {
    std::lock_guard<std::mutex> lock(currentMutex_);
    return currentData_;
}

std::shared_ptr<CardsData> CardSetsManager::getDefaultCards() {
    // Waits before any lock is taken, as the restore needs lock_ to finish. When the time runs out
    // or the set is missing or empty, the deck comes from the bundle's list.
    waitUntilFilled(kRestoreWait);
    auto set = getSetWithId(kDefaultSetId);
    if (set) {
        auto cards = set->cards();
        if (!cards.empty()) return CardsData::initWithCards(std::move(cards));
    }
    return fallbackDefaultCards();
}

// The default set as the bundle's list gives it, kept outside the catalogue, for a catalogue that is
// not filled in time or lost that set.
std::shared_ptr<CardsData> CardSetsManager::fallbackDefaultCards() {
    std::lock_guard<std::mutex> lock(currentMutex_);
    if (!fallbackDefaultSet_) {
        Log::line("the catalogue has no default set yet; its cards come from the bundle's list");
        // The set is kept in a member because its cards refer back to it without owning it. It is
        // built once: if the bundle has no usable entry for the default set, it stays empty and
        // the later decks are empty too.
        fallbackDefaultSet_ = std::make_shared<CardSet>();
        for (const Value& entry : bundleSetList()) {
            if (!CatalogueEntry::problem(entry).empty() || CatalogueEntry::identifier(entry) != kDefaultSetId) continue;
            CatalogueEntry::fill(*fallbackDefaultSet_, entry);
            insertOrUpdateCardsIntoSet(CatalogueEntry::cards(entry), fallbackDefaultSet_);
            break;
        }
    }
    return fallbackDefaultSet_->getCards();
}

// Look-ups.

std::shared_ptr<CardSet> CardSetsManager::findSet(const std::string& setId) const {
    // Finds staging sets as well, unlike getSetWithId, which passes them over.
    std::lock_guard<std::recursive_mutex> lock(lock_);
    for (const auto& set : cardSets_)
        if (set->setId() == setId) return set;
    return nullptr;
}

std::shared_ptr<CardSet> CardSetsManager::getSetWithId(const std::string& setId) {
    std::lock_guard<std::recursive_mutex> lock(lock_);
    for (const auto& set : cardSets_)
        if (!set->temp() && set->setId() == setId) return set;
    return nullptr;
}

std::vector<std::shared_ptr<CardSet>> CardSetsManager::cardSets() {
    std::vector<std::shared_ptr<CardSet>> out;
    std::lock_guard<std::recursive_mutex> lock(lock_);
    for (const auto& set : cardSets_)
        if (set->available() && !set->temp()) out.push_back(set);
    return out;
}

std::vector<std::shared_ptr<CardSet>> CardSetsManager::allSets() {
    std::lock_guard<std::recursive_mutex> lock(lock_);
    return cardSets_;
}

std::vector<std::shared_ptr<CardSet>> CardSetsManager::temporarySets() {
    std::vector<std::shared_ptr<CardSet>> out;
    std::lock_guard<std::recursive_mutex> lock(lock_);
    for (const auto& set : cardSets_)
        if (set->temp()) out.push_back(set);
    return out;
}

bool CardSetsManager::boolForServerResponse(const Value& value) { return CatalogueEntry::boolForServerResponse(value); }

// Building and merging.

std::shared_ptr<CardSet> CardSetsManager::insertSet(const Value& entry) {
    std::string problem = CatalogueEntry::problem(entry);
    if (!problem.empty()) {
        Log::printf("set list entry left out: %s", problem.c_str());
        return nullptr;
    }
    auto set = std::make_shared<CardSet>();
    CatalogueEntry::fill(*set, entry);
    cardSets_.push_back(set);
    return set;
}

std::shared_ptr<CardSet> CardSetsManager::updateSetWithDictionary(const std::shared_ptr<CardSet>& set,
                                                                  const Value& entry) {
    if (set) CatalogueEntry::update(*set, entry);
    return set;
}

std::shared_ptr<CardSet> CardSetsManager::insertOrUpdateSet(const Value& entry) {
    if (!CatalogueEntry::problem(entry).empty()) return insertSet(entry);  // logs and refuses
    if (auto set = findSet(CatalogueEntry::identifier(entry))) return updateSetWithDictionary(set, entry);
    return insertSet(entry);
}

void CardSetsManager::insertOrUpdateCardsIntoSet(const Array& cards, const std::shared_ptr<CardSet>& set) {
    // insertSet gives null for a refused entry, and its result may be passed straight in here.
    if (!set) return;
    std::vector<std::shared_ptr<Card>> built;
    built.reserve(cards.size());
    for (const Value& entry : cards) {
        // An entry that gives no card is skipped and the others still go in. Each card gets its
        // set before it becomes visible in the set's list.
        auto card = Card::initWithDictionary(entry);
        if (!card) continue;
        card->setSet(set);
        built.push_back(std::move(card));
    }
    set->addOrUpdateCards(built);
}

// Rebuilds the catalogue in one hold of lock_, so that no reader sees it half merged. First come
// the built-in sets that the list does not name, in their present order, then the listed sets in
// list order; other sets drop out. With built-in set A and further sets B and C, the list C, D
// gives A, C, D.
void CardSetsManager::mergeWithNewSetList(const Array& list) {
    std::vector<std::shared_ptr<CardSet>> staging;
    {
        std::lock_guard<std::recursive_mutex> lock(lock_);
        std::vector<std::string> order;
        std::set<std::string> seen;
        for (const Value& entry : list) {
            std::string problem = CatalogueEntry::problem(entry);
            if (problem.empty() && seen.count(CatalogueEntry::identifier(entry)))
                problem = "set " + CatalogueEntry::identifier(entry) + " named twice; the first is kept";
            if (!problem.empty()) {
                Log::printf("set list entry left out: %s", problem.c_str());
                continue;
            }
            std::string id = CatalogueEntry::identifier(entry);
            seen.insert(id);
            order.push_back(id);
            if (auto set = findSet(id)) {
                // Its identifier is already in the order, so an installed set keeps its data and
                // cards but still moves to its place in the new list.
                if (set->isDownloaded()) continue;  // what the user installed stays as it is
                updateSetWithDictionary(set, entry);
                set->clearCards();
                insertOrUpdateCardsIntoSet(CatalogueEntry::cards(entry), set);
            } else {
                auto added = insertSet(entry);
                insertOrUpdateCardsIntoSet(CatalogueEntry::cards(entry), added);
                carryOverLocalState(*added);
            }
        }
        // Going on would cut the catalogue down to its built-in sets, so an empty or unusable list
        // ends here, with no notification and no save.
        if (order.empty()) {
            Log::line("the set list holds no usable entry; the catalogue is left as it is");
            return;
        }
        std::vector<std::shared_ptr<CardSet>> rebuilt;
        for (const auto& set : cardSets_)
            if (isBuiltIn(set->setId()) && !set->temp() && !seen.count(set->setId())) rebuilt.push_back(set);
        for (const auto& id : order)
            if (auto set = getSetWithId(id)) rebuilt.push_back(set);
        cardSets_ = std::move(rebuilt);
        refreshCurrentCards();
        for (const auto& set : cardSets_)
            if (set->temp()) staging.push_back(set);
    }
    postOnMainThread(notificationCardSetsUpdated, nullptr);
    saveInBackground();
    startStagingUpdates(staging);
}

// Turns a staging set into the real one: its files move into the target's folder, it takes over
// the target's identifier and texts, and it stands in the target's place with its own newer cards.
// The target is found by cutting the ending, so "12-tmp" completes "12"; the bare identifier
// "-tmp" completes nothing.
void CardSetsManager::makeTempSetPersistant(const std::shared_ptr<CardSet>& staging) {
    namespace fs = std::filesystem;
    {
        std::lock_guard<std::recursive_mutex> lock(lock_);
        std::string id = staging->setId();
        const std::string suffix = "-tmp";
        auto target = id.size() > suffix.size() && id.compare(id.size() - suffix.size(), suffix.size(), suffix) == 0
                          ? getSetWithId(id.substr(0, id.size() - suffix.size()))
                          : nullptr;
        auto place = std::find(cardSets_.begin(), cardSets_.end(), target);
        if (!target || place == cardSets_.end()) {
            Log::printf("staging set %s has no set to complete; it stays as it is", id.c_str());
            return;
        }
        // Both folders are read before the identifier changes, because afterwards the staging
        // set's folder is the target's.
        std::string from = staging->homeFolder(), to = target->homeFolder();
        platform::FileUtil::walk(from, [&](const std::string& relative, bool isDirectory) {
            // Folders are not moved themselves; the parent of each moved file is created at the
            // destination when needed.
            if (isDirectory) return true;
            std::error_code ec;
            fs::path destination = fs::path(to) / relative;
            // Clears whatever stands at the destination, even a folder of that name, to make way
            // for the rename.
            fs::remove_all(destination, ec);
            fs::create_directories(destination.parent_path(), ec);
            fs::rename(fs::path(from) / relative, destination, ec);
            return true;
        });
        // The identifier changes before setTemp(false), which drops the kept folder path; the next
        // homeFolder() then builds it from the new identifier.
        staging->setSetId(target->setId());
        staging->setName(target->name());
        staging->setDesc(target->desc());
        staging->setTemp(false);
        staging->setIsDownloaded(true);
        // The staging set leaves its own place first and then replaces the target: T, U, T-tmp
        // becomes T, U and then the new T, U. In the other order, the removal would take out both
        // entries.
        cardSets_.erase(std::remove(cardSets_.begin(), cardSets_.end(), staging), cardSets_.end());
        std::replace(cardSets_.begin(), cardSets_.end(), target, staging);
        refreshCurrentCards();
    }
    postOnMainThread(notificationCardSetsUpdated, nullptr);
    saveInBackground();
}

// The store.

bool CardSetsManager::createDatabaseAtPath(const std::string& path) {
    std::lock_guard<std::recursive_mutex> lock(lock_);
    database_ = CardDatabase::createDatabaseAtPath(path);
    return database_ != nullptr;
}

bool CardSetsManager::openDatabase(const std::string& path) {
    std::lock_guard<std::recursive_mutex> lock(lock_);
    std::string damage;
    database_ = CardDatabase::openDatabase(path, &damage);
    // A store that is merely busy or locked gives no damage text: its file is left alone, and this
    // run goes on without a store.
    if (!database_ && !damage.empty()) replaceDamagedStore(path, damage);
    return database_ != nullptr;
}

// A damaged store would refuse every save of this run and of every later one: it is set aside once,
// over an older damaged copy, with its companions (a journal left beside it must not be played back
// into the new store), and a new empty store takes its place. Holds the lock.
void CardSetsManager::replaceDamagedStore(const std::string& path, const std::string& damage) {
    database_.reset();
    const std::string aside = path + kDamagedSuffix;
    for (const char* companion : kDatabaseCompanions) {
        // An older aside file goes even when the damaged store has no such companion, so that an
        // old journal cannot end up beside the new aside copy.
        FileUtil::remove(aside + companion);
        if (FileUtil::exists(path + companion) && std::rename((path + companion).c_str(), (aside + companion).c_str()) != 0)
            FileUtil::remove(path + companion);
    }
    Log::printf("the catalogue's store is damaged (%s); it is kept as %s and a new one takes its place",
                damage.c_str(), aside.c_str());
    database_ = CardDatabase::createDatabaseAtPath(path);
}

void CardSetsManager::alterTable() {
    std::lock_guard<std::recursive_mutex> lock(lock_);
    if (database_) database_->alterTable();
}

bool CardSetsManager::save() {
    std::lock_guard<std::recursive_mutex> lock(lock_);
    if (!database_) {
        Log::line("the catalogue has no store; it is not saved");
        return false;
    }
    // Until the restore has run the catalogue is empty: saving it would wipe the store.
    if (!waitUntilFilled(0)) {
        Log::line("the catalogue is not restored yet; it is not saved");
        return false;
    }
    if (!database_->save(cardSets_)) return false;
    // The aside store is removed only after a successful write; if the write fails, it is still
    // there for the next start to read.
    std::string previous = FileUtil::join(documentsDirectory_, kPreviousDatabaseFile);
    if (FileUtil::exists(previous))
        for (const char* companion : kDatabaseCompanions) FileUtil::remove(previous + companion);
    return true;
}

void CardSetsManager::saveInBackground() {
    runInBackground([this] { save(); });
}

void CardSetsManager::setBeforeRestoreForTesting(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(gProtocolMutex);
    gBeforeRestore = std::move(hook);
}

// Runs as a background job. True means that the store gave at least one set; otherwise the
// catalogue is built again from the bundle, and the result is saved.
bool CardSetsManager::restoreFromDatabase() {
    std::function<void()> beforeRestore;
    {
        std::lock_guard<std::mutex> lock(gProtocolMutex);
        // Copied out, so that the hook runs without gProtocolMutex and may itself call
        // setProtocol.
        beforeRestore = gBeforeRestore;
    }
    if (beforeRestore) beforeRestore();
    bool restored = false;
    {
        std::lock_guard<std::recursive_mutex> lock(lock_);
        refreshCurrentCards();
        cardSets_.clear();
        // nullopt stands for a missing store as well as for one that cannot be read; only the
        // second can have damage to report.
        auto sets = database_ ? database_->restore() : std::nullopt;
        if (!sets && database_) {
            // Both texts are copied first, because replaceDamagedStore destroys the store object
            // they come from. The new store it creates is the one that the save below writes to.
            std::string path = database_->connection().path(), damage = database_->damage();
            if (!damage.empty()) replaceDamagedStore(path, damage);
        }
        if (sets && !sets->empty()) {
            cardSets_ = std::move(*sets);
            for (const auto& set : cardSets_) markRecordedCards(*set);
            restored = true;
        } else {
            // A store that gives no set (a first start that ended before its first save, or damage) would
            // leave the application without sets for good: start over from the bundle's list.
            Log::line("the store gives no set; the catalogue starts again from the bundle's list");
            fillFromBundleList();
            adoptDownloadedSetsFromPreviousStore();
            // Inside the lock, before any set is visible: the set-list request compares with this version.
            platform::UserDefaults::standard().setString(keySetListId, kBuiltInSetListId);
        }
    }
    // Filled before the save below starts, which refuses an unfilled catalogue.
    setFilled(true);
    if (!restored) {
        platform::UserDefaults::standard().synchronize();
        saveInBackground();
    }
    // The local pointer keeps the deck alive until the notification, which carries only its raw
    // address, has been delivered.
    auto deck = getCurrentCards();
    postOnMainThread(notificationCurrentCardsUpdated, deck.get());
    // Staging sets that the store still held continue their updates after a restart.
    startStagingUpdates(temporarySets());
    return restored;
}

// What the protocol does.

void CardSetsManager::startSetListUpdateRequest() {
    if (auto p = protocol()) p->startSetListUpdateRequest();
}

void CardSetsManager::retryConnection() {
    if (auto p = protocol()) p->retryConnection();
}

void CardSetsManager::getResourcesForSet(const std::shared_ptr<CardSet>& set) {
    // The shared pointer is a copy, so the protocol stays alive during the call and gProtocolMutex
    // is not held.
    if (auto p = protocol()) {
        p->getResourcesForSet(set);
        return;
    }
    // Ends the download that the set has already flagged as running; without this it would stay in
    // progress.
    set->downloadFailed("no set server");
}

void CardSetsManager::startStagingUpdates(const std::vector<std::shared_ptr<CardSet>>& sets) {
    auto p = protocol();
    if (!p) return;
    // Each set gets a job of its own, which holds the protocol and the set until the update
    // returns.
    for (const auto& set : sets) runInBackground([p, set] { p->uploadUpdatedCardsForSet(set); });
}
