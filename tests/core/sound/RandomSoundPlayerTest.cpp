#include <gtest/gtest.h>

#include <set>

#include "core/sound/RandomSoundPlayer.h"
#include "platform/audio/AudioSpies.h"
#include "platform/foundation/Log.h"
#include "platform/testing/TestSupport.h"

using namespace platform;
using audiotest::fixture;

namespace {

bool allPlaying(const RandomSoundPlayer& player) {
    for (size_t i = 0; i < player.soundCount(); ++i)
        if (!player.sound(i)->isPlaying()) return false;
    return true;
}

void stopAll(const RandomSoundPlayer& player) {
    for (size_t i = 0; i < player.soundCount(); ++i) player.sound(i)->stop();
}

}  // namespace

// The sounds are set to loop so that none ends by itself while the test looks.
TEST(RandomSoundPlayer, QuickTurnsTakeDistinctSoundsAndATurnWithNoneFreeIsDropped) {
    auto player = RandomSoundPlayer::create(RandomSoundPlayer::bundleSoundPaths());
    ASSERT_EQ(player->soundCount(), 5u);
    for (size_t i = 0; i < 5; ++i) player->sound(i)->setNumberOfLoops(-1);

    test::ManualClockScope clock;
    for (int i = 0; i < 5; ++i) player->playSound();
    ASSERT_TRUE(test::pumpUntil([&] { return player->pendingRequests() == 0; }));
    EXPECT_EQ(player->startedCount(), 5u);
    EXPECT_TRUE(allPlaying(*player));

    player->playSound();  // all five busy: it waits, then gives up
    test::pumpMainLoop(0.1);
    EXPECT_EQ(player->pendingRequests(), 1u);
    clock.advance(RandomSoundPlayer::kMaximumWait + 0.01);
    ASSERT_TRUE(test::pumpUntil([&] { return player->pendingRequests() == 0; }));
    EXPECT_EQ(player->startedCount(), 5u);
    EXPECT_EQ(player->requestCount(), 6u);  // the dropped one was asked for all the same
    stopAll(*player);
}

TEST(RandomSoundPlayer, TurnWhileAllPlayWaitsForTheFirstToEnd) {
    auto player = RandomSoundPlayer::create(RandomSoundPlayer::bundleSoundPaths());
    for (int i = 0; i < 6; ++i) player->playSound();
    ASSERT_TRUE(test::pumpUntil([&] { return player->startedCount() == 6; }));
    EXPECT_EQ(player->pendingRequests(), 0u);
}

TEST(RandomSoundPlayer, FilesThatCannotBeOpenedAreLoggedAndLeftOut) {
    auto paths = RandomSoundPlayer::bundleSoundPaths();
    std::string missing = paths[2] + ".missing";
    paths[2] = missing;
    Log::Capture log;
    auto player = RandomSoundPlayer::create(paths);
    EXPECT_TRUE(log.contains("ERROR PLAYING FILE: " + missing + " ("));
    ASSERT_EQ(player->soundCount(), 4u);
    std::set<std::string> loaded;
    for (size_t i = 0; i < 4; ++i) {
        player->sound(i)->setNumberOfLoops(-1);
        loaded.insert(player->sound(i)->path());
    }
    EXPECT_EQ(loaded.count(missing), 0u);

    for (int i = 0; i < 4; ++i) player->playSound();
    ASSERT_TRUE(test::pumpUntil([&] { return player->startedCount() == 4; }));
    EXPECT_TRUE(allPlaying(*player));
    stopAll(*player);

    // With nothing loaded a turn plays nothing and does not hang.
    auto silent = RandomSoundPlayer::create({missing});
    EXPECT_EQ(silent->soundCount(), 0u);
    silent->playSound();
    ASSERT_TRUE(test::pumpUntil([&] { return silent->pendingRequests() == 0; }));
    EXPECT_EQ(silent->startedCount(), 0u);
}

// A sound whose decoding fails must come free again, or once every sound had failed each later turn
// would wait for nothing.
TEST(RandomSoundPlayer, SoundThatFailedToDecodeServesLaterTurns) {
    auto player = RandomSoundPlayer::create({fixture("corrupt-middle.flac")});
    ASSERT_EQ(player->soundCount(), 1u);
    for (uint64_t turn = 1; turn <= 3; ++turn) {
        player->playSound();
        ASSERT_TRUE(test::pumpUntil([&] { return player->startedCount() == turn && player->pendingRequests() == 0; }))
            << "turn " << turn;
    }
}
