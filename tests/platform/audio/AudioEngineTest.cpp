// The end of the audio engine. Each test needs a process of its own: the device is chosen once, and
// a shut-down engine stays shut down.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/AudioSpies.h"
#include "platform/audio/CaptureSource.h"
#include "platform/testing/TestSupport.h"

using namespace platform;
using namespace platform::audio;
using audiotest::fixture;
using audiotest::PlayerSpy;

namespace {

std::shared_ptr<AudioPlayer> loopingPlayer(const std::shared_ptr<PlayerSpy>& spy) {
    auto player = AudioPlayer::create(fixture("tone-300ms.caf"));
    if (!player) return nullptr;
    player->setDelegate(spy);
    player->setNumberOfLoops(-1);
    return player;
}

}  // namespace

// OpenAL tears itself down at exit and reports the devices left open; a thread still inside it then
// aborts the process. After shutdown() nothing is left for it to find.
TEST(AudioEngine, ShutDownLeavesNoDeviceOpenForTheLibrarysTeardownAtExit) {
    if (AudioEngine::started()) GTEST_SKIP() << "the device was chosen earlier in this process";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::setenv("ALSOFT_DRIVERS", "no-such-driver", 1);  // the silent fallback: its render thread runs
    EXPECT_EXIT(
        {
            auto spy = std::make_shared<PlayerSpy>();
            auto player = loopingPlayer(spy);
            if (!player || !player->play() || !AudioEngine::shared().isSilentFallback()) std::exit(3);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            AudioEngine::shutdown();
            std::exit(0);  // a normal exit: the libraries' own clean-up runs
        },
        ::testing::ExitedWithCode(0), ::testing::Not(::testing::HasSubstr("not closed")));
}

// The render thread is held in the middle of what it mixes while the engine shuts down: the shutdown
// waits for it, it mixes nothing afterwards, and every later call is a silent no-op.
TEST(AudioEngine, ShutDownWhileTheRenderThreadMixesEndsEverySoundSilently) {
    if (AudioEngine::started()) GTEST_SKIP() << "the device was chosen earlier in this process";
    ::setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    test::ManualClockScope clock;
    std::atomic<bool> mixing{false};
    std::atomic<int> slicesAfterShutdown{0};
    std::atomic<bool> shutdownReturned{false};
    AudioEngine::setRenderHookForTesting([&] {
        if (shutdownReturned) ++slicesAfterShutdown;
        if (mixing.exchange(true)) return;
        // Busy until the shutdown has begun.
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!AudioEngine::isShutDown() && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    });

    auto spy = std::make_shared<PlayerSpy>();
    auto player = loopingPlayer(spy);
    ASSERT_TRUE(player);
    ASSERT_TRUE(player->play());
    ASSERT_TRUE(AudioEngine::shared().isSilentFallback());
    clock.advance(5.0);  // fifty slices to mix
    ASSERT_TRUE(test::pumpUntil([&] { return mixing.load(); }));

    AudioEngine::shutdown();
    shutdownReturned = true;
    {
        auto al = AudioEngine::lockAL();
        EXPECT_FALSE(AudioEngine::shared().hasOutput());
    }
    clock.advance(5.0);
    test::pumpMainLoop(0.1);
    EXPECT_EQ(slicesAfterShutdown, 0);
    AudioEngine::setRenderHookForTesting(nullptr);

    // The playing sound and a new one: every call does nothing and nothing is reported.
    player->setVolume(0.5f);
    player->setCurrentTime(0.1);
    player->setNumberOfLoops(0);
    (void)player->currentTime();
    player->pause();
    EXPECT_FALSE(player->play());
    player->stop();
    auto later = AudioPlayer::create(fixture("tone-300ms.caf"));
    ASSERT_TRUE(later);
    later->setDelegate(spy);
    EXPECT_FALSE(later->prepareToPlay());
    EXPECT_FALSE(later->play());
    player.reset();
    later.reset();
    test::pumpMainLoop(0.1);
    EXPECT_EQ(spy->reports(), 0);

    // The capture device does not open any more; a second shutdown changes nothing.
    AudioError error;
    EXPECT_FALSE(CaptureSource::device()->available());
    EXPECT_EQ(CaptureSource::device()->open(16000, 1, &error), nullptr);
    EXPECT_FALSE(error.description.empty());
    AudioEngine::shutdown();
}
