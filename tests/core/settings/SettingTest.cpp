/*
 * Exercises single settings and the controls through which one setting forces the value of another
 * and locks it. Setting a value posts a notification, then the controls are applied to their
 * targets, which post in turn and may have controls of their own. The targets are found by key
 * through the settings manager, so those tests load a list into it first. Serialization and index
 * checks work on settings built straight from a dictionary, without a manager.
 */
#include <gtest/gtest.h>

#include <map>

#include "SettingsTestBundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"

using namespace settings_test;
using platform::NotificationCenter;

namespace {

// Counts "notificationSettingChanged" per sender.
class ChangeCounter {
public:
    // A null sender subscribes to all settings at once, and each notification is counted under the
    // address of the object that sent it.
    ChangeCounter()
        : token_(NotificationCenter::defaultCenter().addObserver(
              settingChanged, nullptr, [this](const platform::Notification& n) { ++counts_[n.object]; })) {}
    // The map is keyed by untyped addresses, so the pointer is brought to the Setting base before
    // the look-up. A setting that never posted counts as 0.
    int operator()(const std::shared_ptr<Setting>& s) const {
        auto it = counts_.find(static_cast<const Setting*>(s.get()));
        return it == counts_.end() ? 0 : it->second;
    }
    void clear() { counts_.clear(); }

private:
    std::map<const void*, int> counts_;
    platform::ObserverToken token_;
};

}  // namespace

TEST(Setting, SwitchForcesAndFreesTheListItControls) {
    platform::test::TempHome home;
    TestBundle bundle;
    // control takes the target's key, the controlling value and the value to force: while kSwitch
    // is on, kList is held at index 1 and disabled.
    bundle.setList({switchEntry("kSwitch", false, {control("kList", true, 1)}), listEntry("kList", {"a", "b", "c"}, 0)});
    auto& manager = SettingsManager::manager();
    auto toggle = manager.boolSwitchSettingForKey("kSwitch");
    auto list = manager.valueListSettingForKey("kList");
    ASSERT_TRUE(toggle && list);
    ChangeCounter changes;

    toggle->setValue(true);
    EXPECT_EQ(list->selectedIndex(), 1);
    EXPECT_EQ(list->value(), "b");
    EXPECT_FALSE(list->enabled());
    EXPECT_EQ(changes(list), 2);  // its own setter, then the control
    EXPECT_EQ(changes(toggle), 1);

    changes.clear();
    // Switching off matches no forced value, so the list is enabled again but is not put back to
    // index 0. It posts once, since its value setter does not run.
    toggle->setValue(false);
    EXPECT_TRUE(list->enabled());
    EXPECT_EQ(list->selectedIndex(), 1);
    EXPECT_EQ(changes(list), 1);
    EXPECT_EQ(changes(toggle), 1);
}

TEST(Setting, SelectingTheSameIndexStillPostsAndReappliesControls) {
    platform::test::TempHome home;
    TestBundle bundle;
    bundle.setList({listEntry("kList", {"a", "b"}, 0, {control("kSwitch", 0, true)}), switchEntry("kSwitch", false)});
    auto& manager = SettingsManager::manager();
    auto list = manager.valueListSettingForKey("kList");
    auto toggle = manager.boolSwitchSettingForKey("kSwitch");
    ChangeCounter changes;

    // Index 0 is selected already, so the value does not change. The control still runs, which
    // makes it possible to re-apply controls by setting the current value again.
    list->selectValueAtIndex(0);
    EXPECT_EQ(changes(list), 1);
    EXPECT_TRUE(toggle->value());
    EXPECT_FALSE(toggle->enabled());

    changes.clear();
    list->selectValueAtIndex(1);
    EXPECT_EQ(list->value(), "b");
    EXPECT_TRUE(toggle->enabled());
    EXPECT_TRUE(toggle->value());  // a freed setting keeps its value
    EXPECT_EQ(changes(toggle), 1);
}

TEST(Setting, ControlsChainAndIgnoreUnknownOrOutOfRangeTargets) {
    platform::test::TempHome home;
    TestBundle bundle;
    // kFirst names an unknown key, an index 7 that a list of two entries lacks, and kSecond. The
    // first two must not stop the third: kSecond turns on and thereby forces kList to index 1.
    bundle.setList({switchEntry("kFirst", false,
                                {control("kNobody", true, true), control("kList", true, 7), control("kSecond", true, true)}),
                    switchEntry("kSecond", false, {control("kList", true, 1)}), listEntry("kList", {"a", "b"}, 0)});
    auto& manager = SettingsManager::manager();
    platform::Log::Capture log;
    manager.boolSwitchSettingForKey("kFirst")->setValue(true);
    // The out-of-range control is skipped; the second control's target applies its own control in turn.
    EXPECT_TRUE(log.contains("outside its entries"));
    EXPECT_TRUE(manager.boolSwitchSettingForKey("kSecond")->value());
    EXPECT_EQ(manager.valueListSettingForKey("kList")->selectedIndex(), 1);
    EXPECT_FALSE(manager.valueListSettingForKey("kList")->enabled());
}

TEST(Setting, DictionaryRoundTripAndAbsentEnabledMeansDisabled) {
    Value switchDict = switchEntry("kSwitch", true, {control("kList", true, 1)});
    switchDict.erase("enabled");
    auto toggle = Setting::newSettingWithDictionary(switchDict);
    EXPECT_EQ(toggle->type(), Setting::kBoolSwitch);
    EXPECT_FALSE(toggle->enabled());
    // Serializing writes "enabled" out explicitly, so a setting loaded without the key comes back
    // with false.
    switchDict.set("enabled", false);
    EXPECT_EQ(toggle->serialize(), switchDict);

    Value listDict = listEntry("kList", {"a", "b"}, 1);
    // The default index 0 differs from the selected index 1, so mixing up the two fields would be
    // noticed.
    listDict.set("defaultValue", 0);
    auto list = std::dynamic_pointer_cast<ValueListSetting>(Setting::newSettingWithDictionary(listDict));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->value(), "b");
    EXPECT_EQ(list->defaultSelectedIndex(), 0);
    EXPECT_EQ(list->valueTitleAtIndex(0), "title a");
    EXPECT_EQ(list->serialize(), listDict);  // no "controls" key when there are none
}

TEST(SettingDeathTest, IndexOutsideTheEntriesStopsTheProgram) {
    // In this style the test program is started anew for each death check instead of being forked
    // in its current state, which matters once other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto list = std::dynamic_pointer_cast<ValueListSetting>(
        Setting::newSettingWithDictionary(listEntry("kList", {"a", "b"}, 0)));
    // Two entries allow the indexes 0 and 1. The index equal to the count and the negative one
    // stop at the same check, so both messages match one pattern.
    EXPECT_DEATH(list->selectValueAtIndex(2), "index_ >= 0");
    EXPECT_DEATH(list->valueTitleAtIndex(-1), "index_ >= 0");
    EXPECT_DEATH(Setting::typeForString("slider"), "valuesList");
}
