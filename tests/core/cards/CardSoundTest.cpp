/*
 * Exercises a card's playback, fade-out and voice recording with real sound files. The fixture
 * builds a set of two cards and writes tones where the first card finds its letter, short letter
 * and word, and the tests recognise what is sounding by the path of the card's current player.
 * Sounds start and end asynchronously, so each step is awaited with pumpUntil, and a manual clock
 * takes over where fade steps or recording time matter. Recorder and AudioSession are shared by
 * the whole process, so their state has to be put back after a test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CatalogueTestSupport.h"
#include "core/sound/Recorder.h"
#include "core/settings/SettingsManager.h"
#include "platform/audio/AudioSession.h"
#include "platform/audio/AudioSpies.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/ZipExtractor.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Alert.h"

using namespace cards_test;
using platform::Clock;
using platform::FileUtil;
using platform::audio::AudioSession;
using platform::audio::CaptureSource;
using platform::test::pumpUntil;

namespace {

// A card of set 7 whose letter, short letter and word sounds lie in a test bundle and a set folder.
class CardSound : public ::testing::Test {
protected:
    void SetUp() override {
        set = makeSet("7", {cardEntry("12", "B", "Bear", "bear", "words/bear.caf"), cardEntry("13", "C", "Cat", "cat")});
        card = set->cards()[0];
        letter = bundle.path("sounds/b.caf");
        // The set must exist by now, because its home folder gives the word's path. The
        // recording's name is built from set and card id, here 7 and 12.
        word = set->homeFolder() + "words/bear.caf";
        custom = home.caches() + "/custom_7_12.caf";
        writeSounds(0.3, 0.3);
    }
    void TearDown() override {
        // Goes through the set and not through card, which one test resets to null. Stopping
        // without a fade leaves no fade to wait for.
        for (const auto& c : set->cards()) c->stopSound(false);
        if (Recorder::sharedRecorder().recording()) {
            Recorder::sharedRecorder().stopRecording();
            // The recorder goes idle some time after stopRecording returns, so the capture source
            // is removed only once it has.
            pumpUntil([] { return !Recorder::sharedRecorder().recording(); });
        }
        // Answers alerts until none is left, so that none carries over into the next test.
        while (platform::ui::Alert::answer(0)) {
        }
        AudioSession::sharedInstance().setCaptureSource(nullptr);
    }
    void writeSounds(double letterSeconds, double wordSeconds) {
        writeTone(letter, letterSeconds);
        writeTone(bundle.path("sounds/b_short.caf"), 0.2);
        writeTone(word, wordSeconds);
    }
    // Gives an empty string when the card holds no player, so waitFor("") waits until the last
    // sound has been released.
    std::string playing() const {
        auto p = card->player();
        return p ? p->path() : "";
    }
    bool waitFor(const std::string& path) {
        return pumpUntil([&] { return playing() == path; });
    }

    // The folders are declared before the set and the card, so they are destroyed after them.
    platform::test::TempHome home;
    FixtureBundle bundle;
    std::shared_ptr<CardSet> set;
    std::shared_ptr<Card> card;
    std::string letter, word, custom;
};

}  // namespace

TEST_F(CardSound, LetterThenWordFromTheSetFolder) {
    card->playSound(true);
    ASSERT_TRUE(waitFor(letter));
    // The flag is already up while the letter sounds; it stands for the word still to come.
    EXPECT_TRUE(card->shouldPlaySecondWhenDone());
    ASSERT_TRUE(waitFor(word));
    ASSERT_TRUE(waitFor(""));

    // Without a word of its own the letter plays alone.
    card->setNoEntity(true);
    card->playSound(true);
    ASSERT_TRUE(waitFor(letter));
    EXPECT_FALSE(card->shouldPlaySecondWhenDone());
    ASSERT_TRUE(waitFor(""));

    card->playShortLetter();
    EXPECT_TRUE(waitFor(bundle.path("sounds/b_short.caf")));
}

TEST_F(CardSound, StopDuringTheLetterEndsTheChain) {
    // A letter of two seconds is still sounding when it is stopped; a short one could end by
    // itself and let the word start.
    writeSounds(2.0, 0.3);
    card->playSound(true);
    ASSERT_TRUE(waitFor(letter));
    card->stopSound(false);
    EXPECT_EQ(playing(), "");
    EXPECT_FALSE(card->shouldPlaySecondWhenDone());
    // Gives a word that was wrongly left in the chain time to start before the silence is checked
    // again.
    platform::test::pumpMainLoop(0.3);
    EXPECT_EQ(playing(), "");

    // Stop then play starts again from the beginning.
    card->playSound(true);
    ASSERT_TRUE(waitFor(letter));
    EXPECT_LT(card->player()->currentTime(), 1.0);
}

TEST_F(CardSound, DroppedRequestDoesNotChangeWhatFollows) {
    writeSounds(1.0, 0.3);
    card->playSound(true);
    ASSERT_TRUE(waitFor(letter));
    auto first = card->player();
    card->playLetter();  // the card sounds: dropped
    card->playSound(false);
    ASSERT_TRUE(waitFor(word));  // the word still follows the letter
    // By the time the word plays, the one-second letter has passed its middle or ended, so the
    // dropped requests did not cut it short.
    EXPECT_TRUE(first->currentTime() > 0.5 || !first->isPlaying());
}

TEST_F(CardSound, FadeLowersTheVolumeInStepsAndThenStops) {
    writeSounds(10.0, 0.3);
    card->playSound(true);
    ASSERT_TRUE(waitFor(letter));
    auto fading = card->player();
    platform::test::ManualClockScope clock;
    // Counted before the fade begins, so one sleeper more than this means the fade's worker is
    // waiting for its next step.
    int baseline = Clock::sleepingThreads();
    card->stopSound(true);
    EXPECT_FALSE(card->shouldPlaySecondWhenDone());
    for (int step = 1; step <= 20; ++step) {
        // The clock may move only once the worker sleeps; an earlier advance would pass before the
        // sleep begins and the step would be lost.
        ASSERT_TRUE(pumpUntil([&] { return Clock::sleepingThreads() > baseline; })) << step;
        clock.advance(Card::kFadeStep);
        // kFadeStep is both the time slept and the volume lost per step, so step 3 expects 1 - 3 *
        // kFadeStep. The wait below also accepts a released player, since the last step may drop
        // it before its volume is seen.
        float expected = float(std::max(0.0, 1.0 - step * Card::kFadeStep));
        ASSERT_TRUE(pumpUntil([&] { return std::fabs(fading->volume() - expected) < 1e-3 || !card->player(); }))
            << "step " << step << " volume " << fading->volume();
        // Before step 20 the same player must still be held, so an early stop cannot slip through
        // the wait above.
        if (step < 20) {
            EXPECT_EQ(card->player(), fading) << step;
        }
    }
    ASSERT_TRUE(pumpUntil([&] { return !card->player(); }));
    EXPECT_FALSE(fading->isPlaying());
    EXPECT_EQ(playing(), "");
}

TEST_F(CardSound, FadeLeavesANewerSoundAlone) {
    writeSounds(10.0, 0.3);
    platform::test::ManualClockScope clock;
    int baseline = Clock::sleepingThreads();
    card->playSound(true);
    ASSERT_TRUE(waitFor(letter));
    card->stopSound(true);
    // The fade must be under way, asleep between steps, before the second playback starts;
    // otherwise the two would not overlap.
    ASSERT_TRUE(pumpUntil([&] { return Clock::sleepingThreads() > baseline; }));
    card->stopSound(false);  // the viewer comes back to the card and plays it again
    card->playSound(true);
    ASSERT_TRUE(waitFor(letter));
    auto again = card->player();
    clock.advance(2.0);
    // The count falling back to the baseline shows that the old fade has ended, so its effect on
    // the new player can now be judged.
    ASSERT_TRUE(pumpUntil([&] { return Clock::sleepingThreads() == baseline; }));
    EXPECT_EQ(card->player(), again);
    EXPECT_FLOAT_EQ(again->volume(), 1.0f);
}

TEST_F(CardSound, RecordingKeepsItsMarkAndPlaysAndAFailureClearsIt) {
    auto other = set->cards()[1];
    // Marked beforehand so that the refused request and the later failures can be seen to leave
    // this card alone.
    other->setHasCustomAudio(true);
    platform::test::ManualClockScope clock;
    auto& recorder = Recorder::sharedRecorder();

    AudioSession::sharedInstance().setCaptureSource(CaptureSource::tone(440));
    card->recordCustom();
    EXPECT_TRUE(card->isRecording());
    EXPECT_TRUE(card->hasCustomAudio());
    other->recordCustom();  // one recording at a time: refused, nothing changes
    EXPECT_FALSE(other->isRecording());
    EXPECT_TRUE(other->hasCustomAudio());
    clock.advance(0.5);
    card->stopRecording();
    ASSERT_TRUE(pumpUntil([&] { return !recorder.recording(); }));
    // Runs the main loop once more so that the card can act on the end of the recording before its
    // state is checked.
    platform::test::pumpMainLoop();
    EXPECT_FALSE(card->isRecording());
    EXPECT_TRUE(card->hasCustomAudio());
    EXPECT_TRUE(FileUtil::exists(custom));

    card->playSound(true);
    ASSERT_TRUE(waitFor(custom));
    card->stopSound(false);
    card->playSound(false);  // not asked for the recording: the play type's sound
    ASSERT_TRUE(waitFor(letter));
    card->stopSound(false);

    // A recording that fails over an earlier one leaves that one, and its mark, in place.
    AudioSession::sharedInstance().setCaptureSource(std::make_shared<audiotest::FailingSource>(true));
    card->recordCustom();
    ASSERT_TRUE(pumpUntil([&] { return !recorder.recording() && !card->isRecording(); }));
    EXPECT_TRUE(card->hasCustomAudio());

    // A first recording that fails clears the mark; the other card's mark is untouched.
    card->clearCustom();
    EXPECT_FALSE(FileUtil::exists(custom));
    // recordCustom sets the mark at once, before the outcome is known, so it is true right after
    // the call and false again after the failure.
    card->recordCustom();
    EXPECT_TRUE(card->hasCustomAudio());
    ASSERT_TRUE(pumpUntil([&] { return !recorder.recording() && !card->isRecording(); }));
    EXPECT_FALSE(card->hasCustomAudio());
    EXPECT_TRUE(other->hasCustomAudio());
}

TEST_F(CardSound, MarkedRecordingThatCannotBeOpenedPlaysThePlayType) {
    card->setHasCustomAudio(true);  // marked, but no file
    card->playSound(true);
    EXPECT_TRUE(waitFor(letter));
}

TEST_F(CardSound, ClearCustomDeletesOnlyAMarkedRecording) {
    // The content need not be sound, as nothing plays it; the test shows that the mark, not the
    // file, decides.
    FileUtil::writeFileAtomically(custom, "voice");
    card->clearCustom();  // not marked: nothing happens
    EXPECT_TRUE(FileUtil::exists(custom));
    card->setHasCustomAudio(true);
    card->clearCustom();
    EXPECT_FALSE(card->hasCustomAudio());
    EXPECT_FALSE(FileUtil::exists(custom));
    card->setHasCustomAudio(true);
    card->clearCustom();  // a missing file is no error
    EXPECT_FALSE(card->hasCustomAudio());
}

TEST_F(CardSound, WorkersKeepTheCardAliveUntilTheyEnd) {
    std::weak_ptr<Card> weak = card;
    card->playSound(true);
    card->stopSound(true);
    // Together with the reset below this drops the references held by the set and the test,
    // leaving the weak pointer to show when the last one goes.
    set->clearCards();
    card.reset();  // the workers hold the card; once they are done it goes, and its sound with it
    EXPECT_TRUE(pumpUntil([&] { return weak.expired(); }));
}

TEST_F(CardSound, GameSoundTakesThePlaceOfASoundStillPlaying) {
    writeSounds(2.0, 0.3);
    // The game sound comes from the bundle's root and the word from the set folder's
    // words/bear.caf, so the path tells them apart.
    writeTone(bundle.path("bear.caf"), 0.2);
    card->playSound(true);
    ASSERT_TRUE(waitFor(letter));
    auto before = card->player();
    card->playSoundInGame();
    // Checked without waiting: playSoundInGame has its player in place when it returns, whereas
    // the tests wait for playSound.
    EXPECT_EQ(playing(), bundle.path("bear.caf"));
    EXPECT_FALSE(before->isPlaying());
    EXPECT_FALSE(card->shouldPlaySecondWhenDone());
    EXPECT_TRUE(waitFor(""));  // its end releases it; no word follows
}

// The built-in Russian set, unpacked as the start-up does, through the real catalogue and audio layer.
TEST(BuiltInCardSound, PlaysLetterWordAndRecordedVoice) {
    platform::test::TempHome home;
    auto unpacked = platform::ZipExtractor::extract(platform::Paths::bundle() + "/animals.zip", home.caches() + "/set0");
    ASSERT_TRUE(unpacked.ok()) << unpacked.error;
    auto& catalogue = CardSetsManager::manager();
    auto card = catalogue.getDefaultCards()->firstCardForLetter("б");
    ASSERT_TRUE(card);
    // The letter's file name is relative to the bundle, while the word's is already a full path.
    std::string letter = platform::Paths::bundle() + "/" + card->audioFileNameLetter();
    std::string word = card->audioFileNameEntity();
    ASSERT_TRUE(FileUtil::exists(letter) && FileUtil::exists(word)) << letter << " " << word;
    auto playing = [&] {
        auto p = card->player();
        return p ? p->path() : "";
    };
    card->playSound(true);
    ASSERT_TRUE(pumpUntil([&] { return playing() == letter; }));
    // The test does not choose the length of these sounds, so both waits get an explicit limit.
    ASSERT_TRUE(pumpUntil([&] { return playing() == word; }, 10));
    ASSERT_TRUE(pumpUntil([&] { return playing().empty(); }, 10));

    AudioSession::sharedInstance().setCaptureSource(CaptureSource::tone(300));
    card->recordCustom();
    ASSERT_TRUE(card->isRecording());
    // No manual clock is installed here, so the tone is captured while the main loop runs.
    platform::test::pumpMainLoop(0.3);
    card->stopRecording();
    ASSERT_TRUE(pumpUntil([] { return !Recorder::sharedRecorder().recording(); }));
    platform::test::pumpMainLoop();
    EXPECT_TRUE(card->hasCustomAudio());
    card->playSound(true);
    ASSERT_TRUE(pumpUntil([&] { return playing() == home.caches() + "/custom_0_" + card->cardId() + ".caf"; }));
    card->stopSound(false);
    // This test has no fixture to clean up after it, so it removes the shared capture source
    // itself.
    AudioSession::sharedInstance().setCaptureSource(nullptr);
    EXPECT_TRUE(waitForCatalogue());
}
