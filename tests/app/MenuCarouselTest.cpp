// The carousel of the real menu on a tablet: its pages and the one mapping of pages to sets, the
// current item by scroll and by tap, the centre button over the download states, the tiles' backs,
// list changes, covers, and the download thread's reports.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "MainMenuTestSupport.h"
#include "core/CatalogueTestSupport.h"
#include "core/catalogue/CardSet.h"
#include "core/catalogue/CardSetsManager.h"
#include "core/settings/LanguageHandler.h"
#include "menu/MainMenu4.h"
#include "menu/ShopItemView.h"
#include "menu/ZQPageControl.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "support/FixtureServer.h"

using menu_test::MenuFixture;
using platform::Value;
using platform::ui::Point;
using platform::ui::Rect;

namespace {

constexpr double kPage = 564, kTile = 452;
// The centred tile on the tablet's screen, and its right neighbour.
constexpr double kTileLeft = (1024 - kPage) / 2 + (kPage - kTile) / 2, kTileTop = 100;
const Point kCentred(512, 300), kNeighbour(900, 300);

// A point in a quarter (0 top left to 3 bottom right) of the centred tile.
Point quarter(int q) { return {kTileLeft + (q % 2 ? 0.75 : 0.25) * kTile, kTileTop + (q / 2 ? 0.75 : 0.25) * kTile}; }

std::string text(const char* key) { return LanguageHandler::manager().stringForKey(key); }

class Carousel : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        show();
    }
    void TearDown() override {
        LanguageHandler::manager().setLanguage(0);
        MenuFixture::TearDown();
    }
    void open() {
        menu->goShop();
        driver->advance(1);
    }
    void scrollTo(long page) {
        menu->setsContainer()->setContentOffset({kPage * double(page), 0});
        driver->advance(0.1);
    }
    const std::vector<std::shared_ptr<ShopItemView>>& tiles() const { return menu->currentShopViews(); }
    size_t sets() const { return menu->currentCardSets().size(); }
    // Merges a list of the built-in sets and the extra entries; answers the catalogue's set of the first.
    std::shared_ptr<CardSet> merge(const std::vector<Value>& extra) {
        platform::Array list{cards_test::setEntry("0", "Азбука", true), cards_test::setEntry("1", "English ABC", true)};
        list.insert(list.end(), extra.begin(), extra.end());
        CardSetsManager::manager().mergeWithNewSetList(list);
        driver->advance(0.1);
        return extra.empty() ? nullptr : CardSetsManager::manager().getSetWithId(extra.front()["id"].asString());
    }
    static Value seven(Value extra = Value::dictionary()) {
        auto entry = cards_test::setEntry("7", "Море", false, cards_test::lettersCards("m", 3));
        for (const auto& [key, value] : extra.asDictionary()) entry.set(key, value);
        return entry;
    }
};

}  // namespace

TEST_F(Carousel, TwoSetsGiveFivePagesAndEachPageMakesCurrentTheSetItShows) {
    for (int language : {0, 1}) {
        SCOPED_TRACE(language ? "English" : "Russian");
        LanguageHandler::manager().setLanguage(language);
        open();
        ASSERT_EQ(tiles().size(), 5u);
        EXPECT_EQ(menu->pageControl()->numberOfPages(), 5);
        EXPECT_EQ(menu->setsContainer()->contentSize(), platform::ui::Size(5 * kPage, kTile));
        for (size_t n = 0; n < 5; ++n) EXPECT_EQ(tiles()[n]->frame(), Rect(56 + kPage * double(n), 0, kTile, kTile));
        // Page 0 shows entry 0 in Russian, entry 1 otherwise, and makes that set current.
        const auto& first = menu->currentCardSets()[language ? 1 : 0];
        EXPECT_EQ(tiles()[0]->cardSet(), first);
        scrollTo(1);
        scrollTo(0);
        EXPECT_EQ(menu->currentSet(), first);
        EXPECT_EQ(menu->currentView(), tiles()[0]);
        EXPECT_EQ(menu->centerButtonTitle(), text(first->setId() == "0" ? "SET0_NAME" : "SET1_NAME"));
        scrollTo(1);
        EXPECT_EQ(menu->currentSet(), tiles()[1]->cardSet());
        EXPECT_EQ(menu->pageControl()->currentPage(), 1);
    }
}

TEST_F(Carousel, TheFirstGamePageHasNoSetAndTheCentreButtonTurnsThePairsTile) {
    open();
    scrollTo(2);
    EXPECT_EQ(menu->gameNumber(), 0);
    EXPECT_EQ(menu->currentSet(), nullptr);
    EXPECT_EQ(menu->centerButtonTitle(), text("GAME_NAME"));
    menu->performCenterButtonAction();
    EXPECT_TRUE(tiles()[2]->flipped());
    EXPECT_EQ(menu->centerButtonTitle(), text("PLAY"));
    // Leaving the tile by scrolling turns it back; the next pages name their games.
    scrollTo(3);
    EXPECT_FALSE(tiles()[2]->flipped());
    EXPECT_EQ(menu->centerButtonTitle(), text("GAME_NAME_3"));
    scrollTo(4);
    EXPECT_EQ(menu->centerButtonTitle(), text("GAME_NAME_4"));
    // Past the end nothing changes.
    scrollTo(5);
    EXPECT_EQ(menu->gameNumber(), 2);
    EXPECT_EQ(menu->currentActiveTunePage(), 4);
}

TEST_F(Carousel, TheCentreButtonNamesEachDownloadStateAndStartsTheDownload) {
    auto protocol = std::make_shared<cards_test::RecordingProtocol>();
    CardSetsManager::setProtocol(protocol);
    auto set = merge({seven()});
    ASSERT_TRUE(set);
    open();
    scrollTo(2);
    ASSERT_EQ(menu->currentSet(), set);
    EXPECT_EQ(menu->centerButtonTitle(), platform::LocalizedStrings::get("MAIN_MENU_DOWNLOAD"));
    EXPECT_FALSE(menu->centerButtonTitle().empty());

    // A front tap starts the download; the title follows the progress.
    driver->tap(kCentred);
    driver->advance(0.5);
    EXPECT_EQ(set->state(), CardSet::kDownloading);
    EXPECT_EQ(menu->centerButtonTitle(), "  0%");
    EXPECT_TRUE(platform::test::pumpUntil([&] { return protocol->installs.size() == 1; }));
    for (auto [progress, title] : {std::pair{0.42f, " 42%"}, std::pair{1.0f, "100%"}}) {
        set->setDownloadProgress(progress);
        EXPECT_EQ(menu->centerButtonTitle(), title);
    }
    // Downloaded: its own name; the tap's flag is still set, so the next press turns the tile.
    set->setDownloadInProgress(false);
    set->setIsDownloaded(true);
    EXPECT_EQ(menu->centerButtonTitle(), "Море");
    EXPECT_FALSE(tiles()[2]->flipped());
    menu->performCenterButtonAction();
    driver->advance(1);
    EXPECT_TRUE(tiles()[2]->flipped());
    EXPECT_EQ(menu->centerButtonTitle(), text("PLAY"));
    EXPECT_FALSE(menu->awfulHack());

    // The built-in sets are named by the interface language, not after each other.
    for (int language : {0, 1}) {
        LanguageHandler::manager().setLanguage(language);
        for (const char* id : {"0", "1"}) {
            menu->setCurrentSet(CardSetsManager::manager().getSetWithId(id));
            EXPECT_EQ(menu->centerButtonTitle(), text(id[0] == '0' ? "SET0_NAME" : "SET1_NAME"));
        }
    }
    CardSetsManager::setProtocol(nullptr);
}

TEST_F(Carousel, FrontTapsTurnTheCentredTileAtOnceANeighbourAfterItsScrollAndNothingWhileDragging) {
    open();
    ASSERT_EQ(menu->currentSet()->setId(), "0");
    // The centre button alone does not open a downloaded set.
    menu->performCenterButtonAction();
    driver->advance(1);
    EXPECT_FALSE(tiles()[0]->flipped());
    EXPECT_EQ(menu->centerButtonTitle(), text("SET0_NAME"));

    driver->tap(kCentred);
    driver->advance(1);
    EXPECT_TRUE(tiles()[0]->flipped());
    EXPECT_EQ(menu->centerButtonTitle(), text("PLAY"));

    // A neighbour: current at once, turned, and still turned once the carousel scrolled to it.
    struct Step {
        size_t tile;
        int game;  // -1 a set
    };
    for (const Step step : {Step{1, -1}, Step{2, 0}, Step{3, 1}, Step{4, 2}}) {
        SCOPED_TRACE(step.tile);
        driver->tap(kNeighbour);
        driver->advance(0.2);  // the tile hears the tap
        EXPECT_EQ(menu->currentView(), tiles()[step.tile]);
        EXPECT_TRUE(tiles()[step.tile]->flipped());
        driver->advance(1);
        EXPECT_EQ(menu->setsContainer()->contentOffset().x, kPage * double(step.tile));
        EXPECT_EQ(menu->currentView(), tiles()[step.tile]);
        EXPECT_TRUE(tiles()[step.tile]->flipped());
        EXPECT_FALSE(tiles()[step.tile - 1]->flipped());
        if (step.game >= 0) {
            EXPECT_EQ(menu->currentSet(), nullptr);
            EXPECT_EQ(menu->gameNumber(), step.game);
        } else {
            EXPECT_EQ(menu->currentSet(), tiles()[step.tile]->cardSet());
        }
    }

    // While the user drags, a front tap makes its item current and leaves the offset to the finger.
    scrollTo(1);
    const int finger = driver->drag({700, 300}, {600, 300}, 300, false);
    ASSERT_TRUE(menu->setsContainer()->isDragging());
    const double held = menu->setsContainer()->contentOffset().x;
    menu->setTapped(tiles()[0]->cardSet());
    driver->advance(0.3);
    EXPECT_EQ(menu->currentSet(), tiles()[0]->cardSet());
    EXPECT_EQ(menu->setsContainer()->contentOffset().x, held);
    driver->release(finger);
}

TEST_F(Carousel, BackHalvesOpenTheViewerAndTheAlphabetAndQuartersTheLevels) {
    struct Case {
        long page;
        int quarter;
        const char* event;
        const char* key;
        std::string value;
    };
    const std::string name = CardSetsManager::manager().getSetWithId("0")->name();
    const Case cases[] = {
        {0, 0, "Открытие карточек", "Название сета", name}, {0, 2, "Открытие карточек", "Название сета", name},
        {0, 1, "Открытие алфавита", "Название сета", name}, {0, 3, "Открытие алфавита", "Название сета", name},
        {2, 0, "Найди пару", "Уровень", "0"},               {2, 1, "Найди пару", "Уровень", "1"},
        {2, 2, "Найди пару", "Уровень", "2"},               {2, 3, "Найди пару", "Уровень", "3"},
        {3, 2, "Найди тройню", "Уровень", "2"},             {4, 1, "Найди четверню", "Уровень", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.page) + " " + std::to_string(c.quarter));
        open();
        scrollTo(c.page);
        driver->tap(kCentred);
        driver->advance(1);
        ASSERT_TRUE(tiles()[size_t(c.page)]->flipped());
        clearEvents();
        driver->tap(quarter(c.quarter));
        driver->advance(1);
        EXPECT_NE(navigation->topViewController(), menu.get());
        expectEvent(c.event, c.key, c.value);
        navigation->popViewController(false);
        driver->advance(1);
        ASSERT_EQ(navigation->topViewController(), menu.get());
    }
}

TEST_F(Carousel, AMergedListAddsAPageAndAListThatDropsSetsClampsTheIndicator) {
    open();
    merge({seven()});
    ASSERT_EQ(sets(), 3u);
    EXPECT_EQ(tiles().size(), 6u);
    EXPECT_EQ(menu->pageControl()->numberOfPages(), 6);
    EXPECT_EQ(menu->setsContainer()->contentSize().width, 6 * kPage);
    EXPECT_EQ(tiles()[2]->cardSet()->setId(), "7");

    scrollTo(5);
    EXPECT_EQ(menu->gameNumber(), 2);
    merge({});  // set 7 is no longer listed
    ASSERT_EQ(sets(), 2u);
    EXPECT_EQ(tiles().size(), 5u);
    EXPECT_EQ(menu->pageControl()->numberOfPages(), 5);
    EXPECT_EQ(menu->pageControl()->currentPage(), 4);
    EXPECT_EQ(menu->currentView(), tiles()[4]);
    EXPECT_EQ(menu->centerButtonTitle(), text("GAME_NAME_4"));
}

TEST_F(Carousel, AFetchedCoverReachesTheTileShownAndNoFreedOne) {
    testsupport::FixtureServer server;
    server.route("GET", "/covers/seven~ipad.png",
                 Value::dictionary({{"body_file", AC_SOURCE_DIR "/resources/animals/shopImagephoto~ipad.png"},
                                    {"delay", 0.3}}));
    merge({seven(Value::dictionary({{"shopURL", server.url("/covers/seven")}}))});
    open();
    const auto placeholder = tiles()[2]->frontImage();
    ASSERT_TRUE(placeholder);
    std::weak_ptr<ShopItemView> first = tiles()[2];
    menu->repopulateSetsContainer();  // the first tile goes while its cover is on the way
    EXPECT_TRUE(first.expired());
    auto shown = tiles()[2];
    ASSERT_TRUE(platform::test::pumpUntil([&] { return shown->frontImage() != placeholder; }, 10));
    EXPECT_EQ(shown->frontImage()->size(), platform::ui::Size(kTile, kTile));
    // Stored now: the next rebuild shows it at once.
    menu->repopulateSetsContainer();
    EXPECT_NE(tiles()[2]->frontImage(), nullptr);
    EXPECT_FALSE(CardSetsManager::manager().getSetWithId("7")->downloadingShopIcon());
    EXPECT_EQ(server.requests("/covers/seven~ipad.png").size(), 1u);
}

// The download thread reports while it holds the set's lock, and the main thread waits for that
// lock: a report that waited for the main thread would never return.
TEST_F(Carousel, AWorkerReportingWhileTheMainThreadWaitsForItDoesNotWaitAndTheTitleFollows) {
    auto set = merge({seven()});
    open();
    scrollTo(2);
    ASSERT_EQ(menu->currentSet(), set);
    set->setDownloadInProgress(true);
    std::atomic<bool> locked{false};
    std::thread worker([&] {
        std::lock_guard<std::recursive_mutex> lock(set->lock());
        locked = true;
        for (int i = 1; i <= 50; ++i) set->setDownloadProgress(float(i) / 100);
    });
    while (!locked) std::this_thread::yield();
    bool taken = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!taken && std::chrono::steady_clock::now() < end) taken = set->lock().try_lock();
    ASSERT_TRUE(taken) << "the worker waited for the main thread";
    worker.join();
    EXPECT_EQ(menu->centerButtonTitle(), "  0%");  // the reports wait in the main queue
    menu->repopulateSetsContainer();
    set->lock().unlock();
    driver->advance(0);
    EXPECT_EQ(menu->centerButtonTitle(), " 50%");
}
