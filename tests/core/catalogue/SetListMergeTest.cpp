/*
 * Checks how the catalogue of card sets takes in a newer set list and how a staged copy of a set
 * replaces the installed one. Each test starts from a bundled list with the ids 0, 1, 3, 4 and 5,
 * waits until the catalogue is filled, then merges entries or promotes a staging set and looks at
 * order, identity and fields. Some tests go on to restart the catalogue, to see what reached the
 * store. A counter of update notifications shows whether listeners were told.
 */
#include <gtest/gtest.h>

#include "CatalogueTestSupport.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"

using namespace cards_test;
using platform::FileUtil;

namespace {

class Merge : public ::testing::Test {
protected:
    // The set list is written before the manager is asked for, so that the fill finds it. The
    // observer is added only after the wait, so notifications posted during the fill do not count
    // in updates.
    void SetUp() override {
        // Set 3 gets a language and a portrait flag of its own, so a later merge that tries to
        // change them can be told from one that keeps them.
        Value notDownloaded = setEntry("3", "Old name", false, {cardEntry("1", "A", "Ant"), cardEntry("2", "B", "Bee")});
        notDownloaded.set("language", "ru");
        notDownloaded.set("supportsPortrait", false);
        bundle.writeSetList({setEntry("0", "Звери", true, {cardEntry("1", "А", "Аист")}),
                             setEntry("1", "English", true, {cardEntry("1", "A", "Ant")}), notDownloaded,
                             setEntry("4", "Installed", true, {cardEntry("1", "C", "Cat")}),
                             setEntry("5", "Dropped", false)});
        catalogue = &CardSetsManager::manager();
        waitForCatalogue();
        token = platform::NotificationCenter::defaultCenter().addObserver(
            notificationCardSetsUpdated, nullptr, [this](const platform::Notification&) { ++updates; });
    }
    // Lets pending catalogue work finish while home and bundle still exist; the members are
    // destroyed after this.
    void TearDown() override { waitForCatalogue(); }
    std::vector<std::string> order() {
        std::vector<std::string> out;
        for (const auto& s : catalogue->allSets()) out.push_back(s->setId());
        return out;
    }
    static std::vector<std::string> cardIds(const std::shared_ptr<CardSet>& set) {
        std::vector<std::string> out;
        for (const auto& c : set->cards()) out.push_back(c->cardId());
        return out;
    }

    // Declared before bundle, so it is constructed first and destroyed after it.
    platform::test::TempHome home;
    FixtureBundle bundle;
    CardSetsManager* catalogue = nullptr;
    platform::ObserverToken token;
    int updates = 0;
};

}  // namespace

TEST_F(Merge, NewerListUpdatesAddsKeepsAndRemoves) {
    // Holding the pointer keeps set 5 alive after the merge drops it from the list, so it can
    // still be compared as the current set.
    auto current = catalogue->getSetWithId("5");
    catalogue->setCurrentCardSet(current);
    auto deck = catalogue->getCurrentCards();
    auto installed = catalogue->getSetWithId("4");
    auto installedCards = installed->cards();

    // Against the stored set 3, card 1 is gone, card 2 is renamed and card 7 is new, so the ids
    // must end as 2, 7.
    Value updated = setEntry("3", "New name", false, {cardEntry("2", "B", "Bear"), cardEntry("7", "G", "Goat")});
    updated.set("description", "now with goats");
    updated.set("notAvailable", true);
    updated.set("language", "en");
    updated.set("URLPad", "https://zip.example/3.zip");
    Value renamed = setEntry("4", "Renamed", false, {cardEntry("1", "C", "Cat"), cardEntry("2", "D", "Dog")});
    Value added = setEntry("8", "Added", false, {cardEntry("1", "E", "Eel"), cardEntry("2", "F", "Fox")});
    platform::Log::Capture log;
    {
        // The address is chosen by device at merge time; a Pad makes set 3 take its URLPad value.
        DeviceScope device(platform::Device::Idiom::Pad, 1);
        // Only 8, 3 and 4 survive from this list: 42 is no dictionary, the second 8 is a
        // duplicate, and an empty id or one with a path in it is refused. Sets 0 and 1 go in
        // front, giving 0, 1, 8, 3, 4.
        catalogue->mergeWithNewSetList({added, Value(42), updated, setEntry("8", "Added twice", false), renamed,
                                        setEntry("", "No id", false), setEntry("9/..", "Hostile", false)});
    }

    // The list's order, built-ins it omits kept in front, the dropped set gone.
    EXPECT_EQ(order(), (std::vector<std::string>{"0", "1", "8", "3", "4"}));
    EXPECT_FALSE(catalogue->getSetWithId("5"));
    EXPECT_TRUE(log.contains("named twice"));
    EXPECT_TRUE(log.contains("set list entry left out"));

    auto fresh = catalogue->getSetWithId("8");
    EXPECT_EQ(fresh->name(), "Added");  // the first of two entries
    EXPECT_EQ(cardIds(fresh), (std::vector<std::string>{"1", "2"}));
    // New cards must point back to the set that holds them.
    EXPECT_EQ(fresh->cards()[0]->set(), fresh);

    auto three = catalogue->getSetWithId("3");
    EXPECT_EQ(three->name(), "New name");
    EXPECT_EQ(three->desc(), "now with goats");
    EXPECT_EQ(three->explicitURL(), "https://zip.example/3.zip");
    EXPECT_EQ(cardIds(three), (std::vector<std::string>{"2", "7"}));
    EXPECT_TRUE(three->available());  // flags keep their values
    EXPECT_EQ(three->language(), 1);
    EXPECT_FALSE(three->supportsPortrait());

    EXPECT_EQ(installed->name(), "Installed");  // a downloaded set is left as it is
    EXPECT_EQ(installed->cards(), installedCards);

    // The current set stays current, its deck is dropped; the menu hears of it; a save follows.
    EXPECT_EQ(catalogue->currentCardSet(), current);
    EXPECT_NE(catalogue->getCurrentCards(), deck);
    EXPECT_EQ(updates, 1);
    ASSERT_TRUE(waitForCatalogue());
    // A new manager reads the store again, which proves that the merged list was saved and not
    // just held in memory.
    auto& again = restartCatalogue();
    ASSERT_TRUE(again.waitUntilFilled(10));
    EXPECT_EQ(again.allSets().size(), 5u);
}

TEST_F(Merge, EntryFieldsTakeTheirDefaultsAndTheDeviceAddress) {
    Value plain = setEntry("20", "Plain", false);
    Value addressed = setEntry("21", "Addressed", false);
    addressed.set("URLPad", "pad");
    addressed.set("URLPhoneRetina", "retina");
    addressed.set("URLPhone", "phone");
    addressed.set("supportsLandscape", "NO");
    addressed.set("isFullscreen", Value::array());  // wrong type: as if absent
    struct Case {
        platform::Device::Idiom idiom;
        double scale;
        std::string address;
    };
    const Case cases[] = {{platform::Device::Idiom::Pad, 2, "pad"},
                          {platform::Device::Idiom::Phone, 2, "retina"},
                          {platform::Device::Idiom::Phone, 1, "phone"}};
    // The first pass inserts set 21 and the later two update it, so its address has to follow the
    // device each time: a Phone takes "retina" at scale 2 and "phone" at scale 1.
    for (const auto& c : cases) {
        DeviceScope device(c.idiom, c.scale);
        catalogue->mergeWithNewSetList({plain, addressed});
        EXPECT_EQ(catalogue->getSetWithId("21")->explicitURL(), c.address);
    }
    auto p = catalogue->getSetWithId("20");
    EXPECT_TRUE(p->supportsLandscape() && p->supportsPortrait() && p->available());
    EXPECT_FALSE(p->isFullscreen());
    EXPECT_EQ(p->language(), 2);
    auto a = catalogue->getSetWithId("21");
    EXPECT_FALSE(a->supportsLandscape());
    EXPECT_FALSE(a->isFullscreen());
    // Sets 3, 4 and 5 are not in the list and go, even though 4 was created with the same true
    // flag as 0 and 1.
    EXPECT_EQ(order(), (std::vector<std::string>{"0", "1", "20", "21"}));
}

// A list with nothing usable must not count as one that omits every set; otherwise 3, 4 and 5
// would be removed. No notification is posted either.
TEST_F(Merge, ListWithoutAUsableEntryChangesNothing) {
    auto before = order();
    catalogue->mergeWithNewSetList({Value("junk"), setEntry("../x", "x", false)});
    catalogue->mergeWithNewSetList({});
    EXPECT_EQ(order(), before);
    EXPECT_EQ(updates, 0);
}

TEST_F(Merge, PromotionPutsTheStagingSetInItsTargetsPlace) {
    auto target = catalogue->getSetWithId("4");
    std::shared_ptr<CardSet> staging;
    {
        // Held across all three steps, so other threads that take this lock cannot see the set
        // before it is marked temp and has its cards.
        std::lock_guard<std::recursive_mutex> lock(catalogue->lock());
        staging = catalogue->insertSet(setEntry("4-tmp", "Staged", true));
        staging->setTemp(true);
        catalogue->insertOrUpdateCardsIntoSet({cardEntry("1", "C", "Cat"), cardEntry("9", "N", "Newt")}, staging);
    }
    // While staged, the copy is found only under 4-tmp and does not hide the installed set.
    EXPECT_EQ(catalogue->getSetWithId("4"), target);
    // The files cover three outcomes: newt.png is in both folders and the staged one wins,
    // newt_g.png lies in a subfolder and must move too, and cat.png is only in the target and must
    // survive.
    FileUtil::writeFileAtomically(staging->homeFolder() + "png8-images/newt_g.png", "new");
    FileUtil::writeFileAtomically(staging->homeFolder() + "newt.png", "new");
    FileUtil::writeFileAtomically(target->homeFolder() + "newt.png", "old");
    FileUtil::writeFileAtomically(target->homeFolder() + "cat.png", "kept");
    {
        std::lock_guard<std::recursive_mutex> setLock(staging->lock());  // as the staging update holds it
        catalogue->makeTempSetPersistant(staging);
    }
    EXPECT_EQ(order(), (std::vector<std::string>{"0", "1", "3", "4", "5"}));
    auto promoted = catalogue->getSetWithId("4");
    // The staging object itself becomes set 4, taking over the target's id, place, name and home
    // folder; the old object leaves the list.
    EXPECT_EQ(promoted, staging);
    EXPECT_EQ(promoted->name(), "Installed");
    EXPECT_FALSE(promoted->temp());
    EXPECT_TRUE(promoted->isDownloaded());
    EXPECT_EQ(promoted->homeFolder(), target->homeFolder());
    EXPECT_EQ(FileUtil::readFile(target->homeFolder() + "newt.png"), "new");
    EXPECT_EQ(FileUtil::readFile(target->homeFolder() + "png8-images/newt_g.png"), "new");
    EXPECT_EQ(FileUtil::readFile(target->homeFolder() + "cat.png"), "kept");
    EXPECT_EQ(updates, 1);

    // A staging set without its target stays as it is.
    std::shared_ptr<CardSet> orphan;
    {
        std::lock_guard<std::recursive_mutex> lock(catalogue->lock());
        // There is no set 77, so the promotion has nothing to replace and must change neither the
        // temp flag nor the id.
        orphan = catalogue->insertSet(setEntry("77-tmp", "Orphan", true));
        orphan->setTemp(true);
    }
    catalogue->makeTempSetPersistant(orphan);
    EXPECT_TRUE(orphan->temp());
    EXPECT_EQ(orphan->setId(), "77-tmp");
}

TEST_F(Merge, StagingSetsFromTheStoreAreHandedToTheProtocol) {
    auto protocol = std::make_shared<RecordingProtocol>();
    CardSetsManager::setProtocol(protocol);
    {
        std::lock_guard<std::recursive_mutex> lock(catalogue->lock());
        catalogue->insertSet(setEntry("4-tmp", "Staged", true))->setTemp(true);
    }
    // The restarted manager learns of the staging set from the store, so it has to be saved first.
    ASSERT_TRUE(catalogue->save());
    auto& again = restartCatalogue();
    ASSERT_TRUE(waitForCatalogue());
    EXPECT_EQ(protocol->stagingUpdates, std::vector<std::string>{"4-tmp"});
    EXPECT_EQ(again.getSetWithId("4")->name(), "Installed");
    // The protocol is set through the class and outlives this test's manager, so it is cleared for
    // the tests that follow.
    CardSetsManager::setProtocol(nullptr);
}
