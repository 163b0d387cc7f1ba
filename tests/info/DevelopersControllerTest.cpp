// The developers list offscreen with a list of the test's own: sections and headers per device, rows
// and their lines, the link prompt, and cells given an entry again.
#include <gtest/gtest.h>

#include <algorithm>

#include "InfoTestSupport.h"
#include "core/layout/CellFactory.h"
#include "core/statistics/CrashBreadcrumb.h"
#include "info/DeveloperCell.h"
#include "info/DevelopersController.h"
#include "info/InfoInterfaceClasses.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TestDriver.h"

using namespace infotest;
using namespace platform::ui;

namespace {

// Names, ranks and links are keys of the string table that DevelopersScreen fills in. The entries
// differ in what they carry: the first has neither a link nor a second line, the second has both,
// the third only a link, the fourth only a second line.
const Value kList = Value::array({
    Value::dictionary({{"name", "T_NAME_1"}, {"rank", "T_RANK_1"}}),
    Value::dictionary({{"name", "T_NAME_2"}, {"rank", "T_RANK_2"}, {"link", "T_EMPTY"}, {"subname", "T_RANK_1"}}),
    Value::dictionary({{"name", "T_NAME_3"}, {"rank", "T_RANK_3"}, {"link", "T_LINK"}}),
    Value::dictionary({{"name", "T_NAME_4"}, {"rank", "T_RANK_4"}, {"subname", "Ада Лавлейс, Grace Hopper"}}),
});

// The developers screen on a navigation stack, with the list above in English.
struct DevelopersScreen {
    // The order matters: the list and the strings are written, the classes registered and English
    // chosen before the controller is made, so that it meets all of them from its first load.
    // Passing no list writes a property list that breaks off after its opening tags.
    explicit DevelopersScreen(bool tablet, const std::optional<Value>& list = kList)
        : globals(tablet), driver(DeviceGlobals::idiom(tablet)) {
        if (list) bundle.writeList("developers_list.plist", *list);
        else bundle.write("developers_list.plist", "<plist><dict>");  // unreadable
        // Each pair holds the Russian text first and the English one second. They are added to the
        // real string table, so the screen's own texts, such as its title, are still found.
        bundle.addStrings({{"T_NAME_1", {"Первый", "First"}},
                           {"T_NAME_2", {"Второй", "Second"}},
                           {"T_NAME_3", {"Третий", "Third"}},
                           {"T_NAME_4", {"Четвёртый", "Fourth"}},
                           {"T_RANK_1", {"Программа", "Program"}},
                           {"T_RANK_2", {"Картинки", "Pictures"}},
                           {"T_RANK_3", {"Голоса", "Voices"}},
                           {"T_RANK_4", {"Звуки", "Sounds"}},
                           {"T_EMPTY", {"", ""}},
                           {"T_LINK", {"example.org/team", "example.org/team"}}});
        InfoInterfaceClasses::registerAll();
        setLanguage(1);
        controller = std::make_shared<DevelopersController>();
        navigation = std::make_shared<NavigationController>(controller);
        driver.show(navigation);
        driver.advance(0.1);
    }
    TableView& table() { return *controller->tableView(); }
    // Scrolls the row on screen.
    void show(int section) {
        // The furthest offset is the content height less the table's height, and never below 0,
        // since clamp needs its lower bound not to exceed the upper. With content of 600 in a
        // table of 400 the limit is 200: a row at 500 asks for 480 and gets 200, a row at 15 asks
        // for -5 and gets 0.
        const double most = std::max(0.0, table().contentSize().height - table().bounds().height());
        table().setContentOffset({0, std::clamp(table().rectForRowAtIndexPath({section, 0}).origin.y - 20, 0.0, most)});
        // The rows are laid out at once, so a cell can be asked for or tapped right after
        // scrolling without waiting for a frame.
        table().layoutIfNeeded();
    }
    std::shared_ptr<DeveloperCell> cell(int section) {
        // Scrolling comes first because a table keeps cells for the rows near the screen; a row
        // further down might have none to return.
        show(section);
        return std::dynamic_pointer_cast<DeveloperCell>(table().cellForRowAtIndexPath({section, 0}));
    }
    void tapRow(int section) {
        show(section);
        // The tap goes to a point of the window, so the row has to be on screen before its centre
        // is worked out.
        driver.tap(driver.centerOfRow(table(), {section, 0}));
        driver.advance(0.5);
    }

    // The home and the bundle folder come first, so they outlast the driver and the controller:
    // destruction runs upwards from the last member, and the real bundle returns only after the
    // screens are gone.
    platform::test::TempHome home;
    OverlayBundle bundle;
    DeviceGlobals globals;
    TestDriver driver;
    testsupport::OpenerScope openerScope;
    std::shared_ptr<DevelopersController> controller;
    std::shared_ptr<NavigationController> navigation;
};

}  // namespace

TEST(DevelopersController, OneSectionPerPersonWithHeadersAndRowsSizedPerDevice) {
    // What differs between the devices; the row heights and the other header measures are the same
    // on both and stand in the loop.
    struct Case {
        bool tablet;
        double headers[4];
        double labelX, firstLabelY, nameX, nameWidth;
    };
    // The first header is as high as its label's top plus the label's 25 points: 25 + 25 = 50 on a
    // tablet, 5 + 25 = 30 on a phone. The other labels start at 0.
    for (const Case& c : {Case{true, {50, 12, 12, 25}, 60, 25, 30, 800}, Case{false, {30, 12, 12, 25}, 10, 5, 10, 400}}) {
        SCOPED_TRACE(c.tablet ? "tablet" : "phone");
        DevelopersScreen screen(c.tablet);
        auto& table = screen.table();
        EXPECT_EQ(screen.controller->title(), "Credits");
        // Opening the screen leaves its name in the user defaults under this key; the test itself
        // writes nothing there.
        EXPECT_EQ(platform::UserDefaults::standard().stringForKey(CrashBreadcrumb::kLastRanBlockKey),
                  "Pelkora: Developers controller");
        EXPECT_EQ(table.style(), TableViewStyle::Grouped);
        // The paper lies behind the rows: the table's background view on a tablet, under it on a phone.
        auto* paper = dynamic_cast<ImageView*>(c.tablet ? table.backgroundView().get()
                                                        : screen.controller->view()->subviews().front().get());
        ASSERT_NE(paper, nullptr);
        EXPECT_NE(paper->image(), nullptr);

        ASSERT_EQ(table.numberOfSections(), 4);
        const char* ranks[] = {"Program", "Pictures", "Voices", "Sounds"};
        const char* names[] = {"First", "Second", "Third", "Fourth"};
        // Entries with a second line, the second and the fourth, get rows of 70 and the others 50.
        // The same numbers decide further down whether the nick label must be hidden.
        const double rows[] = {50, 70, 50, 70};
        for (int s = 0; s < 4; ++s) {
            SCOPED_TRACE(s);
            EXPECT_EQ(table.numberOfRowsInSection(s), 1);
            // Header height and view are asked of the controller directly, so they can be checked
            // without scrolling the section on screen.
            EXPECT_EQ(screen.controller->heightForHeaderInSection(table, s), c.headers[s]);
            auto header = screen.controller->viewForHeaderInSection(table, s);
            ASSERT_EQ(header->subviews().size(), 1u);
            auto* label = dynamic_cast<Label*>(header->subviews()[0].get());
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), ranks[s]);
            EXPECT_EQ(label->frame(), Rect(c.labelX, s == 0 ? c.firstLabelY : 0, 300, 25));
            EXPECT_EQ(label->textColor(), Color::rgb255(0, 104, 130));
            EXPECT_EQ(label->font().resolvedFamily(), "PT Sans");
            EXPECT_EQ(table.rectForRowAtIndexPath({s, 0}).height(), rows[s]);

            auto cell = screen.cell(s);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->reuseIdentifier(), "DeveloperCell");
            EXPECT_EQ(cell->selectionStyle(), TableViewCellSelectionStyle::None);
            EXPECT_EQ(cell->name()->text(), names[s]);
            EXPECT_EQ(cell->name()->frame().origin.x, c.nameX);
            EXPECT_EQ(cell->name()->frame().width(), c.nameWidth);
            EXPECT_EQ(cell->name()->numberOfLines(), 2);
            EXPECT_EQ(cell->nick()->isHidden(), rows[s] == 50);
        }
        // The second line as the list has it, even when it is a key of the string table.
        EXPECT_EQ(screen.cell(1)->nick()->text(), "T_RANK_1");
        EXPECT_EQ(screen.cell(3)->nick()->text(), "Ада Лавлейс, Grace Hopper");
    }
}

TEST(DevelopersController, AnUnreadableListGivesNoSections) {
    // No list is given, so the file breaks off in the middle. The screen must still open, with an
    // empty table instead of a failure.
    DevelopersScreen screen(false, std::nullopt);
    EXPECT_EQ(screen.table().numberOfSections(), 0);
}

TEST(DevelopersController, ARowWithALinkAsksWithTheLinkTextAndOpensItAsAWebAddress) {
    DevelopersScreen screen(true);
    for (int section : {0, 1}) {  // no link; a link whose text is empty
        screen.tapRow(section);
        EXPECT_FALSE(screen.driver.alertVisible()) << section;
        EXPECT_EQ(screen.table().indexPathForSelectedRow(), std::nullopt);
    }

    screen.tapRow(2);
    ASSERT_TRUE(screen.driver.alertVisible());
    EXPECT_EQ(screen.driver.alert().title, "More about them");
    EXPECT_EQ(screen.driver.alert().message, "Open example.org/team in the browser?");
    EXPECT_EQ(screen.driver.alert().buttons, (std::vector<std::string>{"Cancel", "Go"}));
    EXPECT_EQ(screen.controller->developerLink(), "http://example.org/team");
    ASSERT_TRUE(screen.driver.answerAlert(0));
    EXPECT_TRUE(screen.openerScope.opener->opened.empty());
    // Cancelling also drops the kept address, so the next tap on the row has to set it anew before
    // "Go" can open it.
    EXPECT_EQ(screen.controller->developerLink(), "");

    screen.tapRow(2);
    ASSERT_TRUE(screen.driver.answerAlert(1));
    // Exactly one address in the list shows that the cancelled round added nothing and that "Go"
    // opened the link once.
    EXPECT_EQ(screen.openerScope.opener->opened, (std::vector<std::string>{"http://example.org/team"}));
    EXPECT_EQ(screen.table().indexPathForSelectedRow(), std::nullopt);
}

TEST(DevelopersController, ACellGivenItsEntryAgainChangesNothingAndANewEntryReplacesItsLines) {
    // The screen is here for its surroundings: its bundle files, registered classes and language
    // are what the separate cell below is loaded and filled with.
    DevelopersScreen screen(false);
    auto cell = std::dynamic_pointer_cast<DeveloperCell>(CellFactory::cellWithNibNamed("DeveloperCell"));
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->avatar(), nullptr);
    ASSERT_NE(cell->avatarBackground(), nullptr);
    EXPECT_NE(cell->avatar()->image(), nullptr);

    cell->setDeveloperDict(kList.at(3));
    EXPECT_EQ(cell->name()->text(), "Fourth");
    // The marker survives only if the same entry is skipped; refilling the cell would bring back
    // "Fourth".
    cell->name()->setText("touched");
    cell->setDeveloperDict(kList.at(3));
    EXPECT_EQ(cell->name()->text(), "touched");

    // From an entry with a second line to one without and on to one with it again: the cell must
    // both hide and show its nick label, or a reused cell would keep the state of its previous
    // entry.
    cell->setDeveloperDict(kList.at(0));
    EXPECT_EQ(cell->name()->text(), "First");
    EXPECT_TRUE(cell->nick()->isHidden());
    cell->setDeveloperDict(kList.at(1));
    EXPECT_EQ(cell->name()->text(), "Second");
    EXPECT_FALSE(cell->nick()->isHidden());
    EXPECT_EQ(cell->nick()->text(), "T_RANK_1");

    // In Russian, the entry's texts follow the language.
    setLanguage(0);
    // An entry the cell does not hold yet is needed here, because giving it the current one again
    // would change nothing. The cell was made under English, so its texts are looked up when the
    // entry is set.
    cell->setDeveloperDict(kList.at(2));
    EXPECT_EQ(cell->name()->text(), "Третий");
}
