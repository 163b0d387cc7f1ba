/*
 * Runs the shared catalogue manager through whole program lives: a first start from the bundle's
 * set list, saves, restarts from the SQLite store, and starts on a store that is empty, damaged,
 * outdated or set aside. Each run has its own temporary home, and a restart keeps the files there
 * while building the catalogue anew, so whatever survives must have come from disk. Restoring and
 * saving partly run in the background: waitUntilFilled guards reads of the sets, and
 * waitForCatalogue comes before a test touches the files. The protocol and the hook that delays a
 * restore are global, so the tests that set them also clear them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>

#include "CatalogueTestSupport.h"
#include "core/catalogue/CardDatabase.h"
#include "core/catalogue/SQLiteDatabase.h"
#include "platform/foundation/FileUtil.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Application.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"

using namespace cards_test;
using platform::FileUtil;
using platform::UserDefaults;

namespace {

// Prepares a bundle list with three usable entries, 0, 1 and 5, and two that must be refused: a
// plain text and an id that climbs out of the folder. No catalogue is started here, so a test can
// still place files, replace the list or set a protocol first. TearDown waits for background work,
// because the temporary home and the bundle are destroyed right after it.
class Catalogue : public ::testing::Test {
protected:
    void SetUp() override {
        bundle.writeSetList({setEntry("0", "Звери", true, {cardEntry("1", "А", "Аист", "aist"), cardEntry("2", "Б", "Бобр", "bobr")}),
                             setEntry("1", "English", true, {cardEntry("1", "A", "Ant", "ant")}),
                             Value("not an entry"),
                             setEntry("../7", "Hostile", false),
                             setEntry("5", "Later", false, {cardEntry("1", "Z", "Zebra", "zebra")})});
    }
    void TearDown() override { waitForCatalogue(); }
    // Keeps the order of the sets, so comparing the result checks the order as well as the
    // membership.
    static std::vector<std::string> ids(const std::vector<std::shared_ptr<CardSet>>& sets) {
        std::vector<std::string> out;
        for (const auto& s : sets) out.push_back(s->setId());
        return out;
    }

    platform::test::TempHome home;
    FixtureBundle bundle;
};

}  // namespace

TEST_F(Catalogue, FirstStartFillsFromTheBundleListAndSavesIt) {
    // Has to exist before the first manager() call, since the refusals are logged while the list
    // is read.
    platform::Log::Capture log;
    auto& catalogue = CardSetsManager::manager();
    // No waiting is needed here: without a store the sets are in place when manager() returns.
    // Five entries went in and the two bad ones are gone.
    EXPECT_EQ(ids(catalogue.allSets()), (std::vector<std::string>{"0", "1", "5"}));
    EXPECT_TRUE(log.contains("bundle set list entry left out"));
    auto animals = catalogue.getSetWithId("0");
    ASSERT_TRUE(animals);
    EXPECT_EQ(animals->name(), "Звери");
    EXPECT_TRUE(animals->isDownloaded());
    EXPECT_EQ(animals->state(), CardSet::kDownloaded);
    EXPECT_TRUE(animals->available() && animals->supportsPortrait() && animals->supportsLandscape());
    EXPECT_FALSE(animals->isFullscreen());
    EXPECT_EQ(animals->cards().size(), 2u);
    // A card leads back to the set object the catalogue holds, not to a copy.
    EXPECT_EQ(animals->cards()[1]->set(), animals);
    EXPECT_EQ(catalogue.getSetWithId("5")->state(), CardSet::kNotDownloaded);
    EXPECT_EQ(UserDefaults::standard().stringForKey(keySetListId), "60");
    // The first save runs in the background, so the file can be relied on only after this wait.
    ASSERT_TRUE(waitForCatalogue());
    EXPECT_TRUE(FileUtil::exists(home.caches() + "/cards.sqlite"));

    // The next start restores what the first one saved.
    auto& again = restartCatalogue();
    ASSERT_TRUE(again.waitUntilFilled(10));
    EXPECT_EQ(ids(again.allSets()), (std::vector<std::string>{"0", "1", "5"}));
}

TEST_F(Catalogue, FirstStartCarriesOverRecordingsOfTheOldCardList) {
    FileUtil::writeFileAtomically(home.caches() + "/old-voice.caf", "voice");
    // Three cases of the old list: card 2 names a file that exists, the first entry for card 1 has
    // an empty name, and the second points out of the cache folder. Only card 2 may end up with a
    // recording.
    platform::PropertyList::writeFile(
        home.caches() + "/cards.plist",
        Value::array({Value::dictionary({{"id", "2"}, {"customSound", "old-voice.caf"}}),
                      Value::dictionary({{"id", "1"}, {"customSound", ""}}),
                      Value::dictionary({{"id", "1"}, {"customSound", "../../outside.caf"}})}));
    auto& catalogue = CardSetsManager::manager();
    auto animals = catalogue.getSetWithId("0");
    EXPECT_TRUE(animals->cardWithId("2")->hasCustomAudio());
    EXPECT_FALSE(animals->cardWithId("1")->hasCustomAudio());
    // The new name is built from set and card, so card 2 of set 0 gives custom_0_2.caf. The old
    // file is copied and stays where it was.
    EXPECT_EQ(FileUtil::readFile(home.caches() + "/custom_0_2.caf"), "voice");
    EXPECT_TRUE(FileUtil::exists(home.caches() + "/old-voice.caf"));

    ASSERT_TRUE(waitForCatalogue());
    auto& again = restartCatalogue();
    ASSERT_TRUE(again.waitUntilFilled(10));
    EXPECT_TRUE(again.getSetWithId("0")->cardWithId("2")->hasCustomAudio());
}

TEST_F(Catalogue, AfterTheStoreIsDeletedRecordingsAndCompleteFoldersAreRecognised) {
    auto& catalogue = CardSetsManager::manager();
    ASSERT_TRUE(waitForCatalogue());
    // A recording made in the last run, and set 5 installed in the last run.
    FileUtil::writeFileAtomically(home.caches() + "/custom_0_1.caf", "voice");
    auto later = catalogue.getSetWithId("5");
    // Only the picture is written. The word sound is left out on purpose, so the folder is not
    // complete yet.
    FileUtil::writeFileAtomically(later->cards()[0]->cardImagePathForOrientation(3), "png");
    // A new version deletes the store; the bundle's list does not know set 5, a server list does.
    FileUtil::remove(home.caches() + "/cards.sqlite");
    bundle.writeSetList({setEntry("0", "Звери", true, {cardEntry("1", "А", "Аист", "aist")})});
    auto& fresh = restartCatalogue();
    // The store is gone and the bundle entry knows of no recording, so the mark can only come from
    // the file custom_0_1.caf.
    EXPECT_TRUE(fresh.getSetWithId("0")->cardWithId("1")->hasCustomAudio());
    fresh.mergeWithNewSetList({setEntry("5", "Later", false, {cardEntry("1", "Z", "Zebra", "zebra")}),
                               setEntry("6", "Elsewhere", false, {cardEntry("1", "Y", "Yak", "yak")})});
    EXPECT_FALSE(fresh.getSetWithId("5")->isDownloaded());  // its word sound is not there
    Value noWord = cardEntry("1", "Z", "Zebra", "zebra");
    // With this flag the card has no word sound to wait for, so the picture alone makes the folder
    // complete.
    noWord.set("noEntity", 1);
    // This list leaves set 5 out, and the next one names it again with the changed card. Its
    // folder is then judged by the new entry.
    fresh.mergeWithNewSetList({setEntry("6", "Elsewhere", false, {cardEntry("1", "Y", "Yak", "yak")})});
    fresh.mergeWithNewSetList({setEntry("5", "Later", false, {noWord})});
    EXPECT_TRUE(fresh.getSetWithId("5")->isDownloaded());
}

// The last run of the old version: set 5 installed with a recording on its card; set 1 marked downloaded but
// without its files. Then the new version sets the store aside; its bundle list names only set 0.
static void installSetFiveThenSetTheStoreAside(FixtureBundle& bundle) {
    bundle.writeSetList({setEntry("0", "Звери", true, {cardEntry("1", "А", "Аист", "aist")}),
                         setEntry("1", "English", true, {cardEntry("1", "A", "Ant", "ant")}),
                         setEntry("5", "Later", false, {cardEntry("1", "Z", "Zebra", "zebra", "sounds/zebra.caf")})});
    auto& catalogue = CardSetsManager::manager();
    ASSERT_TRUE(waitForCatalogue());
    auto later = catalogue.getSetWithId("5");
    auto zebra = later->cards()[0];
    // Picture, word sound and recording together make set 5 complete. Set 1 gets no files at all,
    // although its entry says downloaded.
    FileUtil::writeFileAtomically(zebra->cardImagePathForOrientation(3), "png");
    FileUtil::writeFileAtomically(zebra->audioFileNameEntity(), "caf");
    FileUtil::writeFileAtomically(zebra->customAudioFilePath(), "voice");
    later->setIsDownloaded(true);
    // The downloaded mark has to be in the file before the store is set aside, since the next
    // start can read it only from there.
    ASSERT_TRUE(catalogue.save());
    CardSetsManager::setAsideStoreForNewVersion();
    EXPECT_FALSE(FileUtil::exists(platform::Paths::caches() + "/cards.sqlite"));
    // Written after the store is set aside and without set 5, so that set can come back only from
    // the older store.
    bundle.writeSetList({setEntry("0", "Звери", true, {cardEntry("1", "А", "Аист", "aist")})});
}

// Name, downloaded mark and recording must all have come over, and the card must belong to the set
// in the new catalogue.
static void expectSetFiveKept(CardSetsManager& catalogue) {
    auto kept = catalogue.getSetWithId("5");
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->isDownloaded());
    EXPECT_EQ(kept->name(), "Later");
    EXPECT_TRUE(kept->cards()[0]->hasCustomAudio());
    EXPECT_EQ(kept->cards()[0]->set(), kept);
}

TEST_F(Catalogue, ANewVersionKeepsTheSetsDownloadedBeforeIt) {
    installSetFiveThenSetTheStoreAside(bundle);
    auto& fresh = restartCatalogue();
    // Set 0 comes from the new bundle list and set 5 from the store set aside. Set 1 was marked
    // downloaded too, but without its files it is not carried over.
    EXPECT_EQ(ids(fresh.allSets()), (std::vector<std::string>{"0", "5"}));
    expectSetFiveKept(fresh);

    // The aside store goes once the new store holds the sets, which the start after restores.
    ASSERT_TRUE(waitForCatalogue());
    // The older store is removed only after a save, so the test waits first. Until then it is the
    // only place that still describes set 5.
    EXPECT_FALSE(FileUtil::exists(home.caches() + "/cards-previous.sqlite"));
    auto& again = restartCatalogue();
    ASSERT_TRUE(again.waitUntilFilled(10));
    // With the aside file gone, set 5 can now come only from the new store, which shows that it
    // was really written there.
    EXPECT_EQ(ids(again.allSets()), (std::vector<std::string>{"0", "5"}));
}

TEST_F(Catalogue, ANewVersionThatEndedBeforeItsFirstSaveStillKeepsThem) {
    installSetFiveThenSetTheStoreAside(bundle);
    // The first start of the new version created its store and ended before writing it.
    ASSERT_TRUE(CardDatabase::createDatabaseAtPath(home.caches() + "/cards.sqlite"));
    auto& fresh = restartCatalogue();
    ASSERT_TRUE(fresh.waitUntilFilled(10));
    EXPECT_EQ(ids(fresh.allSets()), (std::vector<std::string>{"0", "5"}));
    expectSetFiveKept(fresh);
    ASSERT_TRUE(waitForCatalogue());
    EXPECT_FALSE(FileUtil::exists(home.caches() + "/cards-previous.sqlite"));
}

TEST_F(Catalogue, ARecordingWhoseMarkWasNeverSavedIsFoundAgain) {
    CardSetsManager::manager();
    ASSERT_TRUE(waitForCatalogue());
    // Recorded in a run that ended before its next save: the file is there, the store has no mark.
    FileUtil::writeFileAtomically(home.caches() + "/custom_0_2.caf", "voice");
    auto& again = restartCatalogue();
    ASSERT_TRUE(again.waitUntilFilled(10));
    // Only card 2 has a file under its name, so card 1 must stay unmarked: the search goes by
    // card, not by set.
    EXPECT_TRUE(again.getSetWithId("0")->cardWithId("2")->hasCustomAudio());
    EXPECT_FALSE(again.getSetWithId("0")->cardWithId("1")->hasCustomAudio());
}

TEST_F(Catalogue, AStoreFileWithoutTablesGetsThemAndTakesTheNextSave) {
    // A first start that ended while it created its store.
    FileUtil::writeFileAtomically(home.caches() + "/cards.sqlite", "");
    auto& catalogue = CardSetsManager::manager();
    ASSERT_TRUE(catalogue.waitUntilFilled(10));
    ASSERT_TRUE(waitForCatalogue());
    EXPECT_TRUE(catalogue.save());
    auto& again = restartCatalogue();
    ASSERT_TRUE(again.waitUntilFilled(10));
    EXPECT_EQ(ids(again.allSets()), (std::vector<std::string>{"0", "1", "5"}));
}

// Damage that no save could ever write over: the file is set aside once, the catalogue is built as on a
// first start (recordings and complete folders on disk carried over), and the next start restores it.
TEST_F(Catalogue, ADamagedStoreIsSetAsideAndTheCatalogueStartsAgain) {
    // Each damage gets the path of a good, closed store and leaves it unusable in its own way: no
    // SQLite file at all, a file that opens but has ruined pages, and a sound database with the
    // wrong columns.
    struct Case {
        const char* name;
        std::function<void(const std::string& store)> damage;
    };
    const Case cases[] = {
        {"not a database", [](const std::string& store) { FileUtil::writeFileAtomically(store, std::string(3000, 'x')); }},
        {"corrupt pages",
         [](const std::string& store) {
             std::string bytes = FileUtil::readFile(store).value();
             // Keeps begin() + 4096 inside the buffer and makes sure that there is something
             // behind the first page to ruin. The untouched start still looks like a database, so
             // the damage shows only when further pages are read.
             ASSERT_GT(bytes.size(), 4096u);
             std::fill(bytes.begin() + 4096, bytes.end(), '\xff');  // every page after the schema's
             FileUtil::writeFileAtomically(store, bytes);
         }},
        {"rows that cannot be read",
         [](const std::string& store) {
             // The old file has to go, or creating the tables would fail because they exist. The
             // new one is valid SQLite with one set row, so it does not pass for an empty store;
             // the trouble appears when columns such as the name are asked for.
             FileUtil::remove(store);
             SQLiteDatabase db(store);
             ASSERT_TRUE(db.execute("CREATE TABLE sets (id TEXT PRIMARY KEY)"));
             ASSERT_TRUE(db.execute("CREATE TABLE cards (id TEXT)"));
             ASSERT_TRUE(db.execute("INSERT INTO sets (id) VALUES ('0')"));
         }},
    };
    bundle.writeSetList({setEntry("0", "Звери", true, {cardEntry("1", "А", "Аист", "aist")}),
                         setEntry("1", "English", true, {cardEntry("1", "A", "Ant", "ant")}),
                         setEntry("5", "Later", false, {cardEntry("1", "Z", "Zebra", "zebra", "sounds/zebra.caf")})});
    const std::string store = home.caches() + "/cards.sqlite";
    // The cases share one home folder, so each starts on the store the previous one healed, and
    // the files of set 5 and the recording stay from round to round.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& first = restartCatalogue();
        ASSERT_TRUE(first.waitUntilFilled(10));
        ASSERT_TRUE(waitForCatalogue());
        // Set 5 installed and a card of set 0 recorded in the last run; then the store is damaged.
        auto zebra = first.getSetWithId("5")->cards()[0];
        FileUtil::writeFileAtomically(zebra->cardImagePathForOrientation(3), "png");
        FileUtil::writeFileAtomically(zebra->audioFileNameEntity(), "caf");
        FileUtil::writeFileAtomically(home.caches() + "/custom_0_1.caf", "voice");
        ASSERT_TRUE(first.save());
        // Ends the running catalogue before its file is changed, so that no background work of the
        // old run meets the damage or writes over it.
        CardSetsManager::resetForTesting();
        c.damage(store);
        // Taken before the restart, which replaces the store; it is compared below with the copy
        // set aside.
        const std::string damaged = FileUtil::readFile(store).value();

        platform::Log::Capture log;
        auto& healed = restartCatalogue();
        ASSERT_TRUE(healed.waitUntilFilled(10));
        ASSERT_TRUE(waitForCatalogue());
        EXPECT_TRUE(log.contains("store is damaged"));
        // Compared inside EXPECT_TRUE so that a failure prints the short message and not thousands
        // of raw bytes. An earlier case may have left a file of the same name, so equal bytes also
        // show that this round's copy took its place.
        EXPECT_TRUE(FileUtil::readFile(store + ".damaged") == damaged) << "the damaged copy differs";
        EXPECT_EQ(ids(healed.allSets()), (std::vector<std::string>{"0", "1", "5"}));
        // The bundle entry says not downloaded and the stored mark is lost, so this answer comes
        // from the complete folder on disk.
        EXPECT_TRUE(healed.getSetWithId("5")->isDownloaded());
        EXPECT_TRUE(healed.getSetWithId("0")->cardWithId("1")->hasCustomAudio());

        // Saved: the next start restores what the healed one built.
        auto& next = restartCatalogue();
        ASSERT_TRUE(next.waitUntilFilled(10));
        EXPECT_EQ(ids(next.allSets()), (std::vector<std::string>{"0", "1", "5"}));
        EXPECT_TRUE(next.getSetWithId("5")->isDownloaded());
        ASSERT_TRUE(waitForCatalogue());
        // Reads the file directly, because a catalogue could hold the same three sets by building
        // them from the bundle list once more.
        auto restored = CardDatabase::openDatabase(store)->restore();
        ASSERT_TRUE(restored);
        EXPECT_EQ(restored->size(), 3u);
    }
}

TEST_F(Catalogue, DecksOfTheCurrentSetAreKeptUntilDropped) {
    auto& catalogue = CardSetsManager::manager();
    // The try form never builds a deck, so it can tell whether one is being kept. The plain form
    // builds one when needed, an empty one if no set is current, and returns the same one until it
    // is dropped.
    EXPECT_FALSE(catalogue.tryGetCurrentCards());
    auto none = catalogue.getCurrentCards();
    EXPECT_EQ(none->count(), 0u);
    EXPECT_EQ(catalogue.getCurrentCards(), none);

    auto animals = catalogue.getSetWithId("0");
    catalogue.setCurrentCardSet(animals);
    auto deck = catalogue.getCurrentCards();
    EXPECT_NE(deck, none);
    EXPECT_EQ(deck->count(), 2u);
    catalogue.setCurrentCardSet(animals);  // already current: same deck
    EXPECT_EQ(catalogue.getCurrentCards(), deck);
    // Only drops the deck and leaves the current set alone; the next request builds a new one.
    catalogue.refreshCurrentCards();
    EXPECT_FALSE(catalogue.tryGetCurrentCards());
    EXPECT_NE(catalogue.getCurrentCards(), deck);
    catalogue.setCurrentCardSet(catalogue.getSetWithId("1"));
    EXPECT_EQ(catalogue.getCurrentCards()->count(), 1u);

    // Unlike the deck of the current set, each default deck is a new object, yet its cards are the
    // same and in the same order.
    auto a = catalogue.getDefaultCards(), b = catalogue.getDefaultCards();
    EXPECT_NE(a, b);
    EXPECT_EQ(a->allCards(), b->allCards());
    EXPECT_EQ(a->firstCard()->set(), animals);
}

TEST_F(Catalogue, LooksUpAvailableSetsAndSkipsStagingSets) {
    auto& catalogue = CardSetsManager::manager();
    std::shared_ptr<CardSet> staging;
    {
        // The lock covers both the insert and the staging flag, so no other thread can find a
        // second ordinary set "5" in between. It is recursive, so getSetWithId below may be called
        // while it is held.
        std::lock_guard<std::recursive_mutex> lock(catalogue.lock());
        Value entry = setEntry("5", "Later again", true);
        entry.set("notAvailable", true);
        staging = catalogue.insertSet(entry);
        staging->setTemp(true);
        catalogue.getSetWithId("1")->setAvailable(false);
    }
    auto snapshot = catalogue.cardSets();
    // Set 1 is missing because it was made unavailable, and the staging set because of its flag.
    // The "5" here is the ordinary one, as the next check confirms.
    EXPECT_EQ(ids(snapshot), (std::vector<std::string>{"0", "5"}));
    EXPECT_NE(catalogue.getSetWithId("5"), staging);
    EXPECT_EQ(catalogue.temporarySets(), std::vector<std::shared_ptr<CardSet>>{staging});
    EXPECT_FALSE(catalogue.getSetWithId("nope"));
    // The merged list names only set 0, which gives the catalogue a reason to change while the
    // list taken earlier must stay as it was.
    catalogue.mergeWithNewSetList({setEntry("0", "Звери", true)});
    EXPECT_EQ(ids(snapshot), (std::vector<std::string>{"0", "5"}));  // a snapshot does not change
}

TEST(CardSetsManager, ReadsFlagsLeniently) {
    // Text need not match exactly: "yes please" and even "untrue" count as true, while "no",
    // "false", "0" and the empty text do not. A number counts by being other than 0, and an empty
    // value or an array is false.
    const std::pair<Value, bool> cases[] = {
        {Value("TRUE"), true},  {Value("yes please"), true}, {Value("y"), true},  {Value("Y"), true},
        {Value("2"), true},     {Value("untrue"), true},     {Value(1), true},    {Value(true), true},
        {Value("0"), false},    {Value("no"), false},        {Value(""), false},  {Value(0), false},
        {Value(), false},       {Value("false"), false},     {Value::array(), false},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(CardSetsManager::boolForServerResponse(value), expected) << value.describe();
}

TEST_F(Catalogue, StoreWithoutSetsStartsAgainFromTheBundleList) {
    // A first start that ended before its first save leaves empty tables behind.
    CardSetsManager::manager();
    ASSERT_TRUE(waitForCatalogue());
    {
        SQLiteDatabase db(home.caches() + "/cards.sqlite");
        ASSERT_TRUE(db.execute("DELETE FROM sets") && db.execute("DELETE FROM cards"));
    }
    // A different id is stored so that its return to "60" can be seen. If "75" stayed, the
    // catalogue would pass for one that already holds the server's list.
    UserDefaults::standard().setString(keySetListId, "75");
    auto& again = restartCatalogue();
    ASSERT_TRUE(again.waitUntilFilled(10));
    EXPECT_EQ(ids(again.allSets()), (std::vector<std::string>{"0", "1", "5"}));
    EXPECT_EQ(UserDefaults::standard().stringForKey(keySetListId), "60");  // the server's list is merged again
    ASSERT_TRUE(waitForCatalogue());
    auto& third = restartCatalogue();
    ASSERT_TRUE(third.waitUntilFilled(10));
    EXPECT_EQ(third.allSets().size(), 3u);
}

TEST_F(Catalogue, RestoreOnABackgroundThreadWhileTheMainThreadReads) {
    // Set 0 plus the ids 2 to 149 make 1 + 148 = 149 sets, with enough cards to keep a restore
    // busy while the main thread asks.
    std::vector<Value> list = {setEntry("0", "Звери", true, lettersCards("z", 33))};
    for (int i = 2; i < 150; ++i) list.push_back(setEntry(std::to_string(i), "set", false, lettersCards("c", 30)));
    bundle.writeSetList(platform::Array(list.begin(), list.end()));
    CardSetsManager::manager();
    ASSERT_TRUE(waitForCatalogue());
    for (int run = 0; run < 5; ++run) {
        // Atomic, because the observer may be called on another thread. The callback refers to
        // this counter, and the token declared after it is destroyed before it.
        std::atomic<int> restored{0};
        auto token = platform::NotificationCenter::defaultCenter().addObserver(
            notificationCurrentCardsUpdated, nullptr, [&](const platform::Notification&) { ++restored; });
        auto& catalogue = restartCatalogue();
        // The main menu's first request comes while the restore is still reading.
        auto deck = catalogue.getDefaultCards();
        // The default deck must be full even if set 0 has not been restored yet; an empty or
        // partial deck would be a failure.
        ASSERT_EQ(deck->count(), 33u) << run;
        for (int i = 0; i < 20; ++i) {
            auto sets = catalogue.cardSets();
            // A reader may see the catalogue before or after the restore but never half filled, so
            // 0 and 149 are the only sizes allowed.
            EXPECT_TRUE(sets.empty() || sets.size() == 149u);
        }
        ASSERT_TRUE(waitForCatalogue());
        EXPECT_EQ(restored, 1);
        EXPECT_EQ(catalogue.allSets().size(), 149u);
    }
}

TEST_F(Catalogue, ASaveBeforeTheRestoreHasRunKeepsTheStore) {
    CardSetsManager::manager();
    ASSERT_TRUE(waitForCatalogue());
    // The application is told to end before the restore has taken the catalogue.
    std::promise<void> saved;
    // Shared, because the hook is stored as a copyable function and a plain std::future cannot be
    // copied.
    std::shared_future<void> savedDone = saved.get_future().share();
    CardSetsManager::setBeforeRestoreForTesting([savedDone] { savedDone.wait(); });
    platform::Log::Capture log;
    // The restore is held back by the hook, so the catalogue has nothing from the store yet. A
    // save replaces the stored rows, so it must refuse here or it would empty the store.
    EXPECT_FALSE(restartCatalogue().save());
    // Lets the waiting restore go on. Without it the wait below could not succeed.
    saved.set_value();
    EXPECT_TRUE(log.contains("not restored yet"));
    ASSERT_TRUE(waitForCatalogue());
    CardSetsManager::setBeforeRestoreForTesting(nullptr);
    auto& again = restartCatalogue();
    ASSERT_TRUE(again.waitUntilFilled(10));
    EXPECT_EQ(ids(again.allSets()), (std::vector<std::string>{"0", "1", "5"}));
}

TEST_F(Catalogue, DefaultDeckComesFromTheBundleListWhenTheCatalogueLacksItsSet) {
    auto& catalogue = CardSetsManager::manager();
    ASSERT_TRUE(waitForCatalogue());
    {
        SQLiteDatabase db(home.caches() + "/cards.sqlite");
        // Removes only the row of set 0. The other sets remain, so the store does not count as
        // empty and is not filled from the bundle list again.
        ASSERT_TRUE(db.execute("DELETE FROM sets WHERE id = '0'"));
    }
    (void)catalogue;
    auto& again = restartCatalogue();
    ASSERT_TRUE(again.waitUntilFilled(10));
    EXPECT_FALSE(again.getSetWithId("0"));
    auto deck = again.getDefaultCards();
    ASSERT_EQ(deck->count(), 2u);
    EXPECT_EQ(deck->firstCard()->cardName(), "Аист");
    EXPECT_EQ(deck->firstCard()->set()->homeFolder(), home.caches() + "/set0/");
    EXPECT_EQ(again.getDefaultCards()->firstCard(), deck->firstCard());
}

TEST_F(Catalogue, AsksTheProtocolForTheSetListAndPassesOnConnectionChanges) {
    auto protocol = std::make_shared<RecordingProtocol>();
    // Has to be in place before the first manager() call, because starting the catalogue is what
    // asks for the list.
    CardSetsManager::setProtocol(protocol);
    auto& catalogue = CardSetsManager::manager();
    EXPECT_EQ(protocol->listRequests, 1);
    platform::net::Reachability::simulateStatusForTesting(1);
    platform::test::pumpUntil([&] { return protocol->retries > 0; });
    // The result of pumpUntil is not checked, so a timeout shows up here. More than one retry is
    // accepted, since only the passing on of the change matters.
    EXPECT_GE(protocol->retries, 1);
    platform::net::Reachability::endSimulationForTesting();
    (void)catalogue;
    CardSetsManager::setProtocol(nullptr);
}

// Uses no fixture bundle, so the list that ships with the program is read. The log check makes any
// entry or value of it that is turned away fail the test.
TEST(CardSetsManager, BuiltInListFillsTheCatalogueWithoutRefusals) {
    platform::test::TempHome home;
    platform::Log::Capture log;
    auto& catalogue = CardSetsManager::manager();
    auto animals = catalogue.getSetWithId("0"), english = catalogue.getSetWithId("1");
    ASSERT_TRUE(animals && english);
    EXPECT_TRUE(animals->isDownloaded() && english->isDownloaded());
    EXPECT_EQ(animals->cards().size(), 33u);
    EXPECT_EQ(english->cards().size(), 26u);
    EXPECT_FALSE(log.contains("refused") || log.contains("left out") || log.contains("ignored"));
    EXPECT_TRUE(animals->hasAtLeastOneCardWithCopyright());
    EXPECT_TRUE(waitForCatalogue());
}

TEST_F(Catalogue, SavesWhenTheApplicationLeavesAndRetriesWhenItReturns) {
    auto protocol = std::make_shared<RecordingProtocol>();
    CardSetsManager::setProtocol(protocol);
    auto& catalogue = CardSetsManager::manager();
    ASSERT_TRUE(waitForCatalogue());
    auto& center = platform::NotificationCenter::defaultCenter();
    for (const char* leaving : {platform::ui::kApplicationDidEnterBackgroundNotification,
                                platform::ui::kApplicationWillTerminateNotification}) {
        // Changes only the object in memory, so the stored mark checked below must come from the
        // save that the notification sets off.
        catalogue.getSetWithId("0")->cardWithId("1")->setHasCustomAudio(true);
        center.post(leaving);
        // Read straight after the post and without a wait: the save has to be finished when post
        // returns, because the application may end right then.
        auto stored = CardDatabase::openDatabase(catalogue.databasePath())->restore();
        ASSERT_TRUE(stored);
        EXPECT_TRUE((*stored)[0]->cardWithId("1")->hasCustomAudio()) << leaving;
        // Clears the mark in memory and in the file, or the second notification would pass on the
        // row written for the first.
        catalogue.getSetWithId("0")->cardWithId("1")->setHasCustomAudio(false);
        catalogue.save();
    }
    // Starting the catalogue or leaving the application may already have counted retries, so only
    // the difference is checked.
    int before = protocol->retries;
    center.post(platform::ui::kApplicationWillEnterForegroundNotification);
    EXPECT_EQ(protocol->retries, before + 1);
    CardSetsManager::setProtocol(nullptr);
}
