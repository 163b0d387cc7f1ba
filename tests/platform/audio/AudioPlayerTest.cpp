/*
 * Plays short sounds through AudioPlayer and checks what the delegate is told and what the player
 * then says of its state. The usual path is to build a Playing, call play(), pump the main loop
 * until the spy has a report, and then read its counters. Reports come from another thread than
 * the test's, so a test waits for them instead of reading right after play(). Where a single
 * report is expected, a further short pump gives a wrong second one time to arrive. The last test
 * must run before anything else has started the audio engine in the process.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/AudioSpies.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FileUtil.h"
#include "platform/testing/TestSupport.h"

using namespace platform;
using namespace platform::audio;
using audiotest::fixture;
using audiotest::PlayerSpy;

namespace {

// Keeps the spy beside its player, so the counters can be read for as long as the test runs,
// whatever hold the player has on its delegate.
struct Playing {
    std::shared_ptr<AudioPlayer> player;
    std::shared_ptr<PlayerSpy> spy = std::make_shared<PlayerSpy>();

    // A constructor cannot use ASSERT_TRUE, which returns from the function, so a failed creation
    // is recorded as a test failure and leaves player null.
    explicit Playing(const std::string& name) {
        AudioError error;
        player = AudioPlayer::create(fixture(name), &error);
        EXPECT_TRUE(player) << error.description;
        if (player) player->setDelegate(spy);
    }
};

// Uses the steady clock because a change of the system time must not shorten or stretch a measured
// playback.
double secondsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

TEST(AudioPlayer, PlaysEachFormatToItsEndAndReportsOneFinishOnTheAudioThread) {
    struct Case {
        const char* file;
        double duration;
    } cases[] = {{"tone-300ms.caf", 0.3}, {"tone-200ms-stereo.wav", 0.2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Playing p(c.file);
        ASSERT_TRUE(p.player);
        // Within 1 ms, so 0.299 to 0.301 s passes for the first sound.
        EXPECT_NEAR(p.player->duration(), c.duration, 1e-3);
        ASSERT_TRUE(p.player->prepareToPlay());
        ASSERT_TRUE(p.player->play());
        EXPECT_TRUE(p.player->isPlaying());
        ASSERT_TRUE(test::pumpUntil([&] { return p.spy->reports() > 0; }));
        // The wait above ends at the first report; without this pause a second one arriving just
        // after it would go unnoticed.
        test::pumpMainLoop(0.1);
        EXPECT_EQ(p.spy->finished, 1);
        EXPECT_EQ(p.spy->reports(), 1);
        // The flag can only say something once a report has come, which the wait above has
        // ensured.
        EXPECT_FALSE(p.spy->calledOnMain);
        EXPECT_FALSE(p.player->isPlaying());
        // A sound that ends by itself goes back to the start, unlike one that is paused, which
        // keeps its position.
        EXPECT_EQ(p.player->currentTime(), 0.0);
    }
}

TEST(AudioPlayer, PauseAndStopHoldThePositionAndReportNothing) {
    Playing p("tone-300ms.caf");
    ASSERT_TRUE(p.player->play());
    // Waits for real progress so that the position held below is above zero; at most about 0.25 s
    // of the 0.3 s sound is then left.
    ASSERT_TRUE(test::pumpUntil([&] { return p.player->currentTime() >= 0.05; }));

    p.player->pause();
    EXPECT_FALSE(p.player->isPlaying());
    double held = p.player->currentTime();
    EXPECT_GT(held, 0.0);
    test::pumpMainLoop(0.4);  // longer than what was left of the sound
    // Exact equality is meant: a paused position must not creep on at all while time passes.
    EXPECT_EQ(p.player->currentTime(), held);
    EXPECT_EQ(p.spy->reports(), 0);

    ASSERT_TRUE(p.player->play());
    // Resuming goes on from the held position; it may already be a little further, hence no test
    // for equality.
    EXPECT_GE(p.player->currentTime(), held);
    p.player->stop();
    EXPECT_FALSE(p.player->isPlaying());
    test::pumpMainLoop(0.4);
    EXPECT_EQ(p.spy->reports(), 0);

    // Played again after stop() it finishes once, for that playback only.
    ASSERT_TRUE(p.player->play());
    ASSERT_TRUE(test::pumpUntil([&] { return p.spy->reports() > 0; }));
    test::pumpMainLoop(0.1);
    // One finish in all also shows that neither the pause nor the stop left a late report behind.
    EXPECT_EQ(p.spy->finished, 1);
    EXPECT_EQ(p.spy->reports(), 1);
}

TEST(AudioPlayer, RewindWhilePlayingPlaysOnFromTheStart) {
    Playing p("tone-300ms.caf");
    ASSERT_TRUE(p.player->play());
    // Half of the sound has to be over first, so that playing on and starting again take clearly
    // different times.
    ASSERT_TRUE(test::pumpUntil([&] { return p.player->currentTime() >= 0.15; }));
    // Taken before the rewind, so the measured span covers the whole of the second pass.
    auto rewound = std::chrono::steady_clock::now();
    p.player->setCurrentTime(0.0);
    EXPECT_LT(p.player->currentTime(), 0.1);
    EXPECT_TRUE(p.player->isPlaying());
    ASSERT_TRUE(test::pumpUntil([&] { return p.spy->reports() > 0; }));
    // Without the rewind about 0.15 s would be left and with it 0.3 s; the limit of 0.2 s lies
    // between the two.
    EXPECT_GE(secondsSince(rewound), 0.2);  // the whole sound again, not the rest of it
    test::pumpMainLoop(0.1);
    EXPECT_EQ(p.spy->finished, 1);
    EXPECT_EQ(p.spy->reports(), 1);
}

TEST(AudioPlayer, LoopsRepeatTheSoundBeforeTheFinish) {
    Playing once("tone-300ms.caf");
    // The number counts the repeats after the first pass, so 1 means two passes, 0.6 s in all. The
    // 0.5 s below leaves some slack, yet a single pass of 0.3 s could not reach it.
    once.player->setNumberOfLoops(1);
    auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(once.player->play());
    ASSERT_TRUE(test::pumpUntil([&] { return once.spy->reports() > 0; }));
    EXPECT_GE(secondsSince(started), 0.5);  // two passes of 0.3 s
    EXPECT_EQ(once.spy->finished, 1);

    Playing forever("tone-300ms.caf");
    // A negative number repeats the sound until stop() is called.
    forever.player->setNumberOfLoops(-1);
    ASSERT_TRUE(forever.player->play());
    test::pumpMainLoop(0.8);
    EXPECT_TRUE(forever.player->isPlaying());
    // The position is counted within the current pass: after 0.8 s the third pass is running, and
    // a running total would be far above 0.3.
    EXPECT_LT(forever.player->currentTime(), 0.3);
    forever.player->stop();
    test::pumpMainLoop(0.1);
    EXPECT_EQ(forever.spy->reports(), 0);
}

TEST(AudioPlayer, FilesThatCannotBeOpenedGiveAnError) {
    test::TempDir dir;
    auto caf = FileUtil::readFile(fixture("tone-300ms.caf"));
    ASSERT_TRUE(caf);
    FileUtil::writeFileAtomically(dir.file("text.caf"), "this is not a sound file at all\n");
    FileUtil::writeFileAtomically(dir.file("empty.caf"), "");
    // A sound cut short is refused when it is opened, whereas the damaged sound in the next test
    // opens and plays up to its damage.
    FileUtil::writeFileAtomically(dir.file("truncated.caf"), caf->substr(0, 2000));
    // A folder with a sound's name exists on disk, so checking for existence alone would not turn
    // it away.
    FileUtil::createDirectories(dir.file("folder.caf"));
    for (const char* name : {"missing.caf", "text.caf", "empty.caf", "truncated.caf", "folder.caf"}) {
        SCOPED_TRACE(name);
        // Made anew for each name, so a domain or text left by the previous case cannot satisfy
        // the checks.
        AudioError error;
        EXPECT_EQ(AudioPlayer::create(dir.file(name), &error), nullptr);
        EXPECT_EQ(error.domain, "AudioFile");
        EXPECT_FALSE(error.description.empty());
    }
}

TEST(AudioPlayer, DamagedFileReportsADecodeErrorInsteadOfAFinish) {
    Playing p("corrupt-middle.flac");
    ASSERT_TRUE(p.player);
    EXPECT_GT(p.player->duration(), 0.0);
    EXPECT_LT(p.player->duration(), 1.0);  // only the part before the damage
    p.player->setNumberOfLoops(-1);        // a damaged sound is not looped over its damage
    ASSERT_TRUE(p.player->play());
    ASSERT_TRUE(test::pumpUntil([&] { return p.spy->reports() > 0; }));
    test::pumpMainLoop(0.1);
    EXPECT_EQ(p.spy->decodeErrors, 1);
    // With one decode error counted above, a total of one means that no finish of either kind was
    // reported as well.
    EXPECT_EQ(p.spy->reports(), 1);
    EXPECT_FALSE(p.player->isPlaying());
}

TEST(AudioPlayer, ManyPlayersPlayAtOnceFromManyThreads) {
    constexpr int kCount = 12;
    std::vector<Playing> players;
    // Alternates the two sounds, six players of each, so different lengths and formats play side
    // by side.
    for (int i = 0; i < kCount; ++i) players.emplace_back(i % 2 ? "tone-300ms.caf" : "tone-200ms-stereo.wav");
    std::vector<std::thread> threads;
    std::atomic<int> started{0};
    // The threads keep references to elements of players, so the vector is filled before the first
    // one starts and does not grow afterwards.
    for (auto& p : players)
        threads.emplace_back([&p, &started] {
            p.player->setVolume(0.5f);
            // Counted in an atomic because twelve threads add to it; the total is checked once
            // they have all been joined.
            if (p.player->play()) ++started;
            // Moves the position while the sound may already be playing; 0.05 s lies inside both
            // sounds, so each still has something left to finish.
            p.player->setCurrentTime(0.05);
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(started, kCount);
    ASSERT_TRUE(test::pumpUntil([&] {
        for (auto& p : players)
            if (p.spy->reports() == 0) return false;
        return true;
    }));
    test::pumpMainLoop(0.1);
    for (auto& p : players) EXPECT_EQ(p.spy->finished, 1);
}

TEST(AudioPlayer, ReleasingAPlayingPlayerSilencesItWithoutAReport) {
    // Lives outside the block below, so that it can still be asked after the player is gone.
    auto spy = std::make_shared<PlayerSpy>();
    {
        auto player = AudioPlayer::create(fixture("tone-300ms.caf"));
        player->setDelegate(spy);
        ASSERT_TRUE(player->play());
    }
    // Longer than the whole 0.3 s sound, so a finish that was still under way would have shown by
    // now.
    test::pumpMainLoop(0.5);
    EXPECT_EQ(spy->reports(), 0);
}

// Card sounds hold their player and drop it when it ends, from inside the callback.
TEST(AudioPlayer, DelegateMayReleaseItsPlayerFromTheCallback) {
    // Lets go of its player inside the finish callback. The mutex is needed because the test sets
    // player on the main thread while the callback reads and clears it on another.
    struct Owner : PlayerSpy {
        std::mutex mutex;
        std::shared_ptr<AudioPlayer> player;
        void audioPlayerDidFinishPlaying(AudioPlayer& p, bool ok) override {
            std::lock_guard<std::mutex> lock(mutex);
            // After this p may refer to a player held only by the caller; the base method called
            // next does not touch it and only counts.
            if (player.get() == &p) player.reset();
            PlayerSpy::audioPlayerDidFinishPlaying(p, ok);
        }
    };
    auto owner = std::make_shared<Owner>();
    // Watches for the player's destruction without keeping it alive.
    std::weak_ptr<AudioPlayer> weak;
    {
        // Held until play() has returned, so a callback waits until the owner is fully set up.
        std::lock_guard<std::mutex> lock(owner->mutex);
        owner->player = AudioPlayer::create(fixture("tone-300ms.caf"));
        owner->player->setDelegate(owner);
        weak = owner->player;
        ASSERT_TRUE(owner->player->play());
    }
    // A count of one is not enough: the player must also be destroyed, which can happen a moment
    // after the callback has counted.
    ASSERT_TRUE(test::pumpUntil([&] { return owner->finished == 1 && weak.expired(); }));
}

// Without an output device sounds still take their time and end; under the manual clock, exactly when
// the clock says. Needs a process of its own, as the device is chosen once.
TEST(AudioPlayer, WithoutAnOutputDeviceSoundsEndAtTheClocksPace) {
    // The driver setting below is of use only before the engine first starts, so the test gives up
    // if that has already happened.
    if (AudioEngine::started()) GTEST_SKIP() << "the device was chosen earlier in this process";
    ::setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    test::ManualClockScope clock;
    Playing p("tone-300ms.caf");
    ASSERT_TRUE(p.player->play());
    EXPECT_TRUE(AudioEngine::shared().isSilentFallback());
    test::pumpMainLoop(0.5);  // real time passes, the clock's does not
    EXPECT_TRUE(p.player->isPlaying());
    EXPECT_EQ(p.spy->reports(), 0);
    // At 0.2 s on the clock the 0.3 s sound is not over; the second step takes it to 0.4 s, past
    // the end.
    clock.advance(0.2);
    test::pumpMainLoop(0.1);
    EXPECT_TRUE(p.player->isPlaying());
    clock.advance(0.2);
    ASSERT_TRUE(test::pumpUntil([&] { return p.spy->reports() > 0; }));
    EXPECT_EQ(p.spy->finished, 1);
}
