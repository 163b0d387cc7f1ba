// The copyright screen offscreen: the rows of the cards with records, the two links cut at their
// ends, taps on a row and on its links.
#include <gtest/gtest.h>

#include "InfoTestSupport.h"
#include "core/cards/Card.h"
#include "core/cards/CopyrightInfo.h"
#include "core/catalogue/CardSet.h"
#include "info/CopyrightCell.h"
#include "info/CopyrightController.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TestDriver.h"

using namespace infotest;
using namespace platform::ui;

namespace {

std::shared_ptr<CopyrightInfo> record(const std::string& author, const std::string& source) {
    auto info = std::make_shared<CopyrightInfo>();
    info->setAuthorName(author);
    info->setAuthorURL("https://example.org/authors/" + std::to_string(author.size()));
    info->setSourceURL(source);
    return info;
}

// A set of `count` cards named "card 1" ...; the cards of `withRecords` (from 1) carry a record.
std::shared_ptr<CardSet> setOf(int count, const std::vector<int>& withRecords) {
    // Ids and names both come from the position counted from 1, while the vector counts from 0:
    // the card named "card 3" is cards()[2]. A number in the record list above the count matches
    // no card and is ignored.
    auto set = std::make_shared<CardSet>();
    set->setSetId("7");
    std::vector<std::shared_ptr<Card>> cards;
    for (int i = 1; i <= count; ++i) {
        auto card = std::make_shared<Card>();
        card->setCardId(std::to_string(i));
        card->setCardName("card " + std::to_string(i));
        if (std::find(withRecords.begin(), withRecords.end(), i) != withRecords.end())
            card->setCopyright(record("Author " + std::to_string(i), "https://example.org/pictures/" + std::to_string(i)));
        cards.push_back(card);
    }
    set->setCards(cards);
    return set;
}

// Members are built in the order they are declared and destroyed in reverse. The home and the
// device globals therefore stand before the driver and the controller exist, and the screens are
// released while the driver, the globals and the home are still there.
struct CopyrightScreen {
    explicit CopyrightScreen(std::shared_ptr<CardSet> set, bool tablet = false)
        : globals(tablet), driver(DeviceGlobals::idiom(tablet)) {
        controller = std::make_shared<CopyrightController>(std::move(set));
        navigation = std::make_shared<NavigationController>(std::make_shared<ViewController>());
        driver.show(navigation);
        navigation->pushViewController(controller, false);
        driver.advance(0.1);
        driver.render();  // a frame: the rows are laid out
    }
    TableView& table() { return *controller->tableView(); }
    std::shared_ptr<CopyrightCell> cell(int row) {
        // Null when the table has no cell for the row or the cell is of another class, so the
        // tests assert on the result before they use it.
        return std::dynamic_pointer_cast<CopyrightCell>(table().cellForRowAtIndexPath({0, row}));
    }
    // A window point inside a view of a row.
    Point pointIn(View& view, double x = 20) {
        // The point lies halfway down the view and by default 20 points from its left edge, which
        // keeps it on the left-aligned text of a link.
        return view.convertPointToView({x, view.bounds().height() / 2}, nullptr);
    }

    platform::test::TempHome home;
    DeviceGlobals globals;
    TestDriver driver;
    testsupport::OpenerScope openerScope;
    std::shared_ptr<CopyrightController> controller;
    std::shared_ptr<NavigationController> navigation;
};

}  // namespace

// Six cards with records on the third and fifth must give two rows, "card 3" before "card 5". The
// cards between them leave no empty rows.
TEST(CopyrightController, OnlyTheCardsWithRecordsHaveRowsInTheSetsOrder) {
    CopyrightScreen screen(setOf(6, {3, 5}));
    EXPECT_EQ(screen.table().numberOfSections(), 1);
    ASSERT_EQ(screen.table().numberOfRowsInSection(0), 2);
    // The lowest link starts at 90 and is 35 high, so it ends at 125 and leaves 10 points free
    // below it.
    EXPECT_EQ(screen.table().rectForRowAtIndexPath({0, 0}).height(), 135);
    const char* names[] = {"card 3", "card 5"};
    for (int row = 0; row < 2; ++row) {
        auto cell = screen.cell(row);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->reuseIdentifier(), "Cell");
        EXPECT_EQ(cell->selectionStyle(), TableViewCellSelectionStyle::None);
        EXPECT_EQ(cell->cardName().text(), names[row]);
        // Character 5 of "card 3" is the digit "3", which also ends the author's name and the
        // source address made by setOf. This holds only for card numbers of one digit.
        EXPECT_EQ(cell->author().title(), std::string("Some rights reserved by Author ") + names[row][5]);
        EXPECT_EQ(cell->source().title(), std::string("https://example.org/pictures/") + names[row][5]);
        // The expected frames follow the width of the content view: both links keep 10 points free
        // on either side, hence the width less 20, and the name takes three quarters.
        const double cw = cell->contentView().bounds().width();
        EXPECT_EQ(cell->cardName().frame(), Rect(10, 10, cw * 3 / 4, 30));
        EXPECT_EQ(cell->author().frame(), Rect(10, 45, cw - 20, 35));
        EXPECT_EQ(cell->source().frame(), Rect(10, 90, cw - 20, 35));
    }
    const std::string title = platform::LocalizedStrings::get("COPYRIGHT_SETTINGS_TITLE");
    EXPECT_EQ(screen.navigation->title(), title);
    EXPECT_EQ(screen.controller->title(), title);

    // This second screen lives inside the first. Its globals save the phone values on entry and,
    // being destroyed first, put them back before the outer screen restores what was there at the
    // start.
    CopyrightScreen none(setOf(4, {}), true);
    EXPECT_EQ(none.table().numberOfRowsInSection(0), 0);
    EXPECT_TRUE(none.controller->cardsWithCopyright().empty());
}

TEST(CopyrightController, ALongAuthorIsCutAtItsHeadAndALongSourceAtItsTail) {
    auto set = setOf(1, {});
    // The record must be on the card before the screen is built, because the constructor already
    // lays out the rows from the set.
    set->cards()[0]->setCopyright(record("Maria Magdalena Anastasia Konstantinopolskaya-Wolkenstein von und zu Hohenberg",
                                         "https://example.org/a/very/long/path/to/the/page/of/the/picture/number/one"));
    CopyrightScreen screen(set);
    auto cell = screen.cell(0);
    ASSERT_NE(cell, nullptr);
    // Both texts must be wider than their buttons, otherwise the line break modes checked below
    // would have no visible effect.
    for (Button* link : {&cell->author(), &cell->source()}) {
        EXPECT_GT(link->titleLabel().textSize().width, link->bounds().width());  // too long to show whole
        EXPECT_EQ(link->contentHorizontalAlignment(), ContentHorizontalAlignment::Left);
        EXPECT_EQ(link->titleLabel().textAlignment(), TextAlignment::Left);
        EXPECT_EQ(link->titleLabel().font().size(), 14);
        EXPECT_EQ(link->titleColor(), Color::rgb(0, 0, 1));
    }
    // Cutting the head drops the fixed words in front and keeps the end of the author's name;
    // cutting the tail keeps the start of the address, with its host.
    EXPECT_EQ(cell->author().titleLabel().lineBreakMode(), LineBreakMode::TruncateHead);
    EXPECT_EQ(cell->source().titleLabel().lineBreakMode(), LineBreakMode::TruncateTail);
}

TEST(CopyrightController, ARowTapOpensNothingAndTheAuthorLinkAsksThenOpensTheAuthorsAddress) {
    CopyrightScreen screen(setOf(5, {3, 5}));
    // Row 1 belongs to card 5, the second card with a record.
    auto cell = screen.cell(1);
    ASSERT_NE(cell, nullptr);
    // The card's name is part of the row but not a link, so this tap stands for one on the row
    // itself: no question appears and no row stays selected.
    screen.driver.tap(screen.pointIn(cell->cardName()));
    screen.driver.advance(0.5);
    EXPECT_FALSE(screen.driver.alertVisible());
    EXPECT_EQ(screen.table().indexPathForSelectedRow(), std::nullopt);

    screen.driver.tap(screen.pointIn(cell->author()));
    ASSERT_TRUE(screen.driver.alertVisible());
    EXPECT_EQ(screen.driver.alert().title, platform::LocalizedStrings::get("COPYRIGHT_GO_AUTHOR_TITLE"));
    ASSERT_TRUE(screen.driver.answerAlert(1));  // "OK"
    EXPECT_EQ(screen.openerScope.opener->opened, (std::vector<std::string>{cell->card()->copyright()->authorURL()}));

    screen.driver.tap(screen.pointIn(cell->source()));
    ASSERT_TRUE(screen.driver.alertVisible());
    EXPECT_EQ(screen.driver.alert().title, platform::LocalizedStrings::get("COPYRIGHT_GO_SOURCE_TITLE"));
    // Button 0 declines, so the list of opened addresses still holds just the author's from the
    // step before.
    ASSERT_TRUE(screen.driver.answerAlert(0));
    EXPECT_EQ(screen.openerScope.opener->opened.size(), 1u);
}

TEST(CopyrightController, ACellGivenItsCardAgainChangesNothing) {
    auto set = setOf(2, {1, 2});
    auto cell = std::make_shared<CopyrightCell>();
    cell->setCard(set->cards()[0]);
    EXPECT_EQ(cell->cardName().text(), "card 1");
    // The changed text is a marker. Had the cell filled in its labels again for the same card,
    // "card 1" would have replaced it; another card must replace it.
    cell->cardName().setText("touched");
    cell->setCard(set->cards()[0]);
    EXPECT_EQ(cell->cardName().text(), "touched");
    cell->setCard(set->cards()[1]);
    EXPECT_EQ(cell->cardName().text(), "card 2");
    EXPECT_EQ(cell->author().title(), "Some rights reserved by Author 2");
}
