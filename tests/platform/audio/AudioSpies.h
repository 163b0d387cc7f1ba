/*
 * Turns callbacks into counters that a test can poll while it pumps the main loop. The counters
 * are atomic because a callback may run on another thread than the test reading them. A test
 * usually waits for reports() to rise and then looks at which counter did.
 */
#pragma once
// Test delegates that count what players and recorders report, and where; an input that fails.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioPlayer.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/audio/CaptureSource.h"
#include "platform/foundation/MainThread.h"

namespace audiotest {

// AC_SOURCE_DIR has to be a string literal, as it is joined to the folder name at compile time.
inline std::string fixture(const std::string& name) { return AC_SOURCE_DIR "/tests/platform/audio/data/" + name; }

struct PlayerSpy : platform::audio::AudioPlayerDelegate {
    std::atomic<int> finished{0}, finishedUnsuccessfully{0}, decodeErrors{0};
    // Goes from false to true and never back, so one callback on the main thread is enough to mark
    // the whole test.
    std::atomic<bool> calledOnMain{false};

    void audioPlayerDidFinishPlaying(platform::audio::AudioPlayer&, bool successfully) override {
        if (platform::MainThread::isMainThread()) calledOnMain = true;
        // The condition picks which of the two counters is raised.
        ++(successfully ? finished : finishedUnsuccessfully);
    }
    void audioPlayerDecodeErrorDidOccur(platform::audio::AudioPlayer&, const platform::audio::AudioError&) override {
        if (platform::MainThread::isMainThread()) calledOnMain = true;
        ++decodeErrors;
    }
    int reports() const { return finished + finishedUnsuccessfully + decodeErrors; }
};

struct RecorderSpy : platform::audio::AudioRecorderDelegate {
    std::atomic<int> finished{0}, failed{0}, encodeErrors{0};
    // The reverse of the player's flag: recorder reports are expected on the main thread.
    std::atomic<bool> calledOffMain{false};
    // Guards lastError, which unlike the counters is not atomic.
    std::mutex mutex;
    platform::audio::AudioError lastError;

    void audioRecorderDidFinishRecording(platform::audio::AudioRecorder&, bool successfully) override {
        if (!platform::MainThread::isMainThread()) calledOffMain = true;
        ++(successfully ? finished : failed);
    }
    void audioRecorderEncodeErrorDidOccur(platform::audio::AudioRecorder&,
                                          const platform::audio::AudioError& error) override {
        if (!platform::MainThread::isMainThread()) calledOffMain = true;
        std::lock_guard<std::mutex> lock(mutex);
        lastError = error;
        // Raised after lastError is stored, so a test that has seen the count finds the error in
        // place.
        ++encodeErrors;
    }
    int reports() const { return finished + failed + encodeErrors; }
};

// An input that is listed but will not open, or that opens, delivers a little sound and is then lost.
class FailingSource : public platform::audio::CaptureSource {
public:
    explicit FailingSource(bool opens) : opens_(opens) {}
    bool available() override { return true; }
    // The requested rate and channel count are ignored, as the samples are made up anyway.
    std::unique_ptr<Stream> open(int, int, platform::audio::AudioError* error) override {
        if (!opens_) {
            if (error) *error = platform::audio::AudioError{"AudioInput", 9, "The input would not open."};
            return nullptr;
        }
        struct Lost : Stream {
            int reads = 0;
            bool read(std::vector<int16_t>& frames) override {
                // Each read adds 160 samples of value 1000 without looking at the clock.
                frames.insert(frames.end(), 160, 1000);
                // The first two reads succeed and the third reports the loss, by which time 480
                // samples have been handed out.
                return ++reads < 3;
            }
        };
        return std::make_unique<Lost>();
    }

private:
    bool opens_;
};

}  // namespace audiotest
