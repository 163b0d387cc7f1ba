// The three games' settings screens over the real settings list: their rows, the value picks, the
// records alert, what the next deal takes from them, and the paper behind the rendered rows.
#include <gtest/gtest.h>

#include "GameScreenTestSupport.h"
#include "core/cards/ImageHelpers.h"
#include "games/MatchSettingsController.h"
#include "games/MatchSettingsController3.h"
#include "games/MatchSettingsController4.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "settings/BoolSettingCell.h"
#include "support/DeviceGlobals.h"
#include "support/PaperBehind.h"

using namespace games_test;
using namespace platform::ui;

namespace {

// Runs the settings screens in a test window and checks them against the settings list, the stored
// records and the games dealt afterwards. Each test sets its starting values, opens a
// SettingsWindow, taps rows by section and row, and reads the cells, settings or defaults back.
// Expected texts come from the same language keys as the screen's, so the checks don't depend on
// the language. Settings and records are shared by all the screens, which is why the fixture
// resets the settings manager before every test.
std::string text(const std::string& key) { return LanguageHandler::manager().stringForKey(key); }

// What differs between the games. The title is a language key; source, kind and sayName are
// setting keys, and the first two also serve as the language keys of their section headings. A
// value's text is found under the key plus its number, such as "kCardsTypeValue1".
struct Game {
    std::function<std::shared_ptr<MatchSettingsController>()> make;
    std::string title, source, kind, sayName;
    std::vector<std::string> records;
};

// Built once on first use. The table holds factories and not screens, so every call of make gives
// a new screen that no earlier window has touched.
const std::vector<Game>& games() {
    static const std::vector<Game> all = {
        {[] { return std::make_shared<MatchSettingsController>(); }, "MENU_TITLE_2", "kGameLanguage", "kCardsType",
         "kFinalLetter", {"localRecordVeryEasy", "localRecordEasy", "localRecordMedium", "localRecordHard"}},
        {[] { return std::make_shared<MatchSettingsController3>(); }, "MENU_TITLE_3", "kGameLanguage3", "kCardsType3",
         "kFinalLetter3", {"localRecordVeryEasy3", "localRecordEasy3", "localRecordMedium3", "localRecordHard3"}},
        {[] { return std::make_shared<MatchSettingsController4>(); }, "MENU_TITLE_4", "kGameLanguage4", "kCardsType4",
         "kFinalLetter4", {"localRecordVeryEasy4", "localRecordEasy4", "localRecordMedium4", "localRecordHard4"}},
    };
    return all;
}

// A settings screen pushed on a navigation controller in a window of the device class.
struct SettingsWindow {
    // The screen is pushed without animation over an empty root controller, then settled, so rows
    // are laid out and can be tapped as soon as the constructor returns.
    explicit SettingsWindow(std::shared_ptr<MatchSettingsController> made, bool tablet = true, double scale = 1)
        : driver(tablet ? Device::Idiom::Pad : Device::Idiom::Phone, scale), globals(tablet, float(scale)),
          screen(std::move(made)) {
        navigation = std::make_shared<NavigationController>(std::make_shared<ViewController>());
        driver.show(navigation);
        navigation->pushViewController(screen, false);
        settle();
    }
    // Alerts don't belong to this window alone, so any left open is answered with its first
    // button, which for the records alert is No. The loop ends when there is none left to answer.
    // The last second lets closing animations finish before the window goes.
    ~SettingsWindow() {
        while (Alert::answer(0)) {
        }
        driver.advance(1);
    }
    // Moves the manual clock past the animations a tap starts, then draws, so that the next read
    // or tap meets the screen at rest.
    void settle() {
        driver.advance(0.5);
        driver.render();
    }
    TableView& table() { return *screen->tableView(); }
    std::shared_ptr<TableViewCell> cell(const IndexPath& row) { return table().cellForRowAtIndexPath(row); }
    // A row that has no cell counts as unchecked.
    bool checked(const IndexPath& row) {
        auto shown = cell(row);
        return shown && shown->accessoryType() == TableViewCellAccessoryType::Checkmark;
    }
    void tapRow(const IndexPath& row) {
        driver.tap(driver.centerOfRow(table(), row));
        settle();
    }

    // The order matters: members are destroyed from the last up, so the navigation controller and
    // the screen let go before the device globals are put back and the driver's window closes.
    TestDriver driver;
    testsupport::DeviceGlobals globals;
    std::shared_ptr<MatchSettingsController> screen;
    std::shared_ptr<NavigationController> navigation;
};

class MatchSettingsTest : public GameTest {
protected:
    void SetUp() override {
        // Comes before the base set-up, so that whatever it sets goes into the new settings
        // manager and is not wiped.
        SettingsManager::resetForTesting();
        GameTest::SetUp();
    }
};

}  // namespace

TEST_F(MatchSettingsTest, EachGamesScreenShowsItsOwnSettingsAndRecordsRow) {
    for (const auto& game : games()) {
        SCOPED_TRACE(game.title);
        // Section 1 gets its second value and section 0 its first, so the checkmarks below must
        // sit on different rows and cannot both come from a default. This has to be done before
        // the window is built.
        selectSetting(game.kind.c_str(), 1);
        selectSetting(game.source.c_str(), 0);
        SettingsWindow window(game.make());
        auto& table = window.table();
        EXPECT_EQ(window.screen->title(), text(game.title));
        ASSERT_EQ(table.numberOfSections(), 4);
        EXPECT_EQ(table.numberOfRowsInSection(0), 2);
        EXPECT_EQ(table.numberOfRowsInSection(1), 2);
        EXPECT_EQ(table.numberOfRowsInSection(2), 1);
        EXPECT_EQ(table.numberOfRowsInSection(3), 1);
        EXPECT_EQ(table.rectForRowAtIndexPath({1, 1}).height(), 44);
        EXPECT_EQ(table.rectForRowAtIndexPath({2, 0}).height(), 88);
        EXPECT_EQ(table.rectForRowAtIndexPath({3, 0}).height(), 44);
        EXPECT_EQ(window.screen->titleForHeaderInSection(table, 0), text(game.source));
        EXPECT_EQ(window.screen->titleForHeaderInSection(table, 1), text(game.kind));
        EXPECT_EQ(window.screen->titleForHeaderInSection(table, 2), "");
        EXPECT_EQ(window.screen->titleForHeaderInSection(table, 3), "");
        EXPECT_EQ(window.cell({0, 1})->textLabel().text(), text(game.source + "Value1"));
        EXPECT_EQ(window.cell({1, 1})->textLabel().text(), text(game.kind + "Value1"));
        // If the language had no such key, the comparison above could match two empty strings.
        EXPECT_FALSE(window.cell({1, 1})->textLabel().text().empty());
        EXPECT_EQ(window.cell({1, 1})->textLabel().font().name(), "PTSans-Regular");
        EXPECT_TRUE(window.checked({0, 0}));
        EXPECT_FALSE(window.checked({0, 1}));
        EXPECT_FALSE(window.checked({1, 0}));
        EXPECT_TRUE(window.checked({1, 1}));

        auto sayName = std::dynamic_pointer_cast<BoolSettingCell>(window.cell({2, 0}));
        ASSERT_NE(sayName, nullptr);
        ASSERT_NE(sayName->setting(), nullptr);
        EXPECT_EQ(sayName->setting()->key(), game.sayName);
        EXPECT_EQ(sayName->selectionStyle(), TableViewCellSelectionStyle::None);
        // The file's label, 10 points up and 20 taller, on two lines.
        auto fromFile = BoolSettingCell::cellFromInterfaceFile();
        // The file's own cell is laid out at the same frame, so any difference between the two
        // labels comes from what the screen changed.
        fromFile->setFrame(sayName->frame());
        fromFile->layoutIfNeeded();
        const Rect plain = fromFile->label()->frame(), moved = sayName->label()->frame();
        EXPECT_EQ(moved, Rect(plain.x(), plain.y() - 10, plain.width(), plain.height() + 20));
        EXPECT_EQ(sayName->label()->numberOfLines(), 2);
        EXPECT_EQ(sayName->label()->lineBreakMode(), LineBreakMode::WordWrap);

        EXPECT_EQ(window.cell({3, 0})->textLabel().text(), text("RESET_RECORDS"));
        EXPECT_EQ(window.cell({3, 0})->accessoryType(), TableViewCellAccessoryType::DisclosureIndicator);
        EXPECT_TRUE(window.screen->shouldAutorotateToInterfaceOrientation(kOrientationLandscapeRight));
        EXPECT_FALSE(window.screen->shouldAutorotateToInterfaceOrientation(kOrientationPortrait));
    }
}

TEST_F(MatchSettingsTest, AValueRowMovesTheCheckmarkAtOnceAndAnnouncesEachPick) {
    SettingsWindow window(std::make_shared<MatchSettingsController3>());
    auto kind = SettingsManager::manager().valueListSettingForKey("kCardsType3");
    // Done before the observer is added, so this pick isn't counted.
    kind->selectValueAtIndex(0);
    int announcements = 0;
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        settingChanged, nullptr, [&](const platform::Notification&) { ++announcements; });
    window.tapRow({1, 1});
    EXPECT_EQ(kind->selectedIndex(), 1);
    EXPECT_EQ(announcements, 1);
    EXPECT_TRUE(window.checked({1, 1}));
    EXPECT_FALSE(window.checked({1, 0}));
    // Picking the value already chosen is announced again: the count goes to 2 though nothing
    // changes.
    window.tapRow({1, 1});
    EXPECT_EQ(announcements, 2);
    EXPECT_TRUE(window.checked({1, 1}));
    // The switch row's body selects nothing.
    window.tapRow({2, 0});
    EXPECT_EQ(announcements, 2);
}

// One record is left unwritten to tell "never played" from "zero": both read as the integer 0, but
// only the unwritten one has a null object. After No it is still null and the others keep 57.
// After Yes the four keys ending in 3 hold a written 0, and the other games' records still have
// 57.
TEST_F(MatchSettingsTest, TheRecordsAlertZeroesTheGamesFourRecordsOnlyAfterYes) {
    auto& defaults = platform::UserDefaults::standard();
    for (const auto& key : allRecordKeys())
        if (key != "localRecordHard3") defaults.setInteger(key, 57);  // the hard level never played
    SettingsWindow window(std::make_shared<MatchSettingsController3>());
    window.tapRow({3, 0});
    ASSERT_TRUE(window.driver.alertVisible());
    EXPECT_EQ(window.driver.alert().title, text("WARNING"));
    EXPECT_EQ(window.driver.alert().message, text("ARE_YOU_SURE_RECS"));
    // The order fixes the indexes used below: 0 is No and 1 is Yes.
    EXPECT_EQ(window.driver.alert().buttons, (std::vector<std::string>{text("NO"), text("YES")}));
    ASSERT_TRUE(window.driver.answerAlert(0));
    for (const auto& key : allRecordKeys()) EXPECT_EQ(defaults.integerForKey(key), key == "localRecordHard3" ? 0 : 57) << key;
    EXPECT_TRUE(defaults.objectForKey("localRecordHard3").isNull());

    window.tapRow({3, 0});
    ASSERT_TRUE(window.driver.answerAlert(1));
    for (const auto& key : allRecordKeys()) {
        const bool triples = key.back() == '3';
        EXPECT_EQ(defaults.integerForKey(key), triples ? 0 : 57) << key;
        EXPECT_EQ(defaults.objectForKey(key).isNull(), false) << key;
    }
}

TEST_F(MatchSettingsTest, TheNextDealTakesWhatTheScreensChose) {
    // Both start at the first value, so what the deals show can only come from the taps.
    selectSetting(settingCardType3, 0);
    selectSetting(settingGameLanguage4, 0);
    {
        // The inner blocks close each window before the next one opens, as a GameSession brings a
        // window of its own.
        SettingsWindow window(std::make_shared<MatchSettingsController3>());
        window.tapRow({1, 1});  // letters
    }
    {
        GameSession triplesGame(Device::Idiom::Pad, triples(0));
        for (size_t i = 0; i < triplesGame.cardCount(); ++i) EXPECT_EQ(triplesGame.card(i)->mode(), CardView::kLetters);
    }
    {
        SettingsWindow window(std::make_shared<MatchSettingsController4>());
        window.tapRow({0, 1});  // the English set
    }
    GameSession quadsGame(Device::Idiom::Pad, quads(0));
    for (size_t i = 0; i < quadsGame.cardCount(); ++i) EXPECT_EQ(quadsGame.card(i)->card()->set()->setId(), "1");
    // The letters were picked for the game of triples only; this game's card type has its own key
    // and still gives pictures.
    EXPECT_EQ(quadsGame.card(0)->mode(), CardView::kPictures);
}

// On the tablet the paper is the table's background view, so the table is the root's only subview.
// On the phone it is a separate image view placed first, below the table, which makes two. In
// both, the drawn screen may differ from the paper by less than 2 percent.
TEST_F(MatchSettingsTest, TheRenderedScreenShowsThePaperBehindTheRows) {
    for (bool tablet : {true, false}) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        SettingsWindow window(std::make_shared<MatchSettingsController>(), tablet, tablet ? 1 : 2);
        View& root = *window.screen->view();
        auto* paper = dynamic_cast<ImageView*>(tablet ? window.table().backgroundView().get() : root.subviews().front().get());
        ASSERT_NE(paper, nullptr);
        ASSERT_NE(paper->image(), nullptr);
        EXPECT_EQ(root.subviews().back().get(), &window.table());
        EXPECT_EQ(root.subviews().size(), tablet ? 1u : 2u);
        EXPECT_LT(testsupport::paperMismatch(window.driver.render(), root, *paper->image(), 6), 0.02);
    }
}
