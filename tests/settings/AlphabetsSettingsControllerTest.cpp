// The alphabet settings screen: its sections with kid mode off and on, following the kid-mode row,
// and the one announcement per toggle however often the table was reloaded.
#include <gtest/gtest.h>

#include "SettingsTestSupport.h"
#include "platform/ui/Switch.h"
#include "settings/AlphabetsSettingsController.h"

using namespace settings_screens_test;

namespace {

// Runs the alphabet settings screen through taps and changes made from code, and checks that its
// sections follow kid mode. Section 0 holds the kid-mode switch, and the later sections each list
// the values of one setting, with a check mark on the chosen one. Turning kid mode on takes the
// tap action's section out, so the section after it moves up by one and the same index path then
// means another setting. The base fixture counts the kid-mode announcements, which shows whether a
// reloaded table answers a toggle more than once.
class AlphabetsSettingsControllerTest : public SettingsScreenFixture {
protected:
    std::shared_ptr<AlphabetsSettingsController> screen;

    void open() {
        screen = std::make_shared<AlphabetsSettingsController>();
        push(screen);
    }
    TableView& table() { return *screen->tableView(); }
    void tapKidModeSwitch() {
        driver->tap(centerOf(*switchRow(table(), {0, 0})->switcher()));
        settle();
    }
    std::vector<std::string> headers() {
        std::vector<std::string> texts;
        for (int s = 0; s < table().numberOfSections(); ++s) texts.push_back(screen->titleForHeaderInSection(table(), s));
        return texts;
    }
};

}  // namespace

TEST_F(AlphabetsSettingsControllerTest, KidModeHidesTheTapActionAndTheViewerChoiceMovesUp) {
    switchSetting(settingKidMode)->setValue(false);
    // Picks the second value, so that its check mark can be followed from section 3 to section 2
    // and a later tap on the first value is a real change.
    listSetting(settingFlipAnimation)->selectValueAtIndex(1);
    open();
    EXPECT_EQ(screen->title(), text("MENU_TITLE_1"));
    EXPECT_EQ(rowsPerSection(table()), (std::vector<int>{1, 2, 2, 2}));
    EXPECT_EQ(headers(), (std::vector<std::string>{"", text("kRandomCardOrder"), text("kTapAction"), text("kFlipAnimation")}));
    EXPECT_EQ(rowText(table(), {2, 1}), text("kTapActionValue1"));
    EXPECT_TRUE(checked(table(), {3, 1}));

    tapKidModeSwitch();
    ASSERT_TRUE(switchSetting(settingKidMode)->value());
    EXPECT_EQ(rowsPerSection(table()), (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(headers(), (std::vector<std::string>{"", text("kRandomCardOrder"), text("kFlipAnimation")}));
    EXPECT_EQ(rowText(table(), {2, 0}), text("kFlipAnimationValue0"));
    EXPECT_TRUE(checked(table(), {2, 1}));
    tapRow(table(), {2, 0});
    // The index goes from 1 to 0, so the tap in section 2 reached the flip setting and not the tap
    // action that stood there before.
    EXPECT_EQ(listSetting(settingFlipAnimation)->selectedIndex(), 0);
    EXPECT_EQ(listSetting(settingTapAction)->selectedIndex(), 0);
    EXPECT_TRUE(checked(table(), {2, 0}));

    tapKidModeSwitch();
    EXPECT_EQ(rowsPerSection(table()), (std::vector<int>{1, 2, 2, 2}));
    EXPECT_EQ(screen->settingKeyForSection(2), settingTapAction);
    EXPECT_EQ(screen->settingKeyForSection(3), settingFlipAnimation);
    // The value chosen in section 2 under kid mode is still the chosen one now that its section is
    // back at 3.
    EXPECT_TRUE(checked(table(), {3, 0}));
}

TEST_F(AlphabetsSettingsControllerTest, ValueRowsSelectTheirSectionsSetting) {
    listSetting(settingRandomCardOrder)->selectValueAtIndex(0);
    open();
    tapRow(table(), {1, 1});
    EXPECT_EQ(listSetting(settingRandomCardOrder)->value(), "random");
    EXPECT_TRUE(checked(table(), {1, 1}));
    EXPECT_FALSE(checked(table(), {1, 0}));
    tapRow(table(), {2, 1});
    EXPECT_EQ(listSetting(settingTapAction)->value(), "playSound:");
}

TEST_F(AlphabetsSettingsControllerTest, EachToggleIsAnnouncedOnceAlsoAfterReloads) {
    open();
    // If rows from before a reload went on observing the setting, one toggle would be counted
    // several times.
    table().reloadData();
    settle();
    table().reloadData();
    settle();
    tapKidModeSwitch();
    EXPECT_EQ(kidModeAnnouncements, 1);
    tapKidModeSwitch();
    EXPECT_EQ(kidModeAnnouncements, 2);
    // Kid mode changed elsewhere (a controlling setting, another screen) reaches the screen too.
    switchSetting(settingKidMode)->setValue(true);
    EXPECT_EQ(kidModeAnnouncements, 3);
    // The two taps cancelled each other, so the change from code turned kid mode on: four sections
    // become three, without a settle() in between.
    EXPECT_EQ(table().numberOfSections(), 3);
}
