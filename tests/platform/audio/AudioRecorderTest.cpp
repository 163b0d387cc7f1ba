/*
 * Records from artificial inputs into a temporary folder and checks the file, the reports and the
 * recorder's state. The fixture installs a 440 Hz tone on the shared AudioSession and runs on a
 * manual clock, so advancing the clock decides how many seconds are recorded and no real waiting
 * is needed. Reports come through the main thread, which means that a test has to pump the main
 * loop before it can see them. Saved recordings are opened again with AudioPlayer to measure their
 * length. The last test leaves the recorder out and reads the inputs' streams directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/audio/AudioPlayer.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/audio/AudioSession.h"
#include "platform/audio/AudioSpies.h"
#include "platform/audio/CaptureSource.h"
#include "platform/foundation/FileUtil.h"
#include "platform/testing/TestSupport.h"

using namespace platform;
using namespace platform::audio;
using audiotest::fixture;
using audiotest::FailingSource;
using audiotest::RecorderSpy;

namespace {

class AudioRecorderTest : public ::testing::Test {
protected:
    // The session is shared by the whole process, so the input is set before each test and taken
    // away after it; otherwise one test's input would reach the next.
    void SetUp() override { AudioSession::sharedInstance().setCaptureSource(CaptureSource::tone(440)); }
    void TearDown() override { AudioSession::sharedInstance().setCaptureSource(nullptr); }

    // All recorders made in one test report to the same spy, so its counters add up across them.
    // After a failed creation the result is null.
    std::shared_ptr<AudioRecorder> make(const std::string& path, AudioRecorder::Settings settings = {}) {
        AudioError error;
        auto recorder = AudioRecorder::create(path, settings, &error);
        EXPECT_TRUE(recorder) << error.description;
        if (recorder) recorder->setDelegate(spy);
        return recorder;
    }
    // Returns -1 when the file will not open, a value that is near no expected length, so the
    // caller's check fails as well.
    static double recordedSeconds(const std::string& path) {
        AudioError error;
        auto player = AudioPlayer::create(path, &error);
        EXPECT_TRUE(player) << error.description;
        return player ? player->duration() : -1;
    }

    // Declared first and so destroyed last, after the clock and the spy.
    test::TempDir dir;
    test::ManualClockScope clock;
    std::shared_ptr<RecorderSpy> spy = std::make_shared<RecorderSpy>();
};

}  // namespace

TEST_F(AudioRecorderTest, StoppedRecordingIsAPcmCafAndIsReportedAfterTheOwnerLetGo) {
    std::string path = dir.file("voice.caf");
    {
        auto recorder = make(path);
        ASSERT_TRUE(recorder->record());
        EXPECT_TRUE(recorder->isRecording());
        // Two seconds on the clock make two seconds of sound at once.
        clock.advance(2.0);
        recorder->stop();
        EXPECT_FALSE(recorder->isRecording());
    }  // released right after stop()
    // The recorder is already released here, yet its report must still arrive.
    ASSERT_TRUE(test::pumpUntil([&] { return spy->reports() > 0; }));
    EXPECT_EQ(spy->finished, 1);
    EXPECT_FALSE(spy->calledOffMain);

    auto bytes = FileUtil::readFile(path);
    ASSERT_TRUE(bytes);
    // A CAF file starts with these four characters.
    EXPECT_EQ(bytes->substr(0, 4), "caff");
    EXPECT_NEAR(recordedSeconds(path), 2.0, 1e-3);
    // Nothing may be left beside the finished file under this second name.
    EXPECT_FALSE(FileUtil::exists(path + ".recording"));
}

TEST_F(AudioRecorderTest, DurationLimitEndsTheRecordingByItselfOnce) {
    std::string path = dir.file("limited.caf");
    auto recorder = make(path);
    ASSERT_TRUE(recorder->recordForDuration(1.5));
    // The clock jumps past the limit in one step, so the 0.5 s beyond 1.5 s has to be cut off
    // rather than recorded.
    clock.advance(2.0);
    ASSERT_TRUE(test::pumpUntil([&] { return spy->reports() > 0; }));
    EXPECT_EQ(spy->finished, 1);
    EXPECT_FALSE(recorder->isRecording());
    EXPECT_NEAR(recordedSeconds(path), 1.5, 1e-3);

    recorder->stop();  // already over: no second report
    test::pumpMainLoop(0.05);
    EXPECT_EQ(spy->reports(), 1);
}

TEST_F(AudioRecorderTest, EarlierFileStaysUntilARecordingEndsWell) {
    std::string path = dir.file("voice.caf");
    ASSERT_TRUE(FileUtil::writeFileAtomically(path, "earlier recording"));

    // A good recording replaces it only when it ends.
    {
        auto recorder = make(path);
        ASSERT_TRUE(recorder->record());
        clock.advance(0.5);
        test::pumpMainLoop(0.05);
        // The recording is under way and the loop has run, but the old content must still be what
        // a reader finds.
        EXPECT_EQ(FileUtil::readFile(path), "earlier recording");
        recorder->stop();
        // Read without pumping in between: the new file is in place when stop() returns, even
        // though the report comes later.
        EXPECT_NEAR(recordedSeconds(path), 0.5, 1e-3);
    }
    ASSERT_TRUE(test::pumpUntil([&] { return spy->finished == 1; }));
    ASSERT_TRUE(FileUtil::writeFileAtomically(path, "earlier recording"));

    // An input that will not open, a recorder released unused, and an input lost part way leave it alone.
    AudioSession::sharedInstance().setCaptureSource(std::make_shared<FailingSource>(false));
    {
        auto recorder = make(path);
        AudioError error;
        // The input's own error text comes through record(), and the failure is told by the return
        // value alone; the total of two reports below leaves no room for one from here.
        EXPECT_FALSE(recorder->record(&error));
        EXPECT_EQ(error.description, "The input would not open.");
        EXPECT_FALSE(recorder->isRecording());
    }
    AudioSession::sharedInstance().setCaptureSource(std::make_shared<FailingSource>(true));
    // The clock stands still from here on. This input hands out frames without regard to it and is
    // lost at its third read.
    auto lost = make(path);
    ASSERT_TRUE(lost->record());
    // The good recording above has already counted one report, so the loss shows as the second.
    ASSERT_TRUE(test::pumpUntil([&] { return spy->reports() > 1; }));
    // A lost input is reported as an unsuccessful finish, not as an encode error.
    EXPECT_EQ(spy->failed, 1);
    EXPECT_EQ(spy->reports(), 2);
    EXPECT_EQ(FileUtil::readFile(path), "earlier recording");
    EXPECT_FALSE(FileUtil::exists(path + ".recording"));
}

TEST_F(AudioRecorderTest, RecordingThatCannotBeSavedIsAnEncodeError) {
    std::string path = dir.file("taken");
    // Writing a file inside makes "taken" a folder, which a finished recording cannot replace.
    ASSERT_TRUE(FileUtil::writeFileAtomically(path + "/inside", "a folder stands where the file should go"));
    auto recorder = make(path);
    // Recording starts normally all the same; the obstacle shows only when the result is saved.
    ASSERT_TRUE(recorder->record());
    clock.advance(0.2);
    recorder->stop();
    ASSERT_TRUE(test::pumpUntil([&] { return spy->reports() > 0; }));
    EXPECT_EQ(spy->encodeErrors, 1);
    EXPECT_EQ(spy->reports(), 1);
    EXPECT_FALSE(spy->lastError.description.empty());
    // The failed save must not have cleared the folder out of its way.
    EXPECT_TRUE(FileUtil::exists(path + "/inside"));
}

TEST_F(AudioRecorderTest, CannotBeCreatedWithBadSettingsOrWhereNothingCanBeWritten) {
    AudioRecorder::Settings stereo8;
    // Only the bit depth differs from the defaults, and below only the channel count, so each
    // refusal has a single cause.
    stereo8.bitDepth = 8;
    AudioRecorder::Settings threeChannels;
    threeChannels.channels = 3;
    struct Case {
        std::string path;
        AudioRecorder::Settings settings;
    } cases[] = {{dir.file("no-such-folder/voice.caf"), {}}, {dir.file("a.caf"), stereo8}, {dir.file("b.caf"), threeChannels}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        AudioError error;
        // The first path lies in a folder that does not exist. Creation has to refuse it at once
        // and not wait for the recording to fail.
        EXPECT_EQ(AudioRecorder::create(c.path, c.settings, &error), nullptr);
        EXPECT_EQ(error.domain, "AudioRecorder");
        EXPECT_FALSE(error.description.empty());
    }
}

TEST(CaptureSource, StandInsDeliverTheirSoundAtTheClocksPace) {
    test::ManualClockScope clock;
    struct Case {
        const char* name;
        std::shared_ptr<CaptureSource> source;
        // The tone is asked for at 0.5, and half of 32768 gives the upper limit of 16384.
        int peakAtLeast, peakAtMost;
        // At 16000 frames a second the 0.5 s read below gives 8000 frames. The file holds 0.3 s,
        // so 4800 of them carry sound and 3200 are silent.
        int soundFrames;  // frames that carry sound, the rest is silence
    } cases[] = {
        {"tone", CaptureSource::tone(440, 0.5), 16000, 16384, 8000},
        {"silence", CaptureSource::silence(), 0, 0, 0},
        {"file", CaptureSource::file(fixture("tone-300ms.caf")), 1000, 32767, 4800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.source->available());
        auto stream = c.source->open(16000, 1, nullptr);
        ASSERT_TRUE(stream);
        std::vector<int16_t> frames;
        // True means that the input is still there, not that it had anything to deliver.
        ASSERT_TRUE(stream->read(frames));
        EXPECT_TRUE(frames.empty());  // nothing heard until time passes
        clock.advance(0.5);
        ASSERT_TRUE(stream->read(frames));
        ASSERT_EQ(frames.size(), 8000u);
        // Largest absolute sample from index from up to, but not including, to. An empty range
        // gives 0, which is why the tone, with no silent part, passes the last check.
        auto peak = [&](size_t from, size_t to) {
            int p = 0;
            for (size_t i = from; i < to; ++i) p = std::max(p, std::abs(int(frames[i])));
            return p;
        };
        EXPECT_GE(peak(0, size_t(c.soundFrames)), c.peakAtLeast);
        // The upper limit is checked over all frames, the lower one only where sound is expected.
        EXPECT_LE(peak(0, frames.size()), c.peakAtMost);
        EXPECT_EQ(peak(size_t(c.soundFrames), frames.size()), 0);
    }
    auto none = CaptureSource::none();
    EXPECT_FALSE(none->available());
    AudioError error;
    // Without an input, opening gives null and an error text rather than a silent stream.
    EXPECT_EQ(none->open(16000, 1, &error), nullptr);
    EXPECT_FALSE(error.description.empty());
}
