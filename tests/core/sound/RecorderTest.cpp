/*
 * Drives the shared recorder with a generated input and a hand-moved clock, then checks its return
 * values, its notifications, the audio session category, the alerts and the file it leaves on
 * disk. The fixture observes the three recorder notifications and stores their names under a
 * mutex; tests pump the main loop until enough have come, then compare the whole list. The
 * recorder, the audio session and the alert queue outlive a test, so teardown has to leave them
 * idle for the next one.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "core/sound/Recorder.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/AudioSession.h"
#include "platform/audio/AudioSpies.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Alert.h"

using namespace platform;
using platform::audio::AudioPlayer;
using platform::audio::AudioSession;
using platform::audio::CaptureSource;
using platform::ui::Alert;

namespace {

class RecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioSession::sharedInstance().setCaptureSource(CaptureSource::tone(440));
        for (const char* name : {Recorder::kRecordBegan, Recorder::kRecordComplete, Recorder::kRecordFailed}) {
            // No sender is given here, so that the check inside can notice a post from an object
            // other than the recorder.
            tokens_.push_back(NotificationCenter::defaultCenter().addObserver(name, nullptr, [this](const Notification& n) {
                // The lock is needed because a post off the main thread, the very case strayPost_
                // records, could run alongside a test reading the list.
                std::lock_guard<std::mutex> lock(mutex_);
                posted_.push_back(n.name);
                if (!MainThread::isMainThread() || n.object != &recorder()) strayPost_ = true;
            }));
        }
    }
    void TearDown() override {
        // Some tests end while still recording. The recorder is shared, so a recording left
        // running would make the next test's begin be refused.
        if (recorder().recording()) {
            recorder().stopRecording();
            test::pumpUntil([&] { return !recorder().recording(); });
        }
        // Empties the alert queue, since expectRecordingErrorAlert demands exactly one queued
        // alert and a leftover would upset a later test.
        while (Alert::answer(0)) {
        }
        AudioSession::sharedInstance().setCaptureSource(nullptr);
        std::lock_guard<std::mutex> lock(mutex_);
        EXPECT_FALSE(strayPost_) << "a notification came off the main thread or from another sender";
    }

    static Recorder& recorder() { return Recorder::sharedRecorder(); }
    // Returns a copy made under the lock, so callers can compare it without holding the mutex.
    std::vector<std::string> posted() {
        std::lock_guard<std::mutex> lock(mutex_);
        return posted_;
    }
    // Waits for at least this many posts, so surplus ones do not fail here; callers compare the
    // full list afterwards to catch them.
    bool waitForPosts(size_t count) {
        return test::pumpUntil([&] { return posted().size() >= count; });
    }
    // Gives -1 when the file cannot be opened as audio, which is near no expected length, so the
    // caller's check fails instead of a null player being used.
    static double recordedSeconds(const std::string& path) {
        auto player = AudioPlayer::create(path);
        return player ? player->duration() : -1;
    }
    // Pumps first so that an alert raised through the main loop is up, and answers it at the end
    // so that the next case again finds exactly one. A failed ASSERT leaves only this helper, not
    // the calling test.
    static void expectRecordingErrorAlert(const std::string& message) {
        test::pumpMainLoop();
        ASSERT_EQ(Alert::queuedCount(), 1u);
        auto alert = Alert::visible();
        EXPECT_EQ(alert.title, LocalizedStrings::get("RECORDING_ERROR"));
        EXPECT_EQ(alert.message, message);
        EXPECT_EQ(alert.buttons, std::vector<std::string>{LocalizedStrings::get("OK")});
        Alert::answer(0);
    }

    test::TempHome home;
    test::ManualClockScope clock;
    // Uses home, so it must stay declared after it: members are initialised in order of
    // declaration.
    std::string path = home.caches() + "/custom_7_12.caf";

private:
    std::mutex mutex_;
    std::vector<std::string> posted_;
    bool strayPost_ = false;
    // Declared last and so destroyed first, while the mutex and the list used by the observers
    // still exist.
    std::vector<ObserverToken> tokens_;
};

using Posts = std::vector<std::string>;

}  // namespace

TEST_F(RecorderTest, TwoSecondToneBecomesAPlayableRecordingOfTwoSeconds) {
    ASSERT_TRUE(recorder().beginRecordingIntoFile(path));
    EXPECT_TRUE(recorder().recording());
    EXPECT_EQ(posted(), Posts{"recordBegan"});
    EXPECT_EQ(AudioSession::sharedInstance().category(), AudioSession::Category::PlayAndRecord);

    // Recorded length follows the manual clock: advancing 2.0 must give a file of 2.0 seconds
    // without any real waiting.
    clock.advance(2.0);
    EXPECT_TRUE(recorder().stopRecording());
    ASSERT_TRUE(waitForPosts(2));
    EXPECT_EQ(posted(), (Posts{"recordBegan", "recordComplete"}));
    EXPECT_FALSE(recorder().recording());
    EXPECT_EQ(AudioSession::sharedInstance().category(), AudioSession::Category::SoloAmbient);
    EXPECT_NEAR(recordedSeconds(path), 2.0, 1e-3);
    EXPECT_FALSE(recorder().stopRecording());  // nothing left to stop
    EXPECT_FALSE(Alert::isVisible());
}

TEST_F(RecorderTest, SecondBeginWhileRecordingIsRefusedWithoutAnAlert) {
    ASSERT_TRUE(recorder().beginRecordingIntoFile(path));
    EXPECT_FALSE(recorder().beginRecordingIntoFile(home.caches() + "/custom_7_13.caf"));
    // Gives an alert or a second post time to appear before their absence is checked.
    test::pumpMainLoop(0.05);
    EXPECT_FALSE(Alert::isVisible());
    EXPECT_EQ(posted(), Posts{"recordBegan"});
    EXPECT_TRUE(recorder().recording());
    EXPECT_FALSE(FileUtil::exists(home.caches() + "/custom_7_13.caf"));
}

// An input that is listed but will not open counts as none: the recording did not start.
TEST_F(RecorderTest, MissingInputShowsDeviceUnavailableAndKeepsTheEarlierRecording) {
    // Plain text is enough here: it shows that a failed begin neither empties nor replaces the
    // file already at the path.
    ASSERT_TRUE(FileUtil::writeFileAtomically(path, "earlier recording"));
    struct Case {
        const char* name;
        std::shared_ptr<CaptureSource> source;
    } cases[] = {{"no input", CaptureSource::none()},
                 {"input that will not open", std::make_shared<audiotest::FailingSource>(false)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSession::sharedInstance().setCaptureSource(c.source);
        EXPECT_FALSE(recorder().beginRecordingIntoFile(path));
        EXPECT_FALSE(recorder().recording());
        expectRecordingErrorAlert(LocalizedStrings::get("RECORDING_DEVICE_UNAVAILABLE"));
        EXPECT_TRUE(posted().empty());
        EXPECT_EQ(FileUtil::readFile(path), "earlier recording");
        EXPECT_FALSE(recorder().stopRecording());
    }
    // The next attempt is tried afresh.
    AudioSession::sharedInstance().setCaptureSource(CaptureSource::tone(440));
    EXPECT_TRUE(recorder().beginRecordingIntoFile(path));
}

TEST_F(RecorderTest, DurationLimitEndsTheRecordingWithRecordComplete) {
    ASSERT_TRUE(recorder().beginRecordingIntoFile(path));
    // Goes one second past the limit, yet the file must be exactly kMaximumDuration long, so the
    // surplus second is not recorded.
    clock.advance(Recorder::kMaximumDuration + 1.0);
    ASSERT_TRUE(waitForPosts(2));
    EXPECT_EQ(posted(), (Posts{"recordBegan", "recordComplete"}));
    EXPECT_FALSE(recorder().recording());
    EXPECT_NEAR(recordedSeconds(path), Recorder::kMaximumDuration, 1e-3);

    EXPECT_TRUE(recorder().stopRecording());  // releases the finished recorder, reports nothing new
    test::pumpMainLoop(0.05);
    EXPECT_EQ(posted().size(), 2u);
    EXPECT_FALSE(recorder().stopRecording());
}

TEST_F(RecorderTest, RecorderThatCannotBeCreatedShowsItsErrorAndIsLogged) {
    Log::Capture log;
    EXPECT_FALSE(recorder().beginRecordingIntoFile(home.caches() + "/no-such-folder/custom_1_1.caf"));
    EXPECT_FALSE(recorder().recording());
    EXPECT_TRUE(log.contains("recorder: AudioRecorder "));
    test::pumpMainLoop();
    // The wording of this error is not fixed by the test, so it is read from the alert and only
    // required to be non-empty; the helper then checks the title, the button and the queue.
    auto message = Alert::visible().message;
    EXPECT_FALSE(message.empty());
    expectRecordingErrorAlert(message);
    EXPECT_TRUE(posted().empty());
}

TEST_F(RecorderTest, RecordingThatFailsPartWayPostsRecordFailed) {
    // The input is lost while recording.
    AudioSession::sharedInstance().setCaptureSource(std::make_shared<audiotest::FailingSource>(true));
    // Begin succeeds although the input fails later, so the failure is reported by recordFailed
    // after recordBegan and not by the return value.
    ASSERT_TRUE(recorder().beginRecordingIntoFile(path));
    ASSERT_TRUE(waitForPosts(2));
    EXPECT_EQ(posted(), (Posts{"recordBegan", "recordFailed"}));
    EXPECT_FALSE(recorder().recording());

    // The file cannot be written where a folder stands.
    AudioSession::sharedInstance().setCaptureSource(CaptureSource::tone(440));
    std::string blocked = home.caches() + "/custom_1_2.caf";
    ASSERT_TRUE(FileUtil::createDirectories(blocked + "/inside"));
    ASSERT_TRUE(recorder().beginRecordingIntoFile(blocked));
    clock.advance(0.5);
    // Stop returns true even though the file cannot be written; that failure too shows only in the
    // notification.
    EXPECT_TRUE(recorder().stopRecording());
    // The list still holds the two posts of the first half, hence four.
    ASSERT_TRUE(waitForPosts(4));
    EXPECT_EQ(posted(), (Posts{"recordBegan", "recordFailed", "recordBegan", "recordFailed"}));
    EXPECT_FALSE(recorder().recording());
    EXPECT_FALSE(Alert::isVisible());
}
