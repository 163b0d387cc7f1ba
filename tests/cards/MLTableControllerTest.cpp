/*
 * Drives the alphabet table, on a phone with several pages and on a tablet with a single one,
 * through taps, swipes and direct calls. Expected pages are read from the same layout configs the
 * table uses, and the results are checked on the letters shown, the players, the log, the
 * navigation stack and the stored defaults. What a tap on a letter does depends on the stored tap
 * action, so tests that need a certain one store it before opening the table. Settings changed
 * later are changed while another screen covers the table, so that it meets them on its next
 * appearance.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>

#include "ViewerTestSupport.h"
#include "cards/AlphabetTapAction.h"
#include "cards/MLTableController.h"
#include "cards/SettingsLink.h"
#include "core/cards/ImageHelpers.h"
#include "core/layout/MLButtonView.h"
#include "core/layout/MLCardView.h"
#include "core/layout/MLCardsViewContainer.h"
#include "core/settings/LanguageHandler.h"
#include "core/statistics/CrashBreadcrumb.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"

using namespace viewer_test;
using platform::Device;
using platform::UserDefaults;
namespace fs = std::filesystem;

namespace {

constexpr Device::Idiom kTablet = Device::Idiom::Pad;
constexpr Device::Idiom kPhone = Device::Idiom::Phone;

// Keeps the order of the layout and any repeats, and passes over views that are not cards.
// Comparing two such lists therefore checks the order of the letters too.
std::vector<std::string> lettersOf(const ManualLayoutContainer& page) {
    std::vector<std::string> letters;
    for (auto* view : page.layoutViews())
        if (auto* card = dynamic_cast<MLCardView*>(view)) letters.push_back(card->cardLetter());
    return letters;
}

// Loads the config into a container of its own, so the expected letters follow the file and need
// no list here. Only the letters are read, so the phone-sized frame does for tablet configs as
// well.
std::vector<std::string> configLetters(const std::string& config) {
    return lettersOf(ManualLayoutContainer(Rect(0, 0, 480, 320), config));
}

class MLTableControllerTest : public TableFixtureFor<MLTableController> {
protected:
    // The factory is set through a static call and may hold a test's screen in its lambda.
    // Clearing it releases that screen and keeps the link out of the next test.
    void TearDown() override {
        SettingsLink::setFactory(nullptr);
        TableFixtureFor::TearDown();
    }

    // Searches only the page now shown, so on a phone the letter has to be on the current page. If
    // it is not, the test fails but runs on with a null pointer, which tapCard checks before it
    // taps.
    MLCardView* card(const std::string& letter) const {
        for (auto* view : table->elements()->layoutViews())
            if (auto* c = dynamic_cast<MLCardView*>(view); c && c->cardLetter() == letter) return c;
        ADD_FAILURE() << "no card " << letter << " on the page";
        return nullptr;
    }
    void tapCard(const std::string& letter) {
        if (auto* c = card(letter)) driver->tap(centerOf(*c));
    }
    // A swipe across the middle of the page, starting on a card.
    void swipeTable(bool toTheLeft) {
        // On a page 480 points wide a swipe to the left runs from x = 340 to 140 and one to the
        // right from 140 to 340, both from y = 80 down to 90.
        const Rect page = table->view()->bounds();
        const Point from{page.width() / 2 + (toTheLeft ? 100 : -100), 80};
        driver->drag(from, Point{from.x + (toTheLeft ? -200 : 200), from.y + 10}, 1000);
    }
    // Pages count from 0, so the first phone page of a set is "iphone-0-" followed by the set's
    // language.
    std::string pageConfig(int page) const {
        return "card_table_letters/iphone-" + std::to_string(page) + "-" + table->currentCardSet()->languageAsString() +
               ".plist";
    }
    // The tablet's buttons lie at fixed places; the phone's in its bar, by their tags.
    Point buttonAt(const char* operation) const {
        // Each name other than goBack: and goSettings: falls to tag 2 in the phone's bar. The
        // tablet branch knows only two places and gives the settings button for anything but
        // goBack:, so playAnimalName: may be asked for on a phone only.
        if (table->bottomBar()) {
            const int tag = std::string(operation) == "goBack:" ? 1 : std::string(operation) == "goSettings:" ? 5 : 2;
            return centerOf(*table->bottomBar()->viewWithMLTag(tag));
        }
        return std::string(operation) == "goBack:" ? Point{649, 688} : Point{899, 688};
    }
};

}  // namespace

// Goes backwards from page 0 to the last page, forwards to 0 again, and then once round through
// goNext. The page number changes at once with the swipe, while the letters are compared after the
// flip has finished.
TEST_F(MLTableControllerTest, PhonePagesWrapAtBothEndsWithOneTurnSoundEach) {
    struct Case {
        const char* setId;
        int pages;
        bool magic;
    };
    for (const Case& c : {Case{"0", 6, true}, Case{"1", 5, true}, Case{"1", 5, false}}) {
        SCOPED_TRACE(std::string("set ") + c.setId + (c.magic ? "" : ", no page-turn sounds"));
        setSwitch(settingMagicSounds, c.magic);
        openTable(c.setId, kPhone);
        EXPECT_EQ(table->pagesCount(), c.pages);
        EXPECT_EQ(table->currentPageNumber(), 0);
        EXPECT_EQ(lettersOf(*table->elements()), configLetters(pageConfig(0)));
        const int turnSounds = c.magic ? 1 : 0;

        uint64_t turns = pageTurns();
        swipeTable(false);
        EXPECT_EQ(table->currentPageNumber(), c.pages - 1);
        EXPECT_EQ(pageTurns() - turns, uint64_t(turnSounds));
        finishFlip();
        EXPECT_EQ(lettersOf(*table->elements()), configLetters(pageConfig(c.pages - 1)));
        // The page that was turned away must have left the container by now. The ASSERT also
        // guards the access to the first subview below.
        ASSERT_EQ(table->elementsContainer()->subviews().size(), 1u);
        EXPECT_EQ(table->elementsContainer()->subviews()[0], table->elements());

        turns = pageTurns();
        swipeTable(true);
        EXPECT_EQ(table->currentPageNumber(), 0);
        EXPECT_EQ(pageTurns() - turns, uint64_t(turnSounds));
        finishFlip();
        // The swipe began on a card: the card lost its touch with its page and played nothing.
        EXPECT_EQ(table->sounds().loadedLetters(), 0u);

        // Runs up to and including the page count to take in the wrap: with 5 pages the numbers
        // are 1, 2, 3, 4 and then 5 % 5 = 0.
        for (int page = 1; page <= c.pages; ++page) {
            table->goNext(nullptr);
            finishFlip();
            EXPECT_EQ(table->currentPageNumber(), page % c.pages);
            EXPECT_EQ(lettersOf(*table->elements()), configLetters(pageConfig(page % c.pages)));
        }
    }
}

TEST_F(MLTableControllerTest, ATabletShowsEveryLetterOnOnePageAndIgnoresSwipes) {
    for (const char* setId : {"0", "1"}) {
        SCOPED_TRACE(std::string("set ") + setId);
        openTable(setId, kTablet);
        EXPECT_EQ(table->bottomBar(), nullptr);
        ASSERT_TRUE(table->sound() && table->ulitka());
        // Several cards of a set may share a letter, so both sides are gathered into sets before
        // they are compared. The order is checked separately against the tablet's config.
        std::set<std::string> shown, inSet;
        for (const auto& letter : lettersOf(*table->elements())) shown.insert(letter);
        for (const auto& c : set(setId)->cards()) inSet.insert(c->cardLetter());
        EXPECT_EQ(shown, inSet);
        EXPECT_EQ(lettersOf(*table->elements()),
                  configLetters(std::string("card_table_letters/ipad-0-") + set(setId)->languageAsString() + ".plist"));

        // With a single page, a turn that wrapped round would end on number 0 as well. Only the
        // unchanged page object and the unchanged sound count show that nothing was turned.
        const auto page = table->elements();
        const uint64_t turns = pageTurns();
        swipeTable(true);
        swipeTable(false);
        table->goNext(nullptr);
        table->goPrev(nullptr);
        EXPECT_EQ(table->currentPageNumber(), 0);
        EXPECT_EQ(table->elements(), page);
        EXPECT_EQ(pageTurns(), turns);
    }
}

// Covers a Latin and a Cyrillic letter: "A" has to lead to a_short.caf and "Ж" to ж_short.caf, so
// the change to lower case must work outside ASCII too.
TEST_F(MLTableControllerTest, TapActionZeroPlaysTheShortSoundFromItsStartWithOnePlayerPerLetter) {
    struct Case {
        const char* setId;
        const char* letter;
        const char* file;
    };
    for (const Case& c : {Case{"1", "A", "sounds/a_short.caf"}, Case{"0", "Ж", "sounds/ж_short.caf"}}) {
        SCOPED_TRACE(c.letter);
        openTable(c.setId);
        ASSERT_EQ(table->currentTapAction(), AlphabetTapAction::kPlaySound);
        // Taken before the tap, so that the playing measured by playsSince cannot have begun
        // earlier than this moment.
        auto start = Clock::now();
        tapCard(c.letter);
        const auto player = table->sounds().playerForLetter(c.letter);
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->path(), platform::Paths::bundle() + "/" + c.file);
        EXPECT_TRUE(playsSince(*player, start));

        // Moved on in its sound, the second tap starts it again from the beginning.
        player->setCurrentTime(0.2);
        start = Clock::now();
        tapCard(c.letter);
        const double position = player->currentTime();
        // A player that had merely gone on would stand at 0.2 s or later, while a restarted one
        // cannot be further than the time since the tap, with 0.02 s allowed. The position is read
        // before the elapsed time, so a slow run does not make the check fail.
        EXPECT_LE(position, secondsSince(start) + 0.02);
        EXPECT_TRUE(playsSince(*player, start));
        // The second tap must reuse the first player, so the number of loaded letters stays at 1
        // however often the letter is tapped.
        EXPECT_EQ(table->sounds().playerForLetter(c.letter), player);
        EXPECT_EQ(table->sounds().loadedLetters(), 1u);
        player->stop();
    }
}

TEST_F(MLTableControllerTest, TapActionZeroWithSoundOffOrWithoutAFilePlaysAndKeepsNothing) {
    openTable("1");
    whileCovered([] { setSwitch(settingSoundOn, false); });
    tapCard("B");
    EXPECT_EQ(table->sounds().playerForLetter("B"), nullptr);

    whileCovered([] { setSwitch(settingSoundOn, true); });
    // A view made by hand for a letter that has no sound file. It is not on the page, so no touch
    // can reach it and it is handed to the table directly.
    MLCardView stray(platform::Value::dictionary({{"userInfo", platform::Value("Ω")}}));
    for (int tap = 0; tap < 2; ++tap) {  // each tap tries again
        platform::Log::Capture log;
        table->tappedCardView(&stray);
        EXPECT_TRUE(log.contains("ERROR PLAYING FILE: " + AlphabetSounds::shortSoundPath("Ω")));
        // A failed load must not be remembered, or the second round would find an entry and log
        // nothing. The 0 also confirms that the earlier tap on "B", with sound off, loaded no
        // player.
        EXPECT_EQ(table->sounds().loadedLetters(), 0u);
    }
    // The same letter that stayed silent with sound off gets its player now, after two failed
    // letters.
    tapCard("B");
    EXPECT_NE(table->sounds().playerForLetter("B"), nullptr);
}

TEST_F(MLTableControllerTest, TapActionOneOpensOneViewerAtTheLettersFirstCardUntilTheTableShowsAgain) {
    // Stored before the table is opened, because the table takes its action from the defaults when
    // it opens.
    UserDefaults::standard().setInteger(AlphabetTapAction::kDefaultsKey, AlphabetTapAction::kOpenViewer);
    openTable("0");
    ASSERT_EQ(table->currentTapAction(), AlphabetTapAction::kOpenViewer);

    // Two ways to tap are passed in: a touch through the driver, and a direct call that reaches
    // the table even where a touch would not get through to the card.
    expectOneViewerAtATime([&](const std::string& letter) { tapCard(letter); },
                           [&](const std::string& letter) { table->tappedCardView(card(letter)); });

    // A set without landscape pictures opens over the table.
    const bool landscape = set("0")->supportsLandscape(), portrait = set("0")->supportsPortrait();
    set("0")->setSupportsLandscape(false);
    set("0")->setSupportsPortrait(true);
    // With landscape support off and portrait on, the viewer is presented modally and not pushed.
    // The table thus stays on top of the navigation stack, and the viewer is found through
    // modalViewController().
    tapCard("Г");
    EXPECT_EQ(navigation->topViewController(), table.get());
    auto* presented = dynamic_cast<CardViewer*>(table->modalViewController());
    ASSERT_NE(presented, nullptr);
    EXPECT_EQ(presented->currentCard(), set("0")->getCards()->firstCardForLetter("Г"));
    driver->advance(1);
    presented->quit(nullptr);
    driver->advance(1);
    EXPECT_EQ(table->modalViewController(), nullptr);
    // The flag must be down again once the presented viewer has gone.
    EXPECT_FALSE(table->openingMainView());
    set("0")->setSupportsLandscape(landscape);
    set("0")->setSupportsPortrait(portrait);
}

TEST_F(MLTableControllerTest, ALetterWithoutACardOpensNothingAndLaterTapsStillOpen) {
    // A copy of the full list, put back at the end because the set is changed in place.
    const auto all = set("0")->cards();
    auto cards = all;
    // Takes every card for the letter out of the set. The letter's view comes from the layout
    // config and stays on the page, so it can still be tapped.
    cards.erase(std::remove_if(cards.begin(), cards.end(), [](const auto& c) { return c->cardLetter() == "Ж"; }),
                cards.end());
    set("0")->setCards(cards);
    UserDefaults::standard().setInteger(AlphabetTapAction::kDefaultsKey, AlphabetTapAction::kOpenViewer);
    openTable("0");
    {
        platform::Log::Capture log;
        tapCard("Ж");
        EXPECT_TRUE(log.contains("No card for the letter \"Ж\""));
    }
    EXPECT_EQ(navigation->topViewController(), table.get());
    EXPECT_EQ(table->modalViewController(), nullptr);
    // The failed tap may leave no opening pending, since the tap on the next letter has to open
    // its viewer at once.
    EXPECT_FALSE(table->openingMainView());
    tapCard("З");
    ASSERT_NE(topViewer(), nullptr);
    EXPECT_EQ(topViewer()->currentCard()->cardLetter(), "З");
    set("0")->setCards(all);
}

// Follows the action through the taps: 0 at the start, then 1, 0 and 1 again, which is stored when
// the table is covered. One more switch makes it 0, stored on leaving, and the switch after that
// changes the table alone.
TEST_F(MLTableControllerTest, SwitchingTheTapActionSwapsItsButtonAndIsKeptForTheNextTable) {
    for (Device::Idiom idiom : {kTablet, kPhone}) {
        SCOPED_TRACE(idiom == kTablet ? "tablet" : "phone");
        // With nothing stored the table starts at action 0. The tablet round ends with action 1 in
        // the defaults, so without this line the phone round would begin with the wrong button.
        UserDefaults::standard().removeObjectForKey(AlphabetTapAction::kDefaultsKey);
        openTable("1", idiom);
        // Which of the two buttons shows: the loudspeaker for action 0, the snail for action 1.
        auto showsSound = [&] {
            // The tablet shows one button by its alpha, the phone by its hidden flag. Each branch
            // also checks that exactly one of the two is showing, so every call of the lambda
            // tests more than it returns.
            if (idiom == kTablet) {
                EXPECT_EQ(table->sound()->alpha() + table->ulitka()->alpha(), 1.0);
                return table->sound()->alpha() == 1.0;
            }
            EXPECT_NE(table->tapActionButtonSound()->isHidden(), table->tapActionButtonTurtle()->isHidden());
            return !table->tapActionButtonSound()->isHidden();
        };
        // Read once, while the loudspeaker shows. The snail takes its place at the same spot, so
        // the same point hits whichever button is visible.
        const Point button = idiom == kTablet ? centerOf(*table->sound())
                                              : centerOf(*table->tapActionButtonSound());
        EXPECT_TRUE(showsSound());
        driver->tap(button);
        EXPECT_EQ(table->currentTapAction(), AlphabetTapAction::kOpenViewer);
        EXPECT_FALSE(showsSound());
        driver->tap(button);  // now on the snail
        EXPECT_EQ(table->currentTapAction(), AlphabetTapAction::kPlaySound);
        EXPECT_TRUE(showsSound());
        driver->tap(button);

        // Covered, and then left: the action is stored each time it goes off screen.
        whileCovered([] { EXPECT_EQ(AlphabetTapAction::stored(), AlphabetTapAction::kOpenViewer); });
        table->switchTapAction(nullptr);
        table->goBack(nullptr);
        driver->advance(1);
        EXPECT_EQ(navigation->topViewController(), beneath.get());
        EXPECT_EQ(AlphabetTapAction::stored(), AlphabetTapAction::kPlaySound);
        table->switchTapAction(nullptr);  // off screen: kept in the table only
        EXPECT_EQ(AlphabetTapAction::stored(), AlphabetTapAction::kPlaySound);

        // Written by hand, as the last switch was not stored. The new table must take up this
        // value and show the snail from the start.
        UserDefaults::standard().setInteger(AlphabetTapAction::kDefaultsKey, AlphabetTapAction::kOpenViewer);
        pushNewTable();
        EXPECT_EQ(table->currentTapAction(), AlphabetTapAction::kOpenViewer);
        EXPECT_FALSE(showsSound());
    }
}

TEST_F(MLTableControllerTest, BackPopsAndSettingsPushTheLinkedScreenTitled) {
    for (Device::Idiom idiom : {kTablet, kPhone}) {
        SCOPED_TRACE(idiom == kTablet ? "tablet" : "phone");
        // The tablet round leaves its factory linked, and the first tap of each round needs to
        // find none.
        SettingsLink::setFactory(nullptr);
        openTable("0", idiom);
        {
            platform::Log::Capture log;
            driver->tap(buttonAt("goSettings:"));
            EXPECT_TRUE(log.contains("no settings screen is linked"));
            EXPECT_EQ(navigation->topViewController(), table.get());
        }
        auto hub = std::make_shared<platform::ui::ViewController>();
        // The lambda owns the screen and returns the same one each time, so it can be compared
        // with the top of the stack.
        SettingsLink::setFactory([hub] { return hub; });
        driver->tap(buttonAt("goSettings:"));
        EXPECT_EQ(navigation->topViewController(), hub.get());
        EXPECT_EQ(hub->title(), LanguageHandler::manager().stringForKey("SETTINGS"));
        // Guards the comparison above, which would also hold if the text were missing and both
        // strings were empty.
        EXPECT_FALSE(hub->title().empty());
        driver->advance(1);
        navigation->popViewController(false);

        driver->tap(buttonAt("goBack:"));
        driver->advance(1);
        EXPECT_EQ(navigation->topViewController(), beneath.get());
    }
}

TEST_F(MLTableControllerTest, TheOwlSpeaksTheSetsLanguageWhenSoundsAreOn) {
    struct Case {
        const char* setId;
        const char* file;
    };
    for (const Case& c : {Case{"0", "sounds/филин.caf"}, Case{"1", "sounds/owl.caf"}}) {
        SCOPED_TRACE(c.file);
        openTable(c.setId, kPhone);
        const auto start = Clock::now();
        driver->tap(buttonAt("playAnimalName:"));
        const auto first = table->sounds().owlPlayer();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->path(), platform::Paths::bundle() + "/" + c.file);
        EXPECT_TRUE(playsSince(*first, start));
        // Unlike a letter, the owl gets a new player for each call and the former one is stopped.
        // Holding the first player here keeps it alive, so the two pointers cannot be equal by a
        // reused address.
        table->playAnimalName(nullptr);
        EXPECT_NE(table->sounds().owlPlayer(), first);
        EXPECT_FALSE(first->isPlaying());
        table->sounds().owlPlayer()->stop();
    }
    whileCovered([] { setSwitch(settingSoundOn, false); });
    // The player from before may still be kept, so with sound off the test asks for no change and
    // not for a null pointer.
    const auto last = table->sounds().owlPlayer();
    driver->tap(buttonAt("playAnimalName:"));
    EXPECT_EQ(table->sounds().owlPlayer(), last);
}

TEST_F(MLTableControllerTest, ABarButtonNamingNoOperationIsInert) {
    // A bundle whose bar's owl names an operation the table lacks.
    LinkedBundle bundle;
    // The bar's config is read from the real bundle, so that the copy differs from it in the one
    // operation name only.
    std::ifstream in(fs::path(bundle.real()) / MLTableController::kBottomBarConfig);
    std::string bar((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t owl = bar.find("playAnimalName:");
    ASSERT_NE(owl, std::string::npos);
    // "playAnimalName:" is 15 characters long, and only its first occurrence is replaced. The
    // ASSERT above makes sure it was found, as replace would throw for npos.
    bundle.write(MLTableController::kBottomBarConfig, bar.replace(owl, 15, "dance:"));

    // Starts before the table is opened, because the unknown operation is reported while the bar
    // is being set up and not when its button is tapped.
    platform::Log::Capture log;
    openTable("0", kPhone);
    EXPECT_TRUE(log.contains("No operation \"dance:\""));
    // The button is found by its tag, which the changed operation name does not touch.
    driver->tap(buttonAt("playAnimalName:"));
    driver->advance(1);
    EXPECT_EQ(table->sounds().owlPlayer(), nullptr);
    EXPECT_EQ(navigation->topViewController(), table.get());
    EXPECT_EQ(table->currentTapAction(), AlphabetTapAction::kPlaySound);
    driver->tap(buttonAt("goBack:"));  // the others still work
    driver->advance(1);
    EXPECT_EQ(navigation->topViewController(), beneath.get());
}

TEST_F(MLTableControllerTest, EachAppearanceWritesTheBreadcrumbHidesTheBarAndRetitlesTheBackButton) {
    LanguageHandler::manager().setLanguage(0);
    openTable("0");
    EXPECT_EQ(UserDefaults::standard().stringForKey(CrashBreadcrumb::kLastRanBlockKey), MLTableController::kBreadcrumb);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    // Copied, so that it still holds the old text after the language has changed.
    const std::string russian = table->navigationItem().backTitle();
    EXPECT_EQ(russian, LanguageHandler::manager().stringForKey("BACK"));

    // Both values are changed out of the table's sight, so the checks below pass only if the table
    // writes them again when it reappears. Without "elsewhere" the breadcrumb from the first
    // appearance would still be there and prove nothing.
    whileCovered([] {
        LanguageHandler::manager().setLanguage(1);
        CrashBreadcrumb::enter("elsewhere");
    });
    EXPECT_EQ(table->navigationItem().backTitle(), LanguageHandler::manager().stringForKey("BACK"));
    EXPECT_NE(table->navigationItem().backTitle(), russian);
    EXPECT_EQ(UserDefaults::standard().stringForKey(CrashBreadcrumb::kLastRanBlockKey), MLTableController::kBreadcrumb);

    // Only the two landscape orientations, 3 and 4, are accepted.
    EXPECT_FALSE(table->shouldAutorotateToInterfaceOrientation(1));
    EXPECT_FALSE(table->shouldAutorotateToInterfaceOrientation(2));
    EXPECT_TRUE(table->shouldAutorotateToInterfaceOrientation(3));
    EXPECT_TRUE(table->shouldAutorotateToInterfaceOrientation(4));
}

TEST_F(MLTableControllerTest, ARenderedPageShowsItsBackgroundAndEachCardAtItsFrame) {
    struct Case {
        const char* setId;
        Device::Idiom idiom;
        double scale;
        double barTop;  // the buttons below are left out of the comparison
    };
    for (const Case& c : {Case{"0", kTablet, 1, 650}, Case{"1", kPhone, 1, 275}, Case{"0", kPhone, 2, 275}}) {
        SCOPED_TRACE(std::string("set ") + c.setId + " at scale " + std::to_string(c.scale));
        openTable(c.setId, c.idiom, c.scale);
        // On the phone the page is turned first, so the comparison covers a page that arrived by a
        // flip and not the one laid out at opening.
        if (c.idiom == kPhone) {
            table->goNext(nullptr);
            finishFlip();
        }
        const auto frame = driver->render();
        // The expected picture is painted by hand in the same order as on screen: the background
        // over the whole view, then each card's image at its place in the window.
        platform::ui::Bitmap expected(frame.width(), frame.height(), frame.scale());
        platform::ui::Canvas canvas(expected);
        ASSERT_TRUE(table->background()->image());
        canvas.drawImage(*table->background()->image(), table->view()->bounds());
        for (auto* view : table->elements()->layoutViews()) {
            auto picture = ImageHelpers::imageWithResourceName(view->imageName());
            ASSERT_TRUE(picture) << view->imageName();
            EXPECT_EQ(view->frame(), view->landscapeFrame());
            canvas.drawImage(*picture, view->convertRectToView(view->bounds(), nullptr));
        }
        int off = 0, all = 0;
        // The limit is in points and the loop counts pixels, so at scale 2 a barTop of 275 gives
        // 550 rows.
        for (int y = 0; y < int(c.barTop * c.scale); ++y)
            for (int x = 0; x < frame.width(); ++x, ++all) {
                auto a = frame.pixel(x, y), b = expected.pixel(x, y);
                // One channel that differs by more than 24 is enough to count the pixel as off; a
                // difference of exactly 24 still passes.
                off += std::abs(a.red - b.red) > 24 || std::abs(a.green - b.green) > 24 || std::abs(a.blue - b.blue) > 24;
            }
        // Leaves room for small differences at the edges of scaled pictures. On the tablet 1024 x
        // 650 = 665600 pixels are compared, so fewer than 6656 may be off.
        EXPECT_LT(double(off) / all, 0.01);
    }
}
