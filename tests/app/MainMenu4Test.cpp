// The main menu as the start-up makes it, over the catalogue of a first start: its two screens,
// their frames, the navigation to the other screens, what it stores and restores.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

#include "cards/CardsController.h"
#include "cards/EAGLTableController.h"
#include "cards/EMEAGLCardsController.h"
#include "cards/MLTableController.h"
#include "core/base/RandomGenerators.h"
#include "core/catalogue/CardSet.h"
#include "core/catalogue/CardSetsManager.h"
#include "core/cards/CardsData.h"
#include "core/CatalogueTestSupport.h"
#include "core/settings/LanguageHandler.h"
#include "core/settings/SettingsManager.h"
#include "games/GameScreen.h"
#include "games/GameScreen3.h"
#include "games/GameScreen4.h"
#include "menu/MainMenu4.h"
#include "MainMenuTestSupport.h"
#include "core/cards/ImageHelpers.h"
#include "menu/ScrollViewExtender.h"
#include "menu/ShopItemView.h"
#include "menu/ShopSubmenu.h"
#include "menu/ZQPageControl.h"
#include "menu/Ball.h"
#include "menu/Yacht.h"
#include "menu/movingObject.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"
#include "support/DeviceGlobals.h"

using platform::ui::Rect;
using platform::ui::Size;
using menu_test::MenuEnvironment;
using menu_test::MenuFixture;

TEST_F(MenuFixture, InitTakesTheDefaultDeckTheSettingsAndTheBackTitle) {
    auto music = SettingsManager::manager().boolSwitchSettingForKey(settingMusicOn);
    ASSERT_TRUE(music);
    music->setValue(!music->value());  // not the bundle's default, so the menu must read it
    show();

    EXPECT_EQ(MainMenu4::firstInstance(), menu);
    // A further init gives another object, while firstInstance keeps answering with the first one.
    EXPECT_NE(MainMenu4::init(), menu);
    EXPECT_EQ(MainMenu4::firstInstance(), menu);
    ASSERT_TRUE(menu->defaultCards());
    EXPECT_EQ(menu->defaultCards()->count(), CardSetsManager::manager().getSetWithId("0")->cards().size());
    EXPECT_EQ(menu->musicOn(), music->value());
    EXPECT_EQ(back(), LanguageHandler::manager().stringForKey("BACK"));
    EXPECT_FALSE(back().empty());
    // This is read after the second init above, so it also shows that a later menu does not take
    // over the language handler's delegate.
    EXPECT_EQ(LanguageHandler::manager().delegate(), menu);
    EXPECT_EQ(menu->currentScreen(), MainMenu4::kScreenInit);
    EXPECT_EQ(menu->anims().size(), 5u);
}

TEST_F(MenuFixture, LanguageChangeRetitlesTheBackButton) {
    show();
    const std::string russian = back();
    LanguageHandler::manager().setLanguage(1);
    // No time is advanced between the change of language and this check, so the title has to
    // change within setLanguage itself. The inequality also rules out a title that is the same in
    // both languages.
    EXPECT_NE(back(), russian);
    EXPECT_EQ(back(), LanguageHandler::manager().stringForKey("BACK"));
    LanguageHandler::manager().setLanguage(0);
    EXPECT_EQ(back(), russian);
}

TEST_F(MenuFixture, CentreButtonFollowsTheCurrentSetFromAnyThread) {
    show();
    auto set = CardSetsManager::manager().getSetWithId("0");
    auto other = CardSetsManager::manager().getSetWithId("1");
    menu->setCurrentSet(set);
    set->setIsDownloaded(false);
    // The title is read straight after the change, with no advance: a report made on the test's
    // own thread takes effect at once.
    EXPECT_EQ(menu->centerButtonTitle(), platform::LocalizedStrings::get("MAIN_MENU_DOWNLOAD"));

    // A download thread's report reaches the button.
    std::atomic<bool> done{false};
    // The flag is atomic because the worker sets it while the test's thread is reading it in the
    // pump below.
    std::thread worker([&] {
        set->setDownloadInProgress(true);
        set->setDownloadProgress(0.42f);
        done = true;
    });
    // The main thread keeps pumping until the worker has finished and joins it only then, so work
    // the reports hand to the main thread is not held up by the join.
    EXPECT_TRUE(platform::test::pumpUntil([&] { return done.load(); }));
    worker.join();
    // Advancing by zero adds no time; it gives work still queued by the worker its turn before the
    // title is read.
    driver->advance(0);
    // Progress is a fraction from which the title makes a percentage: 0.42 reads " 42%", leading
    // space included.
    EXPECT_EQ(menu->centerButtonTitle(), " 42%");

    // Another set's reports change nothing.
    other->setIsDownloaded(false);
    // The same change on the current set gave the download title above. Here the set is not the
    // current one, so the percentage must stay.
    driver->advance(0);
    EXPECT_EQ(menu->centerButtonTitle(), " 42%");
}

// The frames of both screens on both device classes, in both landscape orientations.
TEST(MainMenu4Frames, TabletAndPhoneOnBothScreens) {
    // Each device class gets an environment of its own. Inside it two orientations and two screens
    // make four layouts, and the expected frames depend on the screen and the device but not on
    // which landscape it is.
    for (auto idiom : {platform::Device::Idiom::Pad, platform::Device::Idiom::Phone}) {
        const bool tablet = idiom == platform::Device::Idiom::Pad;
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        MenuEnvironment environment(idiom);
        auto& menu = *environment.menu;
        const Size sb = menu.submenuButtonSize(), st = menu.startButtonSize(), se = menu.settingsButtonSize();
        // The expected frames below are worked out from these sizes. A size of zero would let an
        // empty button match its frame, so the test stops here first.
        ASSERT_GT(sb.width, 0);
        ASSERT_GT(st.width, 0);
        ASSERT_GT(se.width, 0);
        const double W = tablet ? 1024 : 480, H = tablet ? 768 : 320;
        for (auto orientation : {platform::ui::kOrientationLandscapeRight, platform::ui::kOrientationLandscapeLeft}) {
            environment.driver->window().rotateTo(orientation);
            for (bool shop : {false, true}) {
                SCOPED_TRACE(shop ? "carousel screen" : "start screen");
                // In the second orientation the loop comes from the carousel, so goInitial is then
                // also tested as the way back.
                if (shop) menu.goShop();
                else menu.goInitial();
                // One second lets the switch between the screens finish before the frames and
                // alphas are read.
                environment.driver->advance(1);
                // The start screen moves one full width to the left as it fades out, while the
                // carousel's container keeps its place and changes only its alpha.
                EXPECT_EQ(menu.initialScreenContainer()->frame(), shop ? Rect(-W, 0, W, H) : Rect(0, 0, W, H));
                EXPECT_EQ(menu.initialScreenContainer()->alpha(), shop ? 0 : 1);
                EXPECT_EQ(menu.shopContainer()->frame(), Rect(0, 0, W, H));
                EXPECT_EQ(menu.shopContainer()->alpha(), shop ? 1 : 0);
                EXPECT_EQ(menu.setsContainer()->alpha(), shop ? 1 : 0);
                if (tablet) {
                    // Only sizes come from the menu; the margins are fixed here. The left button
                    // stands 55 from the side and 40 above the bottom, the start button is centred
                    // 30 above the bottom.
                    EXPECT_EQ(menu.submenuButton()->frame(), Rect(55, H - 40 - sb.height, sb.width, sb.height));
                    EXPECT_EQ(menu.startButton()->frame(), Rect(W / 2 - st.width / 2, H - 30 - st.height, st.width, st.height));
                    EXPECT_EQ(menu.settingsButton()->frame(), Rect(W - 55 - se.width, 600, se.width, se.height));
                    EXPECT_EQ(menu.backButton()->frame(), Rect(35, 600, 151, 121));
                    EXPECT_EQ(menu.centerButton()->frame(), Rect(387, 600, 250, 80));
                    EXPECT_EQ(menu.setsExtender()->frame(), Rect(0, 100, W, 452));
                    // The scroll view is narrower than the extender and centred: 230 + 564 = 794,
                    // which leaves 230 up to 1024. The neighbouring tiles show in those side
                    // strips.
                    EXPECT_EQ(menu.setsContainer()->frame(), Rect(230, 0, 564, 452));
                    EXPECT_EQ(menu.pageControl()->frame(), Rect(0, 570, W, 20));
                    EXPECT_EQ(menu.secondSettingsButton()->frame(), Rect(1024 - 55 - se.width, 600, se.width, se.height));
                    // Half the logo's size is taken from its centre, which lies halfway across and
                    // 40% of the way down: 768 * 0.4 = 307.2. The phone's 128 is the same share of
                    // 320.
                    EXPECT_EQ(menu.logoButton()->frame(), Rect(512 - 340, 307.2 - 140, 680, 280));
                } else {
                    EXPECT_EQ(menu.submenuButton()->frame(), Rect(15, H - 20 - sb.height, sb.width, sb.height));
                    EXPECT_EQ(menu.startButton()->frame(), Rect(W / 2 - st.width / 2, H - 20 - st.height, st.width, st.height));
                    EXPECT_EQ(menu.settingsButton()->frame(), Rect(W - 15 - se.width, 240, se.width, se.height));
                    EXPECT_EQ(menu.backButton()->frame(), Rect(15, 240, 71, 57));
                    EXPECT_EQ(menu.centerButton()->frame(), Rect(160, 240, 160, 55));
                    EXPECT_EQ(menu.setsExtender()->frame(), Rect(0, 10, W, 200));
                    // The phone follows the same scheme: 115 + 250 = 365, which leaves 115 up to
                    // 480.
                    EXPECT_EQ(menu.setsContainer()->frame(), Rect(115, 0, 250, 200));
                    EXPECT_EQ(menu.pageControl()->frame(), Rect(0, 220, W, 20));
                    EXPECT_EQ(menu.secondSettingsButton()->frame(), Rect(480 - 15 - se.width, 240, se.width, se.height));
                    EXPECT_EQ(menu.logoButton()->frame(), Rect(240 - 159, 128 - 65.5, 318, 131));
                }
                EXPECT_EQ(menu.centerButtonLoadingIndicator()->center(), menu.centerButton()->center());
                // The share popup sits over its toggle, out of reach.
                EXPECT_FALSE(menu.submenuButton()->isEnabled());
                EXPECT_EQ(menu.submenuButton()->imageView().alpha(), 0);
                EXPECT_FALSE(menu.submenu()->visible());
                // Figures on the start screen only.
                for (const auto& figure : menu.anims()) EXPECT_EQ(figure->superview() != nullptr, !shop);
            }
        }
    }
}

TEST_F(MenuFixture, TheCentreButtonsTitleIsWhiteOnTwoLinesWithItsShadow) {
    show();
    auto& title = menu->centerButton()->titleLabel();
    EXPECT_EQ(title.numberOfLines(), 2);
    EXPECT_EQ(title.lineBreakMode(), platform::ui::LineBreakMode::WordWrap);
    // The shadow falls one point left and one point down, as y grows downwards in these views.
    EXPECT_EQ(title.shadowOffset(), Size(-1, 1));
    EXPECT_EQ(menu->centerButton()->titleColor(), platform::ui::Color::white());
    EXPECT_EQ(menu->centerButton()->titleShadowColor(), platform::ui::Color::rgb255(0, 150, 1));
    EXPECT_EQ(title.font().size(), 30);  // the tablet's
}

TEST_F(MenuFixture, TheExtenderHandsTouchesToTheTileUnderThemOrToTheScrollView) {
    show();
    menu->goShop();
    driver->advance(1);
    auto& window = driver->window();
    const auto& tiles = menu->currentShopViews();
    // The tiles are indexed below, so a short carousel has to stop the test here.
    ASSERT_GE(tiles.size(), 3u);
    // The test starts at the window's root view, so the points are in window coordinates and pass
    // through each container on the way down.
    auto hit = [&](double x, double y) { return window.rootView()->hitTest({x, y}); };
    // The centred tile, the neighbour right of the scroll view's frame (x 794 on), the gap between.
    EXPECT_EQ(hit(512, 300), tiles[0].get());
    // This point is past the scroll view's right edge at 794 but still within the extender, which
    // spans the full 1024. The tile can be reached there only because the extender passes the
    // touch on.
    EXPECT_EQ(hit(900, 300), tiles[1].get());
    // Two points inside the scroll view's edge there is no tile, so the scroll view itself answers
    // and a drag can begin in the gap.
    EXPECT_EQ(hit(792, 300), menu->setsContainer().get());
    // Below the carousel the centre button answers.
    EXPECT_EQ(hit(512, 640), menu->centerButton().get());
    // A tap on the neighbour makes its set current.
    driver->tap({900, 300});
    driver->advance(1);
    EXPECT_EQ(menu->currentSet(), tiles[1]->cardSet());
}

TEST_F(MenuFixture, CardsOpenPushedOrPresentedInTheViewerTheSettingNames) {
    show();
    auto set = CardSetsManager::manager().getSetWithId("0");
    struct Case {
        std::string value;
        bool landscape;
        bool book, presented;
    };
    // The value chooses the type of viewer and landscape support chooses the way it opens: with it
    // the viewer is pushed, without it presented. A value that names no known viewer ends in
    // CardsController.
    const Case cases[] = {
        {"CardsController", true, false, false},       {"CardsController", false, false, true},
        {"EMEAGLCardsController", true, true, false}, {"EMEAGLCardsController", false, true, true},
        {"NoSuchViewer", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value + (c.landscape ? " landscape" : " no landscape"));
        SettingsManager::manager().valueListSettingForKey(settingFlipAnimation)->setValue(c.value);
        set->setSupportsLandscape(c.landscape);
        // The passes report the same event for the same set, so one left from an earlier pass
        // would satisfy the check below.
        clearEvents();
        menu->goCardsForSet(set);
        driver->advance(1.5);
        EXPECT_EQ(CardSetsManager::manager().currentCardSet(), set);
        // A presented viewer is not on the navigation stack, so each way of opening is looked up
        // in its own place.
        platform::ui::ViewController* viewer =
            c.presented ? menu->modalViewController() : navigation->topViewController();
        ASSERT_NE(viewer, nullptr);
        // If nothing had been pushed, the menu itself would be on top and not null, so the null
        // check alone is not enough.
        EXPECT_NE(viewer, menu.get());
        EXPECT_EQ(dynamic_cast<EMEAGLCardsController*>(viewer) != nullptr, c.book);
        EXPECT_EQ(dynamic_cast<CardsController*>(viewer) != nullptr, !c.book);
        expectEvent("Открытие карточек", "Название сета", set->name());
        // Each viewer is closed the way it was opened. One left over would be taken for the next
        // pass's result.
        if (c.presented) menu->dismissModalViewController(false);
        else navigation->popViewController(false);
        driver->advance(1);
        EXPECT_EQ(navigation->topViewController(), menu.get());
        EXPECT_EQ(menu->modalViewController(), nullptr);
    }
}

TEST(MainMenu4Alphabet, TheBookTableOnlyOnAPhoneWithTheBooksValueAlwaysPushed) {
    struct Case {
        platform::Device::Idiom idiom;
        const char* value;
        bool book;
    };
    // All four pairs of device and value are listed. Only the phone with EMEAGLCardsController
    // gives the book table; on the tablet the value makes no difference.
    const Case cases[] = {
        {platform::Device::Idiom::Pad, "CardsController", false},
        {platform::Device::Idiom::Pad, "EMEAGLCardsController", false},
        {platform::Device::Idiom::Phone, "CardsController", false},
        {platform::Device::Idiom::Phone, "EMEAGLCardsController", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.value) + (c.idiom == platform::Device::Idiom::Pad ? " tablet" : " phone"));
        // The device class is given when the environment is built, so each case builds a new one.
        MenuEnvironment environment(c.idiom);
        SettingsManager::manager().valueListSettingForKey(settingFlipAnimation)->setValue(c.value);
        auto set = CardSetsManager::manager().getSetWithId("1");
        set->setSupportsLandscape(false);  // the table is pushed all the same
        environment.menu->goAlphabetForSet(set);
        environment.driver->advance(1);
        auto* top = environment.navigation->topViewController();
        EXPECT_EQ(dynamic_cast<EAGLTableController*>(top) != nullptr, c.book);
        EXPECT_EQ(dynamic_cast<MLTableController*>(top) != nullptr, !c.book);
        EXPECT_EQ(environment.menu->modalViewController(), nullptr);
        EXPECT_EQ(CardSetsManager::manager().currentCardSet(), set);
        environment.expectEvent("Открытие алфавита", "Название сета", set->name());
    }
}

TEST_F(MenuFixture, EachGameAtEachLevelIsPushedWithItsEvent) {
    show();
    struct Game {
        // A pointer to a member function lets one loop open all three games; it is called below on
        // the menu with the level.
        void (MainMenu4::*open)(int);
        const char* event;
        // A plain function pointer is enough here, since the lambdas below capture nothing and
        // convert to it.
        bool (*is)(platform::ui::ViewController*);
    };
    const Game games[] = {
        {&MainMenu4::playSorvaniWithDifficulty, "Найди пару",
         [](platform::ui::ViewController* c) { return dynamic_cast<GameScreen*>(c) != nullptr; }},
        {&MainMenu4::playSorvani3WithDifficulty, "Найди тройню",
         [](platform::ui::ViewController* c) { return dynamic_cast<GameScreen3*>(c) != nullptr; }},
        {&MainMenu4::playSorvani4WithDifficulty, "Найди четверню",
         [](platform::ui::ViewController* c) { return dynamic_cast<GameScreen4*>(c) != nullptr; }},
    };
    // Three games at levels 0 to 3 make twelve launches, each popped before the next.
    for (const auto& game : games)
        for (int level = 0; level < 4; ++level) {
            SCOPED_TRACE(std::string(game.event) + " " + std::to_string(level));
            clearEvents();
            ((*menu).*game.open)(level);
            driver->advance(1);
            auto* screen = navigation->topViewController();
            EXPECT_TRUE(game.is(screen));
            // The event carries the level as decimal text, the same number that was passed to the
            // opening method.
            expectEvent(game.event, "Уровень", std::to_string(level));
            navigation->popViewController(false);
            driver->advance(1);
            // This one is fatal: with a game screen left on the stack, the launches after it would
            // be judged against the wrong controller.
            ASSERT_EQ(navigation->topViewController(), menu.get());
        }
}

TEST(MainMenu4Restore, TheFirstCarouselOpensOnTheLastUsedItem) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        std::string before;    // the current set before the carousel opens ("" none)
        std::string expected;  // "" no set
    };
    // The key has three outcomes. Missing, it gives the first set; "sorvani" clears the set even
    // when "1" was current before; an id that is not in the catalogue leaves whatever was there, a
    // set or none.
    const Case cases[] = {
        {"no key: the first set", std::nullopt, "", "0"},
        {"sorvani: no set", "sorvani", "1", ""},
        {"a known set", "1", "", "1"},
        {"an unknown set: unchanged", "42", "1", "1"},
        {"an unknown set, none before", "42", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MenuEnvironment environment(platform::Device::Idiom::Pad, [&] {
            auto& defaults = platform::UserDefaults::standard();
            if (c.stored) defaults.setString(MainMenu4::kLastUsedCardSetKey, *c.stored);
            else defaults.removeObjectForKey(MainMenu4::kLastUsedCardSetKey);
        });
        auto& menu = *environment.menu;
        if (!c.before.empty()) menu.setCurrentSet(CardSetsManager::manager().getSetWithId(c.before));
        menu.goShop();
        // The set is read straight after goShop, with no advance: the choice is made within the
        // call and does not wait for the slide.
        auto current = menu.currentSet();
        // Having no set is written as an empty text, so both outcomes compare in one line.
        EXPECT_EQ(current ? current->setId() : "", c.expected);
        if (c.expected.empty()) {
            // The game tiles follow the sets, so the number of sets is the index of the first
            // game. With two sets, tiles 0 and 1 are sets and tile 2 is the pairs.
            EXPECT_EQ(menu.currentView(), menu.currentShopViews()[menu.currentCardSets().size()]);  // the pairs
            EXPECT_EQ(menu.centerButtonTitle(), LanguageHandler::manager().stringForKey("GAME_NAME"));
        }
    }
}

TEST_F(MenuFixture, ALaterCarouselIgnoresTheKeyAndOpensOnThePageLastScrolledTo) {
    // The key is written before the menu is shown, so the first carousel finds it and opens on set
    // "1".
    platform::UserDefaults::standard().setString(MainMenu4::kLastUsedCardSetKey, "1");
    show();
    menu->goShop();
    driver->advance(1);
    EXPECT_EQ(menu->currentSet()->setId(), "1");
    // Scrolled to the triples, back to the start screen, the key changed meanwhile.
    const double page = 564;
    // An offset of 564 * 3 = 1692 is page 3. The checks that follow need no advance, as the page,
    // the game and the set change while the offset is being set.
    menu->setsContainer()->setContentOffset({page * 3, 0});
    EXPECT_EQ(menu->currentActiveTunePage(), 3);
    EXPECT_EQ(menu->gameNumber(), 1);
    EXPECT_EQ(menu->currentSet(), nullptr);
    menu->goInitial();
    driver->advance(1);
    // If the key were read again, this would bring set "0" back, so the missing set below shows
    // that the page won.
    platform::UserDefaults::standard().setString(MainMenu4::kLastUsedCardSetKey, "0");
    menu->goShop();
    driver->advance(1);
    EXPECT_EQ(menu->currentSet(), nullptr);
    EXPECT_EQ(menu->pageControl()->currentPage(), 3);
    // Page 0 makes the first set current again.
    menu->setsContainer()->setContentOffset({0, 0});
    // No time passes between the two switches, so the carousel has to restore the set even while
    // the slide is still under way.
    menu->goInitial();
    menu->goShop();
    EXPECT_EQ(menu->currentSet()->setId(), "0");
}

TEST_F(MenuFixture, LeavingStoresTheCurrentSet) {
    show();
    auto& center = platform::NotificationCenter::defaultCenter();
    // Quitting before the carousel was opened.
    center.post(platform::ui::kApplicationWillTerminateNotification);
    // With no current set, "sorvani" is stored, the same value that makes the next first carousel
    // open on the pairs with no set.
    EXPECT_EQ(platform::UserDefaults::standard().stringForKey(MainMenu4::kLastUsedCardSetKey), "sorvani");
    menu->setCurrentSet(CardSetsManager::manager().getSetWithId("1"));
    // Going to the background stores the set as well as quitting does, so the choice is kept even
    // if the application is ended later without a further notice.
    center.post(platform::ui::kApplicationDidEnterBackgroundNotification);
    EXPECT_EQ(platform::UserDefaults::standard().stringForKey(MainMenu4::kLastUsedCardSetKey), "1");
}

TEST_F(MenuFixture, TheStartButtonsFadeInOnTheFirstAppearanceOnly) {
    show();
    const std::vector<std::shared_ptr<platform::ui::Button>> buttons{menu->submenuButton(), menu->startButton(),
                                                                     menu->settingsButton()};
    // The presentation alpha is the value on screen during an animation, while the plain alpha may
    // already hold the final one.
    for (const auto& button : buttons) EXPECT_NEAR(button->presentationAlpha(), 0, 0.01);
    driver->advance(0.5);
    // The middle of the fade is checked loosely, between 0.3 and 0.7, so the curve of the
    // animation does not matter.
    for (const auto& button : buttons) EXPECT_NEAR(button->presentationAlpha(), 0.5, 0.2);
    driver->advance(0.6);
    for (const auto& button : buttons) EXPECT_EQ(button->presentationAlpha(), 1);

    // Back from another screen: no fade.
    navigation->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
    navigation->popViewController(false);
    driver->advance(0);
    for (const auto& button : buttons) EXPECT_EQ(button->presentationAlpha(), 1);
}

TEST_F(MenuFixture, TurnsBetweenTheLandscapesLayOutAgainAndPortraitIsRefused) {
    show();
    EXPECT_TRUE(menu->shouldAutorotateToInterfaceOrientation(platform::ui::kOrientationLandscapeLeft));
    EXPECT_TRUE(menu->shouldAutorotateToInterfaceOrientation(platform::ui::kOrientationLandscapeRight));
    EXPECT_FALSE(menu->shouldAutorotateToInterfaceOrientation(platform::ui::kOrientationPortrait));
    EXPECT_FALSE(menu->shouldAutorotateToInterfaceOrientation(platform::ui::kOrientationPortraitUpsideDown));
    EXPECT_FALSE(driver->window().rotateTo(platform::ui::kOrientationPortrait));

    // A turn draws the next background of the never-seeded sequence and places the views again.
    for (uint32_t seed : {7u, 8u, 9u}) {
        // The sequence is seeded twice with the same number: the first run draws the name the test
        // expects, the second rewinds so that the menu draws the same one. Nothing else may draw
        // between the second seeding and the turn.
        RandomGenerators::seedRandForTesting(seed);
        const auto expected = ImageHelpers::imageWithResourceName(ImageHelpers::nextBackgroundName());
        RandomGenerators::seedRandForTesting(seed);
        // The frame is spoiled on purpose, so the size check after the turn passes only if the
        // views were laid out again.
        menu->startButton()->setFrame({0, 0, 1, 1});
        // The other landscape is chosen each time, so every pass is a real turn and both
        // directions occur.
        const auto to = driver->window().interfaceOrientation() == platform::ui::kOrientationLandscapeLeft
                            ? platform::ui::kOrientationLandscapeRight
                            : platform::ui::kOrientationLandscapeLeft;
        ASSERT_TRUE(driver->window().rotateTo(to));
        ASSERT_TRUE(menu->background()->image());
        // The encoded pictures are compared, not the image objects, as the expected one was loaded
        // separately.
        EXPECT_EQ(menu->background()->image()->pngData(), expected->pngData());
        EXPECT_EQ(menu->startButton()->frame().size, menu->startButtonSize());
    }
}

TEST_F(MenuFixture, BreadcrumbsOfAppearingAndOfEachSwitchNameTheScreenLeft) {
    show();
    // The text is read from the defaults at each call, so every check sees the latest one.
    auto crumb = [] { return platform::UserDefaults::standard().stringForKey("lastRanBlock"); };
    EXPECT_EQ(crumb(), "Pelkora: Main menu screen init");
    platform::UserDefaults::standard().setString("crashAddInfo", "detail");
    // The breadcrumb is written before the current screen changes. Just after this call it still
    // names init, while currentScreen already gives the shop.
    menu->goShop();
    EXPECT_EQ(crumb(), "Pelkora: Main menu screen init");  // the screen being left
    EXPECT_EQ(menu->currentScreen(), MainMenu4::kScreenShop);
    menu->goInitial();
    EXPECT_EQ(crumb(), "Pelkora: Main menu screen shop");
    EXPECT_EQ(platform::UserDefaults::standard().stringForKey("crashAddInfo"), "detail");  // kept
    // This switch leaves the init text behind, so the shop text checked at the end has to come
    // from the menu appearing again, which names the screen now shown.
    menu->goShop();
    navigation->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
    navigation->popViewController(false);
    EXPECT_EQ(crumb(), "Pelkora: Main menu screen shop");
}

TEST_F(MenuFixture, EverySixSecondsTheFigureOfTheNeverSeededSequenceStarts) {
    show();
    // Seeding comes after show, so nothing drawn while the menu was being set up can shift the
    // sequence.
    RandomGenerators::seedRandForTesting(11);
    std::vector<size_t> expected;
    // Each pick is one draw modulo 5, the number of figures. The same seed is set again below, so
    // the menu's ten ticks should repeat these ten draws; any other draw from the sequence in that
    // time would shift them.
    for (int i = 0; i < 10; ++i) expected.push_back(size_t(RandomGenerators::rand() % 5));
    RandomGenerators::seedRandForTesting(11);

    std::vector<size_t> started;
    const auto& figures = menu->anims();
    for (int tick = 0; tick < 10; ++tick) {
        // Just before the tick every figure is put off its way, so that the one picked starts again.
        driver->advance(MainMenu4::kFigureInterval - 0.01);
        std::vector<std::shared_ptr<platform::Timer>> before;  // held, so no new timer takes an old address
        for (const auto& figure : figures) {
            figure->setCenter({-1000, -1000});
            before.push_back(figure->myTimer());
        }
        driver->advance(0.01);
        for (size_t i = 0; i < figures.size(); ++i)
            if (figures[i]->myTimer() != before[i]) started.push_back(i);
    }
    // The lists must match in order and length, so a tick that started two figures or none would
    // fail as well.
    EXPECT_EQ(started, expected);
    // Figures ordered as made: ball, balloon, rocket, raccoon, yacht.
    EXPECT_NE(dynamic_cast<Ball*>(figures[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<Yacht*>(figures[4].get()), nullptr);

    // On the carousel screen the timer picks figures that are not in the view; nothing shows.
    menu->goShop();
    // Two whole intervals pass, so the timer comes due while the carousel is showing.
    driver->advance(MainMenu4::kFigureInterval * 2);
    for (const auto& figure : figures) EXPECT_EQ(figure->superview(), nullptr);
}
