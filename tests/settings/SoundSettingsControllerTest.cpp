// The sound settings screen: its layouts with sound on and off, the play-type rows, the way to the
// voice recording through the picker of downloaded sets, and the paper behind the rows.
#include <gtest/gtest.h>

#include "SettingsTestSupport.h"
#include "cards/RecordController.h"
#include "core/cards/ImageHelpers.h"
#include "platform/ui/Switch.h"
#include "settings/SetPickController.h"
#include "settings/SoundSettingsController.h"
#include "support/PaperBehind.h"

using namespace settings_screens_test;

namespace {

// Opens the sound screen over the real catalogue and works its rows through taps. The sound switch
// decides the layout, so the tests that rely on section numbers past 1 set it before open().
class SoundSettingsControllerTest : public SettingsScreenFixture {
protected:
    std::shared_ptr<SoundSettingsController> screen;

    void SetUp() override {
        SettingsScreenFixture::SetUp();
        // Runs after the base set-up, which resets the settings and the language; the catalogue is
        // needed because the way to the recording screen lists its sets.
        loadCatalogue();
    }
    void open() {
        screen = std::make_shared<SoundSettingsController>();
        push(screen);
    }
    TableView& table() { return *screen->tableView(); }
    void tapSoundSwitch() {
        // The switch itself is tapped, not the middle of the row. The path {1, 0} holds in both
        // layouts, so the same helper turns the sound off and on again.
        driver->tap(centerOf(*switchRow(table(), {1, 0})->switcher()));
        settle();
    }
    // Names a switch row by its setting's key. A row that is no switch, or has no setting, gives a
    // placeholder text, so the check fails instead of a null pointer being followed.
    std::string switchKey(const IndexPath& row) {
        auto cell = switchRow(table(), row);
        return cell && cell->setting() ? cell->setting()->key() : "<none>";
    }
};

}  // namespace

TEST_F(SoundSettingsControllerTest, WithSoundOnFiveSectionsWithSoundOffThree) {
    switchSetting(settingSoundOn)->setValue(true);
    open();
    EXPECT_EQ(screen->title(), text("MENU_TITLE_0"));
    // Music, sound, play type, magic sounds and recording. The play-type section has 4 rows: three
    // values and then the short-letter switch.
    EXPECT_EQ(rowsPerSection(table()), (std::vector<int>{1, 1, 4, 1, 1}));
    EXPECT_EQ(switchKey({0, 0}), settingMusicOn);
    EXPECT_EQ(switchKey({1, 0}), settingSoundOn);
    EXPECT_EQ(rowText(table(), {2, 0}), text("kPlayTypeValue0"));
    EXPECT_EQ(rowText(table(), {2, 2}), text("kPlayTypeValue2"));
    EXPECT_EQ(switchKey({2, 3}), settingShortLetter);
    EXPECT_EQ(switchKey({3, 0}), settingMagicSounds);
    EXPECT_EQ(rowText(table(), {4, 0}), text("RECORD_VOICE"));
    EXPECT_EQ(screen->titleForHeaderInSection(table(), 2), text("kPlayType"));
    EXPECT_EQ(screen->titleForHeaderInSection(table(), 3), "");

    tapSoundSwitch();
    EXPECT_FALSE(switchSetting(settingSoundOn)->value());
    // Sections 2 and 3 of the full layout are gone, so the recording entry moves from section 4 to
    // section 2.
    EXPECT_EQ(rowsPerSection(table()), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(rowText(table(), {2, 0}), text("RECORD_VOICE"));
    EXPECT_EQ(screen->titleForHeaderInSection(table(), 2), "");

    tapSoundSwitch();
    EXPECT_EQ(rowsPerSection(table()), (std::vector<int>{1, 1, 4, 1, 1}));
    EXPECT_EQ(screen->titleForHeaderInSection(table(), 2), text("kPlayType"));
}

TEST_F(SoundSettingsControllerTest, APlayTypeRowSelectsItsValueAndTheCheckmarkMoves) {
    // A known start, so that the pick of row 2 is a real change and the mark has to leave row 0.
    listSetting(settingPlayType)->selectValueAtIndex(0);
    switchSetting(settingSoundOn)->setValue(true);
    open();
    EXPECT_TRUE(checked(table(), {2, 0}));
    tapRow(table(), {2, 2});
    EXPECT_EQ(listSetting(settingPlayType)->selectedIndex(), 2);
    EXPECT_FALSE(checked(table(), {2, 0}));
    EXPECT_TRUE(checked(table(), {2, 2}));
}

TEST_F(SoundSettingsControllerTest, TheRecordEntryOpensThePickerOfDownloadedSetsAndAPickTheRecordingScreen) {
    set("1")->setState(CardSet::kNotDownloaded);
    switchSetting(settingSoundOn)->setValue(true);
    open();
    tapRow(table(), {4, 0});
    auto* picker = dynamic_cast<SetPickController*>(navigation->topViewController());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->userInfo(), "Record");
    EXPECT_EQ(picker->title(), text("RECORD_VOICE"));
    ASSERT_EQ(picker->cardSetsToDisplay().size(), 1u);
    EXPECT_EQ(picker->cardSetsToDisplay()[0], set("0"));
    // Opening the picker sends ForceStop once; its counterpart ForcePlay joins the list once the
    // picker has been popped below.
    EXPECT_EQ(menu->calls, std::vector<std::string>{"ForceStop"});

    tapRow(*picker->tableView(), {0, 0});
    auto* recording = dynamic_cast<RecordController*>(navigation->topViewController());
    ASSERT_NE(recording, nullptr);
    EXPECT_EQ(recording->cards()->allCards().size(), set("0")->getCards()->allCards().size());
    // The root, the sound screen, the picker and the recording screen make 4, so index 2 is the
    // picker, still under what it opened.
    ASSERT_EQ(navigation->viewControllers().size(), 4u);
    EXPECT_EQ(navigation->viewControllers()[2].get(), picker);

    navigation->popViewController(true);
    settle();
    navigation->popViewController(true);
    settle();
    EXPECT_EQ(navigation->topViewController(), screen.get());
    EXPECT_EQ(menu->calls, (std::vector<std::string>{"ForceStop", "ForcePlay"}));
}

TEST_F(SoundSettingsControllerTest, WithSoundOffTheRecordEntryOpensThePickerAndLeavesThePlayTypeAlone) {
    // In the short layout the recording entry sits at {2, 0}, the place of play-type value 0 in
    // the full one. Starting from 1, a tap wrongly taken for a play-type pick would show as a
    // change to 0.
    listSetting(settingPlayType)->selectValueAtIndex(1);
    switchSetting(settingSoundOn)->setValue(false);
    open();
    tapRow(table(), {2, 0});
    auto* picker = dynamic_cast<SetPickController*>(navigation->topViewController());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->cardSetsToDisplay().size(), 2u);
    EXPECT_EQ(listSetting(settingPlayType)->selectedIndex(), 1);
    EXPECT_EQ(menu->count("ForceStop"), 1);
}

// The paper picture shows between and beside the groups: the table's background view on a tablet,
// a view under the clear table on a phone.
TEST_F(SoundSettingsControllerTest, TheRenderedScreenShowsThePaperBehindTheRows) {
    for (bool tablet : {true, false}) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        // Each round gets a new window, which replaces the driver and the navigation, so the
        // screen has to be opened afresh after it.
        makeWindow(tablet, tablet ? 1 : 2);
        open();
        auto paper = ImageHelpers::imageWithResourceName("tableBg");
        ASSERT_NE(paper, nullptr);
        // A strip left of the groups (set in 45 points on a tablet, 10 on a phone).
        EXPECT_LT(testsupport::paperMismatch(driver->render(), *screen->view(), *paper, 6), 0.02);
        // The rows themselves are white over it.
        const auto row = driver->pixel(driver->centerOfRow(table(), {0, 0}) + Point(20, 0));
        EXPECT_GT(row.red, 240);
        EXPECT_GT(row.blue, 240);
    }
}
