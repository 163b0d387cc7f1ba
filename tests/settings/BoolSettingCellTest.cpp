// The switch row on a small settings screen of its own: taps on the switch, changes made from code,
// a row given nothing, rows put into the reuse pool; and the settings frame's picture behind it.
#include <gtest/gtest.h>

#include "SettingsTestSupport.h"
#include "core/base/Globals.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "settings/SettingsScreenFrame.h"

using namespace settings_screens_test;

namespace {

// One switch row per key, in one section each, reused from the table's pool.
class SwitchRowsScreen : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    explicit SwitchRowsScreen(std::vector<std::string> keys) : keys(std::move(keys)) {}
    void loadView() override {
        // shared_from_this() needs a shared_ptr that already owns the screen, so the screen has to
        // be made with make_shared, as open() does. The screen is both the data source and the
        // delegate of its table.
        auto self = std::static_pointer_cast<SwitchRowsScreen>(shared_from_this());
        table = SettingsScreenFrame::loadView(*this, "SETTINGS", self, self);
    }
    int numberOfSectionsInTableView(TableView&) override { return int(keys.size()); }
    int numberOfRowsInSection(TableView&, int) override { return 1; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override {
        // The section number is the index into keys, and at() throws if the two ever disagree.
        // Passing the table lets the row come from its reuse pool.
        return SettingsScreenFrame::switchCell(keys.at(size_t(indexPath.section)), &tableView);
    }
    // Open to the tests, which change it and then call reloadData() to make the table ask again.
    std::vector<std::string> keys;
    // Set by loadView(), so it is null until the screen's view has been loaded.
    std::shared_ptr<TableView> table;
};

class BoolSettingCellTest : public SettingsScreenFixture {
protected:
    std::shared_ptr<SwitchRowsScreen> screen;

    void open(std::vector<std::string> keys) {
        screen = std::make_shared<SwitchRowsScreen>(std::move(keys));
        push(screen);
    }
    // Looks the row up on each call, since a reload may put another cell object in the same place.
    std::shared_ptr<BoolSettingCell> row(int section) { return switchRow(*screen->table, {section, 0}); }
    void tapSwitch(int section) {
        driver->tap(centerOf(*row(section)->switcher()));
        settle();
    }
};

}  // namespace

TEST_F(BoolSettingCellTest, TheShippedRowShowsTheSettingAndItsSwitch) {
    // Only music is turned off, so the two rows must show different states, each from its own
    // setting.
    switchSetting(settingMusicOn)->setValue(false);
    open({settingMusicOn, settingSoundOn});
    auto music = row(0);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->reuseIdentifier(), "boolSettingCell");
    EXPECT_EQ(music->selectionStyle(), TableViewCellSelectionStyle::None);
    EXPECT_EQ(music->label()->text(), text("kMusicOn"));
    // The comparison above would also pass if both texts were empty.
    EXPECT_FALSE(music->label()->text().empty());
    EXPECT_EQ(music->label()->font().name(), "PTSans-Regular");
    EXPECT_EQ(music->label()->textColor(), Color::black());
    EXPECT_FALSE(music->switcher()->isOn());
    EXPECT_TRUE(row(1)->switcher()->isOn());
    EXPECT_EQ(screen->title(), text("SETTINGS"));
    EXPECT_EQ(screen->table->rowHeight(), 44);
}

TEST_F(BoolSettingCellTest, TogglingMusicSendsOneMusicChangedAndKidModePostsOneAnnouncement) {
    open({settingMusicOn, settingKidMode});
    tapSwitch(0);
    EXPECT_FALSE(switchSetting(settingMusicOn)->value());
    // Compares the whole list of calls, so any other message to the menu would fail here as well.
    EXPECT_EQ(menu->calls, std::vector<std::string>{"MusicChanged"});
    EXPECT_EQ(kidModeAnnouncements, 0);

    tapSwitch(1);
    EXPECT_TRUE(switchSetting(settingKidMode)->value());
    EXPECT_EQ(kidModeAnnouncements, 1);
    // Still one: the kid-mode toggle sends no music message of its own.
    EXPECT_EQ(menu->count("MusicChanged"), 1);
}

TEST_F(BoolSettingCellTest, AValueSetFromCodeMovesTheVisibleSwitch) {
    open({settingShortLetter});
    auto shortLetter = switchSetting(settingShortLetter);
    ASSERT_FALSE(row(0)->switcher()->isOn());
    shortLetter->setValue(true);
    // Checked without a settle() in between: the switch follows the setting within the setValue()
    // call.
    EXPECT_TRUE(row(0)->switcher()->isOn());
    // A disabled setting still takes values from code; its switch follows the value and is
    // disabled too.
    shortLetter->setEnabled(false);
    shortLetter->setValue(false);
    EXPECT_FALSE(row(0)->switcher()->isOn());
    EXPECT_FALSE(row(0)->switcher()->isEnabled());
}

TEST_F(BoolSettingCellTest, ARowGivenNothingObservesNothing) {
    auto cell = BoolSettingCell::cellFromInterfaceFile();
    ASSERT_NE(cell, nullptr);
    cell->setSetting(switchSetting(settingKidMode));
    // Taking the setting away has to end the observation begun one line earlier.
    cell->setSetting(nullptr);
    EXPECT_EQ(cell->setting(), nullptr);
    const bool shown = cell->switcher()->isOn();
    // Set to the opposite of what the switch shows, so a row still observing would be caught: if
    // it shows off, the setting goes on and the switch must stay off.
    switchSetting(settingKidMode)->setValue(!shown);
    EXPECT_EQ(cell->switcher()->isOn(), shown);
    EXPECT_EQ(kidModeAnnouncements, 0);
    cell->switchSetting();  // a stray action of a row without a setting changes nothing
    EXPECT_EQ(switchSetting(settingKidMode)->value(), !shown);
}

TEST_F(BoolSettingCellTest, RowsPutIntoThePoolLetTheirSettingGo) {
    open({settingKidMode, settingMusicOn});
    // Weak pointers, so the test itself does not keep the rows alive and the table alone decides
    // whether they live on.
    std::weak_ptr<BoolSettingCell> first = row(0), second = row(1);
    screen->table->reloadData();
    settle();
    screen->table->reloadData();
    settle();
    // Every row shown once and pooled twice: only the rows on screen answer.
    switchSetting(settingKidMode)->setValue(true);
    switchSetting(settingMusicOn)->setValue(false);
    // A pooled row that still held its setting would answer beside the visible one and raise these
    // counts above one.
    EXPECT_EQ(kidModeAnnouncements, 1);
    EXPECT_EQ(menu->count("MusicChanged"), 1);

    // Off screen for good (the rows wait in the pool), none of them answers.
    screen->keys.clear();
    screen->table->reloadData();
    settle();
    switchSetting(settingKidMode)->setValue(false);
    switchSetting(settingMusicOn)->setValue(true);
    // Both settings have just changed back, yet the counts stay where they were.
    EXPECT_EQ(kidModeAnnouncements, 1);
    EXPECT_EQ(menu->count("MusicChanged"), 1);
    for (const auto& weak : {first, second}) {
        // The table may have dropped a row instead of keeping it; only one that still exists can
        // be asked for its setting.
        if (auto pooled = weak.lock()) {
            EXPECT_EQ(pooled->setting(), nullptr);
        }
    }
}

// The frame's picture: the table's background view on a tablet, a view under the table on a phone.
TEST_F(BoolSettingCellTest, TheFrameLaysTheTableOverTheTableBackground) {
    for (bool tablet : {true, false}) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        // The window comes first, then a new screen in it, so each pass sees the frame built for
        // its own device.
        makeWindow(tablet);
        open({settingMusicOn});
        auto& table = *screen->table;
        // On a phone the picture is the first subview, which lies beneath the later ones. A view
        // of another class would give null and stop at the next check.
        auto* picture = dynamic_cast<ImageView*>(tablet ? table.backgroundView().get()
                                                        : screen->view()->subviews().front().get());
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(picture->image(), nullptr);
        EXPECT_EQ(screen->view()->subviews().back().get(), &table);
        // On a tablet the picture belongs to the table, which leaves the table as the only
        // subview; on a phone there are the picture and the table.
        EXPECT_EQ(screen->view()->subviews().size(), tablet ? 1u : 2u);
        EXPECT_EQ(table.style(), TableViewStyle::Grouped);
        EXPECT_FALSE(table.isOpaque());
        EXPECT_TRUE(screen->shouldAutorotateToInterfaceOrientation(kOrientationLandscapeLeft));
        EXPECT_FALSE(screen->shouldAutorotateToInterfaceOrientation(kOrientationPortrait));
    }
}
