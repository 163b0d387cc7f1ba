// The root screen as the start-up makes it, over the catalogue of a first start.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/catalogue/CardSet.h"
#include "core/catalogue/CardSetsManager.h"
#include "core/cards/CardsData.h"
#include "core/CatalogueTestSupport.h"
#include "core/settings/LanguageHandler.h"
#include "core/settings/SettingsManager.h"
#include "menu/MainMenu4.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/TestDriver.h"

namespace {

class MainMenu4Test : public ::testing::Test {
protected:
    platform::test::TempHome home;
    std::unique_ptr<platform::ui::TestDriver> driver;
    std::shared_ptr<MainMenu4> menu;

    void SetUp() override {
        LanguageHandler::manager().setLanguage(0);
        CardSetsManager::manager();
        ASSERT_TRUE(cards_test::waitForCatalogue());
    }
    void TearDown() override { cards_test::waitForCatalogue(); }
    void show() {
        driver = std::make_unique<platform::ui::TestDriver>(platform::Device::Idiom::Phone);
        menu = MainMenu4::init();
        driver->show(menu);
    }
    std::string back() const { return menu->navigationItem().backBarButtonItem()->title(); }
};

}  // namespace

TEST_F(MainMenu4Test, InitTakesTheDefaultDeckTheSettingsAndTheBackTitle) {
    auto music = SettingsManager::manager().boolSwitchSettingForKey(settingMusicOn);
    ASSERT_TRUE(music);
    music->setValue(!music->value());  // not the bundle's default, so the menu must read it
    show();

    EXPECT_EQ(MainMenu4::firstInstance(), menu);
    EXPECT_NE(MainMenu4::init(), menu);
    EXPECT_EQ(MainMenu4::firstInstance(), menu);
    ASSERT_TRUE(menu->defaultCards());
    EXPECT_EQ(menu->defaultCards()->count(), CardSetsManager::manager().getSetWithId("0")->cards().size());
    EXPECT_EQ(menu->musicOn(), music->value());
    EXPECT_EQ(back(), LanguageHandler::manager().stringForKey("BACK"));
    EXPECT_FALSE(back().empty());
    EXPECT_EQ(LanguageHandler::manager().delegate(), menu);
}

TEST_F(MainMenu4Test, LanguageChangeRetitlesTheBackButton) {
    show();
    const std::string russian = back();
    LanguageHandler::manager().setLanguage(1);
    EXPECT_NE(back(), russian);
    EXPECT_EQ(back(), LanguageHandler::manager().stringForKey("BACK"));
    LanguageHandler::manager().setLanguage(0);
    EXPECT_EQ(back(), russian);
}

TEST_F(MainMenu4Test, CentreButtonFollowsTheCurrentSetFromAnyThread) {
    show();
    auto set = CardSetsManager::manager().getSetWithId("0");
    auto other = CardSetsManager::manager().getSetWithId("1");
    menu->setCurrentSet(set);
    EXPECT_EQ(menu->centerButtonTitle(), set->name());  // until the carousel names it

    set->setIsDownloaded(false);
    EXPECT_EQ(menu->centerButtonTitle(), platform::LocalizedStrings::get("MAIN_MENU_DOWNLOAD"));

    // A download thread's report is shown before the report returns.
    std::atomic<bool> done{false};
    std::string seenByWorker;
    std::thread worker([&] {
        set->setDownloadInProgress(true);
        set->setDownloadProgress(0.42f);
        seenByWorker = menu->centerButtonTitle();
        done = true;
    });
    EXPECT_TRUE(platform::test::pumpUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_EQ(seenByWorker, " 42%");

    // Another set's reports change nothing.
    other->setIsDownloaded(false);
    EXPECT_EQ(menu->centerButtonTitle(), " 42%");
}

TEST_F(MainMenu4Test, LeavingStoresTheCurrentSet) {
    show();
    auto& center = platform::NotificationCenter::defaultCenter();
    center.post(platform::ui::kApplicationWillTerminateNotification);
    EXPECT_EQ(platform::UserDefaults::standard().stringForKey(MainMenu4::kLastUsedCardSetKey), "sorvani");
    menu->setCurrentSet(CardSetsManager::manager().getSetWithId("1"));
    center.post(platform::ui::kApplicationDidEnterBackgroundNotification);
    EXPECT_EQ(platform::UserDefaults::standard().stringForKey(MainMenu4::kLastUsedCardSetKey), "1");
}
