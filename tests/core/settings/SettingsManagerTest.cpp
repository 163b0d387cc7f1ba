/*
 * Checks how the settings list of the bundle and the user's working copy are brought together,
 * repaired, saved and reset. On its first start for a bundle version the manager merges the two
 * and marks the version in the user defaults; later starts load the working copy and replace
 * damaged entries by those of the bundle. The tests therefore prepare the bundle, the working copy
 * and the version mark before they reach the manager, whose creation does all this work. The
 * manager is a shared instance, and restart() makes the next access load again from the files.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "SettingsTestBundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"

using namespace settings_test;
using platform::FileUtil;
using platform::NotificationCenter;
using platform::UserDefaults;

namespace {

// Two switches with different values around a list at index 0. Tests change stored copies of it so
// that each value shows whether it came from the user or from the bundle.
Array versionOneList() {
    return {switchEntry("kA", false), listEntry("kB", {"x", "y"}, 0), switchEntry("kC", true)};
}

// Each key is followed by a space, the last one too, so the expected texts end in a space.
std::string keysOf(const std::vector<std::shared_ptr<Setting>>& list) {
    std::string out;
    for (const auto& s : list) out += s->key() + " ";
    return out;
}

}  // namespace

TEST(SettingsManager, FirstStartWritesTheWorkingCopyAndASecondStartReadsItUnchanged) {
    platform::test::TempHome home;
    TestBundle bundle("1");
    bundle.setList(versionOneList());
    auto& manager = SettingsManager::manager();
    EXPECT_EQ(readWorkingCopy(), Value(versionOneList()));
    // The mark carries the version in its name. A new bundle version therefore finds no mark of
    // its own and merges once.
    EXPECT_TRUE(UserDefaults::standard().boolForKey("1-settings-version"));
    EXPECT_EQ(keysOf(manager.settings()), "kA kB kC ");
    EXPECT_EQ(manager.settingForKey("kMissing"), nullptr);

    // The raw bytes are compared, not the parsed values, so even a rewrite with the same contents
    // in another form would be noticed.
    auto bytes = FileUtil::readFile(SettingsManager::workingCopyPath());
    restart();
    EXPECT_EQ(keysOf(SettingsManager::manager().settings()), "kA kB kC ");
    EXPECT_EQ(FileUtil::readFile(SettingsManager::workingCopyPath()), bytes);
}

TEST(SettingsManager, AnUpdateMergesTheStoredValuesIntoTheBundlesListOnce) {
    platform::test::TempHome home;
    TestBundle bundle("1");
    bundle.setList(versionOneList());
    {
        // The block keeps this reference from being used after restart(), when the instance behind
        // it is no longer the current one.
        auto& manager = SettingsManager::manager();
        manager.boolSwitchSettingForKey("kA")->setValue(true);
        manager.valueListSettingForKey("kB")->selectValueAtIndex(1);
        manager.save();
    }

    // Version 2 adds kD, drops kC, reorders, rewords and changes kB's entries and kA's default.
    Value newB = listEntry("kB", {"p", "q", "r"}, 2);
    newB.set("description", "kB reworded");
    Value newA = switchEntry("kA", false);
    newA.set("description", "kA reworded");
    bundle.setVersion("2");
    bundle.setList({listEntry("kD", {"m", "n"}, 1), newB, newA});
    restart();
    auto& manager = SettingsManager::manager();
    EXPECT_EQ(keysOf(manager.settings()), "kD kB kA ");
    auto b = manager.valueListSettingForKey("kB");
    EXPECT_EQ(b->selectedIndex(), 1);          // the user's choice
    EXPECT_EQ(b->value(), "y");                // among the stored entries
    EXPECT_EQ(b->valuesCount(), 2);
    EXPECT_EQ(b->description(), "kB reworded");  // the bundle's description
    EXPECT_TRUE(manager.boolSwitchSettingForKey("kA")->value());
    EXPECT_EQ(manager.settingForKey("kA")->description(), "kA reworded");
    EXPECT_EQ(manager.valueListSettingForKey("kD")->selectedIndex(), 1);
    EXPECT_EQ(manager.settingForKey("kC"), nullptr);
    EXPECT_TRUE(UserDefaults::standard().boolForKey("2-settings-version"));
    // The file follows the bundle's list: kD has come in, kC is gone, and kB and kA remain.
    EXPECT_EQ(readWorkingCopy().size(), 3u);

    // Same version again: no second merge, so a bundle change of this version is not picked up.
    bundle.setList({listEntry("kD", {"m", "n"}, 1), newB, newA, switchEntry("kE", true)});
    Value stored = readWorkingCopy();
    restart();
    // The fourth entry lives in memory at this point; the load that added kE did not write it to
    // the file.
    EXPECT_EQ(readWorkingCopy(), stored);
    EXPECT_EQ(SettingsManager::manager().settings().size(), 4u);  // kE only as a repaired load
}

TEST(SettingsManager, AMissingBundleListNeitherMergesAwayNorLosesTheStoredValues) {
    platform::test::TempHome home;
    // No list is set for this bundle. Merging against nothing would drop each stored entry, so the
    // merge has to be left out.
    TestBundle bundle("2");
    Array stored = versionOneList();
    stored[0].set("value", true);
    writeWorkingCopy(stored);
    platform::Log::Capture log;
    auto& manager = SettingsManager::manager();
    EXPECT_EQ(readWorkingCopy(), Value(stored));
    EXPECT_TRUE(manager.boolSwitchSettingForKey("kA")->value());
    // The version is not marked as done, so a later start that does find the list can still merge.
    EXPECT_FALSE(UserDefaults::standard().boolForKey("2-settings-version"));
    EXPECT_TRUE(log.contains("not merged"));
}

TEST(SettingsManager, NoBundleListOnFirstStartGivesAnEmptyListAndALogLine) {
    platform::test::TempHome home;
    TestBundle bundle;
    platform::Log::Capture log;
    EXPECT_TRUE(SettingsManager::manager().settings().empty());
    EXPECT_TRUE(log.contains("COULDN'T FIND DEFAULT SETTINGS FILE: "));
}

TEST(SettingsManager, DamagedWorkingCopyFallsBackPerEntryAndKeepsTheOtherValues) {
    struct Case {
        const char* name;
        // Each damage function changes the stored list in place, and logged names the key that is
        // expected to fall back.
        std::function<void(Array&)> damage;  // on the stored list [kA YES, kB 1, kC NO]
        const char* logged;
    };
    const Case cases[] = {
        {"index out of range", [](Array& l) { l[1].set("value", 5); }, "kB"},
        {"negative default index", [](Array& l) { l[1].set("defaultValue", -1); }, "kB"},
        {"switch value of the wrong type", [](Array& l) { l[0].set("value", "YES"); }, "kA"},
        {"values not a list", [](Array& l) { l[1].set("values", "x,y"); }, "kB"},
        {"unknown type", [](Array& l) { l[0].set("type", "slider"); }, "kA"},
        {"controls of the wrong type", [](Array& l) { l[0].set("controls", 3); }, "kA"},
        {"key missing from the list", [](Array& l) { l.erase(l.begin()); }, "kA"},
        {"entry without its key", [](Array& l) { l[0].erase("key"); }, "kA"},
        {"entry not a dictionary", [](Array& l) { l[0] = Value("kA"); }, "kA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::test::TempHome home;
        TestBundle bundle("1");
        bundle.setList(versionOneList());
        // The mark makes this start a plain load. Damage met during a merge has a test of its own
        // further down.
        UserDefaults::standard().setBool("1-settings-version", true);
        // Each stored value is the opposite of the bundle's: kA true instead of false, kB 1
        // instead of 0, kC false instead of true. The result thus tells which source an entry came
        // from.
        Array stored = versionOneList();
        stored[0].set("value", true);
        stored[1].set("value", 1);
        stored[2].set("value", false);
        c.damage(stored);
        writeWorkingCopy(stored);

        platform::Log::Capture log;
        restart();
        auto& manager = SettingsManager::manager();
        ASSERT_EQ(manager.settings().size(), 3u) << keysOf(manager.settings());
        auto a = manager.boolSwitchSettingForKey("kA");
        auto b = manager.valueListSettingForKey("kB");
        ASSERT_TRUE(a && b);
        // The damaged setting takes the bundle's entry, the others keep the user's values.
        EXPECT_EQ(a->value(), std::string(c.logged) != "kA");
        EXPECT_EQ(b->selectedIndex(), std::string(c.logged) == "kB" ? 0 : 1);
        EXPECT_FALSE(manager.boolSwitchSettingForKey("kC")->value());
        bool logged = false;
        // Lines beginning with "key " are ordinary loading output and may name the setting as
        // well, so they do not count as a report of the damage.
        for (const auto& line : log.lines())
            if (line.find(c.logged) != std::string::npos && line.find("key ") != 0) logged = true;
        EXPECT_TRUE(logged);
    }
}

TEST(SettingsManager, UnreadableWorkingCopyGivesTheBundlesListWithoutDestroyingTheFile) {
    // The first content cannot be parsed at all. The second is a valid property list, but a
    // dictionary where a list of settings is expected.
    for (const std::string& bytes : {std::string("not a property list"), platform::PropertyList::serialize(Value::dictionary({{"kA", true}}))}) {
        SCOPED_TRACE(bytes);
        // Both ways of starting are tried: without the version mark the start has to merge, with
        // it the start just loads.
        for (bool merging : {false, true}) {
            platform::test::TempHome home;
            TestBundle bundle("1");
            bundle.setList(versionOneList());
            UserDefaults::standard().setBool("1-settings-version", !merging);
            FileUtil::writeFileAtomically(SettingsManager::workingCopyPath(), bytes);
            platform::Log::Capture log;
            restart();
            EXPECT_EQ(keysOf(SettingsManager::manager().settings()), "kA kB kC ");
            EXPECT_TRUE(log.contains("cannot be read"));
            // The unreadable file keeps its bytes, so starting the program does not destroy what
            // might still be recovered from it.
            EXPECT_EQ(FileUtil::readFile(SettingsManager::workingCopyPath()), bytes);
        }
    }
}

TEST(SettingsManager, DamageFoundWhileMergingIsRepairedOnLoad) {
    platform::test::TempHome home;
    TestBundle bundle("2");
    bundle.setList(versionOneList());
    Array stored = versionOneList();
    stored[0].set("value", true);
    // kB has two entries, so index 9 is out of range. The merge takes stored values over, and the
    // load after it puts the bundle's index 0 in place while kA keeps its stored true.
    stored[1].set("value", 9);
    writeWorkingCopy(stored);
    auto& manager = SettingsManager::manager();
    EXPECT_TRUE(manager.boolSwitchSettingForKey("kA")->value());
    EXPECT_EQ(manager.valueListSettingForKey("kB")->selectedIndex(), 0);
    // Saving then writes the repaired value, so the damage is gone from the file as well.
    manager.save();
    EXPECT_EQ(readWorkingCopy().at(1)["value"], Value(0));
}

TEST(SettingsManager, ResetRestoresTheBundleWithNewObjectsThenAppliesItsLanguage) {
    platform::test::TempHome home;
    TestBundle bundle;
    Array list = {listEntry("kAppLanguage", {"rus", "eng"}, 1), listEntry("kGameLanguage", {"0", "1"}, 0),
                  switchEntry("kA", false)};
    bundle.setList(list);
    auto& manager = SettingsManager::manager();
    // Moves away from the bundle's English, so that the reset has a language to restore.
    LanguageHandler::manager().setLanguage(0);
    auto oldA = manager.boolSwitchSettingForKey("kA");
    oldA->setValue(true);
    manager.save();

    int resets = 0;
    std::string languageDuringReset;
    auto token = NotificationCenter::defaultCenter().addObserver(settingsReset, nullptr, [&](const platform::Notification& n) {
        ++resets;
        EXPECT_EQ(n.object, nullptr);
        languageDuringReset = LanguageHandler::manager().curLang();
    });
    manager.reset();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(languageDuringReset, "rus");  // observers run before the language is applied again
    EXPECT_EQ(LanguageHandler::manager().curLang(), "eng");
    auto newA = manager.boolSwitchSettingForKey("kA");
    // Reset builds new setting objects, so a pointer kept from before goes on showing the old
    // object and has to be fetched again.
    EXPECT_NE(newA, oldA);
    EXPECT_FALSE(newA->value());
    // The bundle has the game language at 0; applying English after the reset moves it to 1.
    EXPECT_EQ(manager.valueListSettingForKey("kGameLanguage")->selectedIndex(), 1);
    // The file still equals the bundle's list, with the game language at 0, because that last move
    // happens in memory and is not saved by the reset.
    EXPECT_EQ(readWorkingCopy(), Value(list));
}

TEST(SettingsManager, CurrentStateIsZeroUntilTheManagerExistsAndNeverCreatesIt) {
    platform::test::TempHome home;
    TestBundle bundle;
    bundle.setList({listEntry("kB", {"x", "y"}, 1), switchEntry("kA", true)});
    // The bundle selects index 1, but without a manager the answer is 0. The missing working copy
    // shows that asking did not create one.
    EXPECT_EQ(SettingsManager::currentStateOfSettingWithFey("kB"), 0);
    EXPECT_FALSE(FileUtil::exists(SettingsManager::workingCopyPath()));
    SettingsManager::manager();
    EXPECT_EQ(SettingsManager::currentStateOfSettingWithFey("kB"), 1);
    // kA is switched on and still gives 0, as does an unknown key: the state reported here is the
    // selected index of a list.
    EXPECT_EQ(SettingsManager::currentStateOfSettingWithFey("kA"), 0);
    EXPECT_EQ(SettingsManager::currentStateOfSettingWithFey("kNone"), 0);
}

TEST(SettingsManager, ReachingTheManagerFromInsideItsCreationGivesTheSameInstance) {
    platform::test::TempHome home;
    TestBundle bundle;
    bundle.setList({switchEntry("kA", true), switchEntry("kC", false)});
    std::vector<const SettingsManager*> seen;
    std::vector<bool> found;
    // The observer is registered before the first access, so it runs in the middle of the
    // manager's creation and reaches for the manager from there.
    auto token = NotificationCenter::defaultCenter().addObserver(settingChanged, nullptr, [&](const platform::Notification&) {
        seen.push_back(&SettingsManager::manager());
        found.push_back(SettingsManager::manager().settingForKey("kA") != nullptr);
    });
    auto& manager = SettingsManager::manager();
    ASSERT_EQ(seen.size(), 2u);  // each switch announces its loaded value
    // Both calls from inside get the address that the outer call returns later, so no second
    // instance is made and the nested access does not block.
    EXPECT_EQ(seen[0], &manager);
    EXPECT_EQ(seen[1], &manager);
    EXPECT_EQ(found, (std::vector<bool>{false, false}));  // the list is not installed while loading
}

TEST(SettingsManager, ReadersOnOtherThreadsAlwaysFindTheirSettingDuringChangesAndResets) {
    platform::test::TempHome home;
    TestBundle bundle;
    bundle.setList({listEntry("kAppLanguage", {"rus", "eng"}, 0), listEntry("kPlayType", {"letterAndSound", "letter", "sound"}, 0),
                    switchEntry("kShortLetter", false)});
    auto& manager = SettingsManager::manager();
    std::atomic<bool> stop{false};
    std::atomic<int> misses{0}, reads{0};
    // The reader fetches both settings anew in each round, as other threads may do at any time. A
    // null result or an empty text counts as a miss, such as a reset would cause if it emptied the
    // list before refilling it.
    std::thread reader([&] {
        while (!stop) {
            auto type = SettingsManager::manager().valueListSettingForKey("kPlayType");
            auto shortLetter = SettingsManager::manager().boolSwitchSettingForKey("kShortLetter");
            if (!type || !shortLetter || type->value().empty()) ++misses;
            ++reads;
        }
    });
    // The index runs through 0, 1 and 2 while the switch alternates, and the rounds 0, 10, 20, 30
    // and 40 each replace the whole list by a reset.
    for (int i = 0; i < 50; ++i) {
        manager.valueListSettingForKey("kPlayType")->selectValueAtIndex(i % 3);
        manager.boolSwitchSettingForKey("kShortLetter")->setValue(i % 2);
        if (i % 10 == 0) manager.reset();
    }
    while (reads < 100) std::this_thread::yield();
    // The stop comes after at least 100 reads, so the result cannot be a mere lack of misses from
    // a thread that hardly ran. Joining before the check makes the count final.
    stop = true;
    reader.join();
    EXPECT_EQ(misses, 0);
}
