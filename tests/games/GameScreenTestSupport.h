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
#include "games/GameScreen.h"
#include "games/GameScreen3.h"
#include "games/GameScreen4.h"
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
    // Every card in group order, `seconds` from the first tap to the last.
    void playAll(double seconds) {
        std::vector<size_t> order;
        for (const auto& g : groups()) order.insert(order.end(), g.begin(), g.end());
        const double gap = seconds / double(order.size() - 1);
        for (size_t i = 0; i < order.size(); ++i) {
            if (i > 0) advance(gap);
            tapCard(order[i]);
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

inline GameSession::Make pairs(int level) {
    return [level] { return GameScreen::initWithDifficulty(level); };
}
inline GameSession::Make triples(int level) {
    return [level] { return GameScreen3::initWithDifficulty(level); };
}
inline GameSession::Make quads(int level) {
    return [level] { return GameScreen4::initWithDifficulty(level); };
}

// The records of the three games, levels 0 to 3 each.
inline const std::vector<std::string>& allRecordKeys() {
    static const std::vector<std::string> keys = {
        "localRecordVeryEasy",  "localRecordEasy",  "localRecordMedium",  "localRecordHard",
        "localRecordVeryEasy3", "localRecordEasy3", "localRecordMedium3", "localRecordHard3",
        "localRecordVeryEasy4", "localRecordEasy4", "localRecordMedium4", "localRecordHard4",
    };
    return keys;
}

// How many of the game's players of a kind are playing.
enum class Sounds { Fail, OpenCard, All };
inline int playing(const GameSounds& sounds, Sounds kind) {
    int n = 0;
    for (int i = 0; i < GameSounds::kVariants; ++i) {
        if (kind != Sounds::OpenCard && sounds.failSound(i) && sounds.failSound(i)->isPlaying()) ++n;
        if (kind != Sounds::Fail && sounds.openCardSound(i) && sounds.openCardSound(i)->isPlaying()) ++n;
    }
    if (kind == Sounds::All && sounds.victorySound() && sounds.victorySound()->isPlaying()) ++n;
    return n;
}
inline void silence(const GameSounds& sounds) {
    for (int i = 0; i < GameSounds::kVariants; ++i) {
        sounds.failSound(i)->stop();
        sounds.openCardSound(i)->stop();
    }
}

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
