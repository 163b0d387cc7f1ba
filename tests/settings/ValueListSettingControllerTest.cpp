// The value picker over the real settings list: its rows and flags, the language pick and what
// follows it, a pick of the row already checked, reused rows, and the play-type form.
#include <gtest/gtest.h>

#include "SettingsTestSupport.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "settings/ValueListSettingController.h"

using namespace settings_screens_test;

namespace {

class CountingDelegate : public ValueListSettingControllerDelegate {
public:
    void valueChanged() override { ++calls; }
    int calls = 0;
};

// Opens the picker on a real setting and counts what a pick sets off: delegate calls, change
// announcements for that one setting and, through the menu, language calls.
class ValueListSettingControllerTest : public SettingsScreenFixture {
protected:
    std::shared_ptr<ValueListSettingController> picker;
    std::shared_ptr<CountingDelegate> delegate = std::make_shared<CountingDelegate>();
    int announcements = 0;
    platform::ObserverToken announced;

    void open(const std::string& key) {
        picker = std::make_shared<ValueListSettingController>(listSetting(key));
        picker->setDelegate(delegate);
        push(picker);
        auto setting = listSetting(key);
        // Added after the push, so announcements made while the screen is built don't count. The
        // observer is bound to this setting's object, which leaves out changes of other settings;
        // opening again replaces the token but keeps the count.
        announced = platform::NotificationCenter::defaultCenter().addObserver(
            settingChanged, static_cast<const Setting*>(setting.get()),
            [this](const platform::Notification&) { ++announcements; });
    }
    TableView& table() { return *picker->tableView(); }

    // The flags and the label a row shows: "flag0@50 flag1@... label@x=text".
    std::string rowContent(int row) {
        auto cell = table().cellForRowAtIndexPath({0, row});
        if (!cell) return "<no cell>";
        std::string shown;
        for (const auto& view : cell->contentView().subviews()) {
            // Views with tag 0 are passed over; the rest are written down in the order of the
            // subviews, so that order is part of what the tests compare.
            if (!view->tag()) continue;
            const int x = int(view->frame().x());
            if (auto* flag = dynamic_cast<ImageView*>(view.get()))
                for (int d = 0; d < 3; ++d)
                    if (flag->image() == Image::named("flag" + std::to_string(d) + ".png"))
                        shown += "flag" + std::to_string(d) + "@" + std::to_string(x) + " ";
            if (auto* label = dynamic_cast<Label*>(view.get())) shown += "label@" + std::to_string(x) + "=" + label->text();
        }
        return shown;
    }
};

}  // namespace

TEST_F(ValueListSettingControllerTest, EachValueShowsItsFlagsItsTitleAndTheCheckmarkOnTheSelectedOne) {
    for (bool tablet : {true, false}) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        makeWindow(tablet);
        open(settingAppLanguage);
        EXPECT_EQ(picker->title(), text("kAppLanguage"));
        ASSERT_EQ(table().numberOfSections(), 1);
        ASSERT_EQ(table().numberOfRowsInSection(0), 2);
        // A second flag sits 60 points after the first, and the label starts 50 after the last
        // flag. On a tablet that gives 50 and 100 for one flag, and 50, 110 and 160 for two; a
        // phone starts at 30 and so ends at 80 and 140.
        const std::string x0 = tablet ? "50" : "30", x1 = tablet ? "110" : "90";
        EXPECT_EQ(rowContent(0), "flag0@" + x0 + " label@" + (tablet ? "100" : "80") + "=" + text("kAppLanguageValue0"));
        EXPECT_EQ(rowContent(1), "flag1@" + x0 + " flag2@" + x1 + " label@" + (tablet ? "160" : "140") + "=" +
                                     text("kAppLanguageValue1"));
        EXPECT_TRUE(checked(table(), {0, 0}));
        EXPECT_FALSE(checked(table(), {0, 1}));
        EXPECT_EQ(table().cellForRowAtIndexPath({0, 1})->selectionStyle(), TableViewCellSelectionStyle::None);
    }
}

TEST_F(ValueListSettingControllerTest, PickingEnglishSwitchesTheLanguageAndRetitlesAtOnce) {
    open(settingAppLanguage);
    tapRow(table(), {0, 1});
    EXPECT_EQ(listSetting(settingAppLanguage)->selectedIndex(), 1);
    EXPECT_EQ(LanguageHandler::manager().curLang(), "eng");
    // The game language was not tapped: it follows the interface language.
    EXPECT_EQ(listSetting(settingGameLanguage)->selectedIndex(), 1);
    EXPECT_EQ(menu->calls, std::vector<std::string>{"LanguageChanged"});
    EXPECT_EQ(delegate->calls, 1);
    // Written out in English rather than asked from text(), so the check doesn't lean on the
    // string lookup that the pick has just switched.
    EXPECT_EQ(picker->title(), "Language");
    // The screen at the root of the stack is retitled too, although the picker covers it.
    EXPECT_EQ(navigation->viewControllers().front()->navigationItem().title(), "Settings");
    EXPECT_TRUE(checked(table(), {0, 1}));
    EXPECT_FALSE(checked(table(), {0, 0}));
}

TEST_F(ValueListSettingControllerTest, PickingTheCheckedRowAgainStillSelectsAppliesAndTells) {
    open(settingAppLanguage);
    // Row 0 is already checked, so the value stays the same, yet the pick goes the whole way: one
    // announcement, one LanguageChanged and one delegate call.
    tapRow(table(), {0, 0});
    EXPECT_EQ(announcements, 1);
    EXPECT_EQ(menu->count("LanguageChanged"), 1);
    EXPECT_EQ(delegate->calls, 1);
    EXPECT_EQ(LanguageHandler::manager().curLang(), "rus");
    EXPECT_TRUE(checked(table(), {0, 0}));
}

TEST_F(ValueListSettingControllerTest, ReusedRowsShowOnlyTheirOwnFlags) {
    open(settingAppLanguage);
    // The text includes the titles, and the second of the picks (0, 1, 0) switches to English, so
    // the comparison also needs the value titles to read the same in both languages.
    const std::string first = rowContent(0), second = rowContent(1);
    for (int reload = 0; reload < 3; ++reload) {
        tapRow(table(), {0, reload % 2});  // each pick reloads: the rows come back from the pool
        EXPECT_EQ(rowContent(0), first);
        EXPECT_EQ(rowContent(1), second);
    }
}

// No screen opens this form; its pick leaves the interface language alone.
TEST_F(ValueListSettingControllerTest, ThePlayTypeFormAddsTheShortLetterSwitchAndKeepsTheLanguage) {
    open(settingPlayType);
    EXPECT_TRUE(picker->isPlayType());
    EXPECT_EQ(rowsPerSection(table()), (std::vector<int>{3, 1}));
    auto shortLetter = switchRow(table(), {1, 0});
    ASSERT_NE(shortLetter, nullptr);
    // Compares pointers: the switch row must work on the manager's own setting, not on a copy with
    // the same key.
    EXPECT_EQ(shortLetter->setting(), switchSetting(settingShortLetter));
    tapRow(table(), {0, 1});
    EXPECT_EQ(listSetting(settingPlayType)->selectedIndex(), 1);
    EXPECT_EQ(LanguageHandler::manager().curLang(), "rus");
    EXPECT_EQ(menu->count("LanguageChanged"), 0);
    EXPECT_EQ(delegate->calls, 1);
}
