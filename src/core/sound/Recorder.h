#pragma once
// The voice recorder: records the child's voice into a card's file, at most one recording at a time and
// for at most a minute. It tells the user in an alert when a recording cannot start, and announces
// each recording on the default notification centre, on the main thread, with itself as the object:
// "recordBegan", then "recordComplete" or "recordFailed". Used from the main thread.

#include <atomic>
#include <memory>
#include <string>

#include "platform/audio/AudioRecorder.h"

class Recorder : public platform::audio::AudioRecorderDelegate, public std::enable_shared_from_this<Recorder> {
    struct Key {};

public:
    static constexpr double kMaximumDuration = 60.0;
    static constexpr const char* kRecordBegan = "recordBegan";
    static constexpr const char* kRecordComplete = "recordComplete";
    static constexpr const char* kRecordFailed = "recordFailed";

    static Recorder& sharedRecorder();
    explicit Recorder(Key) {}
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // true when the recording runs; false when one already runs (nothing shown) or it cannot start (an alert).
    bool beginRecordingIntoFile(const std::string& path);
    // true when there was a recorder to stop; the outcome follows as a notification.
    bool stopRecording();
    // A recording is being set up or runs.
    bool recording() const { return recording_; }

    void audioRecorderDidFinishRecording(platform::audio::AudioRecorder& recorder, bool successfully) override;
    void audioRecorderEncodeErrorDidOccur(platform::audio::AudioRecorder& recorder,
                                          const platform::audio::AudioError& error) override;

private:
    bool failStart();
    void post(const char* name);

    std::atomic<bool> recording_{false};
    std::shared_ptr<platform::audio::AudioRecorder> recorder_;  // of the current or last recording
};
