#pragma once
// A memory game opened as the main menu will open it: made for a level, pushed on a navigation
// controller (bar hidden) over a plain root, in a test driver's window on the manual clock, over the
// catalogue of a first start. Cards are tapped by the card they hold.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GamesTestSupport.h"
#include "core/CatalogueTestSupport.h"
#include "core/base/RandomGenerators.h"
#include "core/settings/LanguageHandler.h"
#include "core/settings/SettingsManager.h"
#include "games/CardView.h"
#include "games/GameSounds.h"
#include "games/GridLayoutView.h"
#include "games/MemoryGameScreen.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/NavigationController.h"

namespace games_test {

inline void selectSetting(const char* key, int index) {
    auto setting = SettingsManager::manager().valueListSettingForKey(key);
    ASSERT_TRUE(setting) << key;
    setting->selectValueAtIndex(index);
}

inline void setSwitch(const char* key, bool on) {
    auto setting = SettingsManager::manager().boolSwitchSettingForKey(key);
    ASSERT_TRUE(setting) << key;
    setting->setValue(on);
}

class GameSession {
public:
    using Make = std::function<std::shared_ptr<MemoryGameScreen>()>;

    // Make runs after the device and the seed are set, so the screen reads them as it would.
    GameSession(Device::Idiom idiom, Make make, uint32_t seed = 7) : device(idiom) {
        RandomGenerators::seedRandom(seed);
        game = make();
        root = std::make_shared<platform::ui::ViewController>();
        navigation = std::make_shared<platform::ui::NavigationController>(root);
        navigation->setNavigationBarHidden(true, false);
        device.driver.show(navigation);
        navigation->pushViewController(game, false);
    }
    ~GameSession() {
        // A loader still opening files must not meet the audio's shutdown at the end of the test.
        if (game->sounds()) platform::test::pumpUntil([&] { return game->sounds()->isLoaded(); });
        // Flips still running end on this manual clock: the animation timer would otherwise wait
        // for this clock's time on the next session's.
        device.driver.advance(1);
    }

    platform::ui::TestDriver& driver() { return device.driver; }
    void advance(double seconds) { device.driver.advance(seconds); }

    std::shared_ptr<CardView> card(size_t index) const {
        return std::static_pointer_cast<CardView>(game->grid()->allViews().at(index));
    }
    size_t cardCount() const { return game->grid()->allViews().size(); }
    platform::ui::Point centreOf(const platform::ui::View& view) const {
        return view.convertRectToView(view.bounds(), nullptr).center();
    }
    void tapCard(size_t index) { device.driver.tap(centreOf(*card(index))); }
    void tap(const platform::ui::View& view) { device.driver.tap(centreOf(view)); }

    // The grid's indexes grouped by the card they hold, groups in the order of their first card.
    std::vector<std::vector<size_t>> groups() const {
        std::vector<std::vector<size_t>> out;
        std::map<std::string, size_t> at;
        for (size_t i = 0; i < cardCount(); ++i) {
            const std::string& id = card(i)->card()->cardId();
            auto it = at.find(id);
            if (it == at.end()) {
                at[id] = out.size();
                out.push_back({i});
            } else {
                out[it->second].push_back(i);
            }
        }
        return out;
    }
    // Two indexes holding different cards.
    std::pair<size_t, size_t> unequal(size_t group = 0, size_t other = 1) const {
        auto g = groups();
        return {g.at(group).front(), g.at(other).front()};
    }
    // Opens every group not found yet (not all face up), a group at a time, `pause` seconds between
    // taps. No failed group may be face up.
    void findAll(double pause = 0) {
        for (const auto& group : groups()) {
            if (found(group)) continue;
            for (size_t index : group) {
                tapCard(index);
                if (pause > 0) advance(pause);
            }
        }
    }
    bool found(const std::vector<size_t>& group) const {
        for (size_t index : group)
            if (card(index)->side() != CardView::kFace) return false;
        return true;
    }
    bool allFaceDown() const {
        for (size_t i = 0; i < cardCount(); ++i)
            if (card(i)->side() != CardView::kBack) return false;
        return true;
    }

    GameDevice device;
    std::shared_ptr<MemoryGameScreen> game;
    std::shared_ptr<platform::ui::ViewController> root;
    std::shared_ptr<platform::ui::NavigationController> navigation;
};

// A fresh home with the built-in catalogue of a first start.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        LanguageHandler::manager().setLanguage(0);
        CardSetsManager::manager();
        ASSERT_TRUE(cards_test::waitForCatalogue());
    }
    void TearDown() override { cards_test::waitForCatalogue(); }

    platform::test::TempHome home;
};

}  // namespace games_test
