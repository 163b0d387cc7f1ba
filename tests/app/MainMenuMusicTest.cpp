// The main menu's background music (OpenAL's null driver) and its language calls.
#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "MainMenuTestSupport.h"
#include "cards/SettingsLink.h"
#include "core/catalogue/CardSet.h"
#include "core/settings/LanguageHandler.h"
#include "core/settings/SettingsManager.h"
#include "menu/ShopItemView.h"
#include "core/cards/ImageHelpers.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "support/EnvScope.h"

using menu_test::MenuFixture;
using platform::audio::AudioPlayer;

namespace {

class MenuMusic : public MenuFixture {
protected:
    std::atomic<int> handedOver{0};

    void SetUp() override {
        MenuFixture::SetUp();
        MainMenu4::setMusicWorkerHookForTesting([this](bool done) {
            if (done) ++handedOver;
        });
    }
    void TearDown() override {
        MainMenu4::setMusicWorkerHookForTesting(nullptr);
        MenuFixture::TearDown();
    }
    // Workers wait before they open the tune until release is set.
    std::promise<void> release;
    void holdWorkersBack() {
        MainMenu4::setMusicWorkerHookForTesting([this, released = release.get_future().share()](bool done) {
            if (!done) released.wait();
            else ++handedOver;
        });
    }
    void setMusic(bool on) { SettingsManager::manager().boolSwitchSettingForKey(settingMusicOn)->setValue(on); }
    // Until the workers started so far have handed their players over and the main thread took them.
    void settle(int starts) {
        ASSERT_TRUE(platform::test::pumpUntil([&] { return handedOver.load() >= starts; }));
        driver->advance(0);
    }
    std::shared_ptr<AudioPlayer> player() const { return menu->musicPlayer(); }
    bool playing() const { return player() && player()->isPlaying(); }
    void reappear() {
        navigation->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
        navigation->popViewController(false);
    }
};

}  // namespace

TEST_F(MenuMusic, EventsStartAndStopTheOneTune) {
    setMusic(true);
    show();  // appears
    settle(1);
    auto first = player();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isPlaying());
    EXPECT_EQ(first->numberOfLoops(), MainMenu4::kTuneLoops);
    EXPECT_NE(first->path().find("sounds/theme.caf"), std::string::npos);

    // Back from the settings hub: the same player goes on, no worker starts.
    SettingsLink::setFactory([] { return std::make_shared<platform::ui::ViewController>(); });
    menu->showSettings();
    EXPECT_TRUE(menu->justFromSettings());
    EXPECT_TRUE(playing());  // nothing on the way to the settings
    navigation->popViewController(false);
    EXPECT_FALSE(menu->justFromSettings());
    driver->advance(0.5);
    EXPECT_EQ(handedOver.load(), 1);
    EXPECT_EQ(player(), first);
    EXPECT_TRUE(first->isPlaying());
    SettingsLink::setFactory(nullptr);

    // A viewer, a table or a game opening stops it; coming back starts a new one.
    auto set = CardSetsManager::manager().getSetWithId("0");
    const std::function<void()> openers[] = {
        [&] { menu->goCardsForSet(set); },
        [&] { menu->goAlphabetForSet(set); },
        [&] { menu->playSorvani3WithDifficulty(1); },
    };
    int starts = 1;
    for (const auto& open : openers) {
        auto before = player();
        open();
        EXPECT_FALSE(before->isPlaying());
        driver->advance(1.5);
        if (menu->modalViewController()) menu->dismissModalViewController(false);
        else navigation->popViewController(false);
        settle(++starts);
        EXPECT_NE(player(), before);
        EXPECT_TRUE(playing());
    }

    // The switch off while playing stops at once; on again starts a new player from the start.
    auto before = player();
    setMusic(false);
    menu->MusicChanged();
    EXPECT_FALSE(menu->musicOn());
    EXPECT_FALSE(before->isPlaying());
    setMusic(true);
    menu->MusicChanged();
    EXPECT_TRUE(menu->musicOn());
    EXPECT_NE(player(), before);
    EXPECT_TRUE(playing());
    EXPECT_LT(player()->currentTime(), 0.5);
    EXPECT_FALSE(before->isPlaying());
    // A change posted with the value unchanged keeps the music on, with one player playing.
    auto same = player();
    menu->MusicChanged();
    EXPECT_TRUE(menu->musicOn());
    EXPECT_TRUE(playing());
    EXPECT_FALSE(same->isPlaying());

    // ForceStop and ForcePlay with the music on.
    menu->ForceStop();
    EXPECT_FALSE(playing());
    menu->ForcePlay();
    EXPECT_TRUE(playing());
}

TEST_F(MenuMusic, WithTheMusicOffNothingEverPlays) {
    setMusic(false);
    show();
    driver->advance(0.5);
    menu->ForcePlay();
    menu->MusicChanged();
    menu->ForceStop();
    reappear();
    menu->startMusic();
    menu->startMusicInBackground();
    driver->advance(0);
    EXPECT_EQ(player(), nullptr);
    EXPECT_EQ(handedOver.load(), 0);
}

TEST_F(MenuMusic, AStopRightAfterTheAppearanceIsNotUndoneByTheLateStart) {
    setMusic(true);
    holdWorkersBack();
    show();
    menu->stopMusic();  // e.g. a tile opened the viewer at once
    release.set_value();  // the held workers go on
    settle(1);
    EXPECT_FALSE(playing());
    EXPECT_EQ(player(), nullptr);
}

TEST_F(MenuMusic, TwoQuickAppearancesGiveOnePlayer) {
    setMusic(true);
    holdWorkersBack();
    show();
    reappear();
    release.set_value();  // the held workers go on
    settle(2);
    ASSERT_TRUE(playing());
    auto only = player();
    // Nothing else plays: a third start replaces it and it stops.
    menu->ForcePlay();
    EXPECT_FALSE(only->isPlaying());
    EXPECT_TRUE(playing());
}

TEST_F(MenuMusic, AMissingTuneGivesNoPlayerAndNothingElse) {
    setMusic(true);
    show();
    settle(1);
    ASSERT_TRUE(player());
    // A bundle without the tune.
    platform::test::TempDir bundle;
    {
        testsupport::EnvScope scoped("ALPHABET_CARDS_BUNDLE", bundle.path());
        platform::Paths::reload();
        platform::Bundle::reload();
        menu->ForcePlay();
    }
    platform::Paths::reload();
    platform::Bundle::reload();
    EXPECT_EQ(player(), nullptr);
}

TEST_F(MenuMusic, ALanguageChangeRenamesTheBackAndCentreTitlesAndRebuildsTheCarousel) {
    show();
    menu->goShop();
    driver->advance(1);
    const std::string russianBack = back(), centre = menu->centerButtonTitle();
    const auto tiles = menu->currentShopViews();
    ASSERT_FALSE(centre.empty());

    menu->centerButton()->setTitle("stale");
    LanguageHandler::manager().setLanguage(1);
    EXPECT_NE(back(), russianBack);
    EXPECT_EQ(back(), LanguageHandler::manager().stringForKey("BACK"));
    EXPECT_NE(menu->centerButtonTitle(), centre);  // refreshed: the built-in set is named in English
    EXPECT_EQ(menu->centerButtonTitle(), LanguageHandler::manager().stringForKey("SET0_NAME"));
    ASSERT_EQ(menu->currentShopViews().size(), tiles.size());
    EXPECT_NE(menu->currentShopViews().front(), tiles.front());  // built again

    // The logo and start pictures follow at the next layout.
    const auto logo = menu->logoButton()->image(), start = menu->startButton()->image();
    menu->goInitial();
    EXPECT_EQ(menu->logoButton()->image()->pngData(),
              ImageHelpers::imageWithResourceName("main_menu/logo_eng.png")->pngData());
    EXPECT_EQ(menu->startButton()->image()->pngData(),
              ImageHelpers::imageWithResourceName("main_menu/start-eng.png")->pngData());

    LanguageHandler::manager().setLanguage(0);
    EXPECT_EQ(back(), russianBack);
    menu->correctViewForInterfaceOrientation(menu->interfaceOrientation());
    EXPECT_EQ(menu->logoButton()->image()->pngData(), logo->pngData());
    EXPECT_EQ(menu->startButton()->image()->pngData(), start->pngData());
}
