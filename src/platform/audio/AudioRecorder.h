#pragma once
// Records the session's input into a CAF file of 16-bit PCM. The sound goes to a file beside the
// target and replaces the target only when the recording ends well, so a recording that cannot start
// or fails leaves an earlier file at the path as it was.
// The delegate is told on the main thread, once per recording; a recording ended by stop() is told
// even when the owner releases the recorder right after. Safe to drive from any thread.

#include <memory>
#include <mutex>
#include <string>

#include "platform/audio/AudioError.h"

namespace platform::audio {

class AudioRecorder;

class AudioRecorderDelegate {
public:
    virtual ~AudioRecorderDelegate() = default;
    // The recording ended: by stop() or its time limit (true), or because the input was lost (false).
    virtual void audioRecorderDidFinishRecording(AudioRecorder& recorder, bool successfully) {
        (void)recorder;
        (void)successfully;
    }
    // The file could not be written; the recording is over and the target is left as it was.
    virtual void audioRecorderEncodeErrorDidOccur(AudioRecorder& recorder, const AudioError& error) {
        (void)recorder;
        (void)error;
    }
};

class AudioRecorder : public std::enable_shared_from_this<AudioRecorder> {
    struct Key {};

public:
    struct Settings {
        int sampleRate = 16000;
        int channels = 1;     // 1 or 2
        int bitDepth = 16;    // 16 only
        bool bigEndian = false;
    };

    // nullptr, with *error, when the settings are not supported or the file cannot be written there.
    static std::shared_ptr<AudioRecorder> create(const std::string& path, const Settings& settings,
                                                 AudioError* error = nullptr);
    AudioRecorder(Key, std::string path, const Settings& settings);
    // A recording still running is ended and kept, without a report.
    ~AudioRecorder();
    AudioRecorder(const AudioRecorder&) = delete;
    AudioRecorder& operator=(const AudioRecorder&) = delete;

    const std::string& path() const { return path_; }
    void setDelegate(std::weak_ptr<AudioRecorderDelegate> delegate);

    // Creates the file that the sound is written to.
    bool prepareToRecord(AudioError* error = nullptr);
    // Starts recording from the session's input. false, with *error, when the input cannot be opened.
    bool record(AudioError* error = nullptr);
    // The same, ending by itself (successfully) once `seconds` of sound were recorded.
    bool recordForDuration(double seconds, AudioError* error = nullptr);
    // Ends the recording and completes the file before it returns; the report follows on the main thread.
    void stop();
    bool isRecording() const;
    double currentTime() const;  // seconds recorded so far

private:
    struct State;
    bool start(double limitSeconds, AudioError* error);
    static void capture(std::shared_ptr<State> state, std::weak_ptr<AudioRecorder> owner);
    // Main thread: tells the delegate how the recording ended.
    static void deliver(const std::shared_ptr<AudioRecorder>& recorder, const std::shared_ptr<State>& state);

    const std::string path_;
    const Settings settings_;
    mutable std::mutex mutex_;  // guards the members below; the capture thread only touches State
    std::weak_ptr<AudioRecorderDelegate> delegate_;
    std::shared_ptr<State> state_;  // of the current or last recording
};

}  // namespace platform::audio
