// The games' nine sounds: shipped and openable, loaded off the main thread, silent until ready and
// when the sound is off; the found pair's own sound by card type and settings.
#include <gtest/gtest.h>

#include "GameScreenTestSupport.h"
#include "core/cards/Card.h"
#include "games/GameScreen.h"
#include "games/GameSounds.h"
#include "platform/audio/AudioPlayer.h"
#include <filesystem>

using games_test::GameSession;
using games_test::GameTest;
using games_test::pairs;
using platform::Device;

namespace {

// Drives the sound loader and whole game sessions to check when a game makes a sound. The first
// test opens the bundle's files directly. The others change a setting or hold the loading first
// and only then build a GameSession, because the session takes up the settings and starts its
// sounds as it is made. Results that come from a worker thread are awaited by pumping the main
// loop, while game time is moved by hand with advance.
std::string fileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

TEST(GameSoundsBundle, TheNineSoundsAreShippedAndOpen) {
    const auto paths = GameSounds::bundlePaths();
    // Fatal on a wrong count, so front() and back() below are not called on an empty list.
    ASSERT_EQ(paths.size(), 9u);
    EXPECT_EQ(fileName(paths.front()), "fail1.caf");
    EXPECT_EQ(fileName(paths.back()), "victory.caf");
    for (const auto& path : paths) {
        platform::audio::AudioError error;
        auto player = platform::audio::AudioPlayer::create(path, &error);
        ASSERT_TRUE(player) << path << ": " << error.description;
        EXPECT_GT(player->duration(), 0.1) << path;
    }
}

// Asks for sounds while loading is held, then lets it finish. The count of zero right after
// loading shows that missed sounds are dropped and not played late; the next tap gives exactly
// one.
TEST_F(GameTest, ASoundAskedForBeforeItsPlayerIsReadyIsSilent) {
    GameSounds::holdLoadingForTesting(true);
    GameSession s(Device::Idiom::Pad, pairs(0));
    auto sounds = s.game->sounds();
    ASSERT_TRUE(sounds);
    auto [a, b] = s.unequal();
    s.tapCard(a);
    s.tapCard(b);
    s.advance(1.5);  // the fail sound's turn too
    EXPECT_FALSE(sounds->isLoaded());
    EXPECT_FALSE(sounds->openCardSound(0));
    GameSounds::holdLoadingForTesting(false);
    ASSERT_TRUE(platform::test::pumpUntil([&] { return sounds->isLoaded(); }));
    EXPECT_EQ(games_test::playing(*sounds, games_test::Sounds::All), 0);
    s.tapCard(a);
    EXPECT_EQ(games_test::playing(*sounds, games_test::Sounds::All), 1);
}

TEST_F(GameTest, WithTheSoundOffNothingLoadsOrPlays) {
    games_test::setSwitch(settingSoundOn, false);
    GameSession s(Device::Idiom::Phone, pairs(0));
    EXPECT_FALSE(s.game->soundOn());
    EXPECT_FALSE(s.game->sounds());
    auto group = s.groups()[0];
    s.tapCard(group[0]);
    s.tapCard(group[1]);
    // Real time has to pass here, since a player made on another thread would only turn up later.
    platform::test::pumpMainLoop(0.2);
    EXPECT_FALSE(s.card(group[0])->card()->player());
    // The round can still be won without any sounds object.
    s.findAll();
    s.advance(2.5);
    EXPECT_TRUE(s.game->victoryLabel());
}

TEST_F(GameTest, AFoundPairSaysItsLetterOrItsWordAsTheSettingsAllow) {
    struct Case {
        int mode;
        bool finalLetter, soundOn;
        bool says;
    };
    const Case cases[] = {
        {CardView::kPictures, true, true, true},   {CardView::kLetters, true, true, true},
        {CardView::kPictures, false, true, false}, {CardView::kLetters, false, true, false},
        {CardView::kPictures, true, false, false}, {CardView::kLetters, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.finalLetter ? " final letter" : "") + (c.soundOn ? " sound" : ""));
        games_test::selectSetting(settingCardType, c.mode);
        games_test::setSwitch(settingFinalLetter, c.finalLetter);
        games_test::setSwitch(settingSoundOn, c.soundOn);
        GameSession s(Device::Idiom::Pad, pairs(0));
        // This follows the final letter switch alone and stays true with the sound off, so silence
        // there comes from the sound setting.
        EXPECT_EQ(s.game->shouldPlayCardName(), c.finalLetter);
        auto group = s.groups()[0];
        auto card = s.card(group[0])->card();
        s.tapCard(group[0]);
        s.tapCard(group[1]);
        // The letter starts on a worker thread, the word at once.
        const bool started = platform::test::pumpUntil([&] { return card->player() != nullptr; }, c.says ? 5 : 0.3);
        EXPECT_EQ(started, c.says);
        if (started) {
            const std::string expected = c.mode == CardView::kLetters ? card->audioFileNameLetter() : card->gameSoundPath();
            EXPECT_NE(card->player()->path().find(fileName(expected)), std::string::npos)
                << card->player()->path();
            // Ends this case's sound before the next session is built.
            card->stopSound(false);
        }
    }
}
