/*
 * Runs one recording at a time through the platform's audio session and recorder. A start claims
 * recording_, switches the session to play-and-record, creates the recorder and starts it with the
 * time limit; a failed step gives the claim back through failStart(). The end arrives separately,
 * in the delegate callbacks, which clear the flag and post the outcome.
 */
#include "core/sound/Recorder.h"

#include <mutex>

#include "platform/audio/AudioSession.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Alert.h"

using platform::LocalizedStrings;
using platform::audio::AudioError;
using platform::audio::AudioRecorder;
using platform::audio::AudioSession;

namespace {
void logError(const char* what, const AudioError& error) {
    platform::Log::printf("%s: %s %d %s", what, error.domain.c_str(), error.code, error.description.c_str());
}

void showRecordingError(const std::string& message) {
    platform::ui::Alert::show(LocalizedStrings::get("RECORDING_ERROR"), message, LocalizedStrings::get("OK"));
}
}  // namespace

Recorder& Recorder::sharedRecorder() {
    static std::once_flag once;
    static std::shared_ptr<Recorder>* instance = nullptr;
    // The instance has to be owned by a shared_ptr, or weak_from_this() would give the recorder an
    // empty delegate.
    std::call_once(once, [] { instance = new std::shared_ptr<Recorder>(std::make_shared<Recorder>(Key{})); });
    return **instance;
}

bool Recorder::beginRecordingIntoFile(const std::string& path) {
    // Tests and claims the flag in one step, before any setup. Each later exit without a recording
    // must go through failStart(), or every following request would be refused.
    if (recording_.exchange(true)) return false;

    auto& session = AudioSession::sharedInstance();
    AudioError error;
    if (!session.setCategory(AudioSession::Category::PlayAndRecord, &error) || !session.setActive(true, &error)) {
        logError("audioSession", error);
        return failStart();
    }

    AudioRecorder::Settings settings;
    // 16000 samples of two bytes on one channel make 32000 bytes a second, so a full 60 seconds
    // holds 1920000 bytes of samples.
    settings.sampleRate = 16000;
    settings.channels = 1;
    settings.bitDepth = 16;
    settings.bigEndian = false;
    recorder_ = AudioRecorder::create(path, settings, &error);
    if (!recorder_) {
        logError("recorder", error);
        showRecordingError(error.description);
        return failStart();
    }
    recorder_->setDelegate(weak_from_this());
    recorder_->prepareToRecord();

    // An input that is listed but will not open is as unavailable as none: the recording did not start.
    bool started = session.inputAvailable() && recorder_->recordForDuration(kMaximumDuration, &error);
    if (!started) {
        // Without an input recordForDuration() is not called and error is still empty, so just the
        // alert appears.
        if (!error.empty()) logError("recorder", error);
        showRecordingError(LocalizedStrings::get("RECORDING_DEVICE_UNAVAILABLE"));
        recorder_.reset();
        return failStart();
    }
    post(kRecordBegan);
    return true;
}

bool Recorder::failStart() {
    recording_ = false;
    return false;
}

bool Recorder::stopRecording() {
    if (!recorder_) return false;
    // recording_ is left set here; the delegate callbacks clear it.
    recorder_->stop();
    recorder_.reset();
    return true;
}

void Recorder::audioRecorderDidFinishRecording(AudioRecorder&, bool successfully) {
    // Cleared before the notification goes out, so that an observer can start the next recording
    // from it.
    recording_ = false;
    AudioSession::sharedInstance().setCategory(AudioSession::Category::SoloAmbient);
    post(successfully ? kRecordComplete : kRecordFailed);
}

void Recorder::audioRecorderEncodeErrorDidOccur(AudioRecorder&, const AudioError&) {
    recording_ = false;
    post(kRecordFailed);
}

void Recorder::post(const char* name) {
    std::string n = name;
    // Captures a copy of the name and the raw this, which is still valid when a queued block runs
    // because the shared instance is never deleted.
    auto send = [this, n] { platform::NotificationCenter::defaultCenter().post(n, this); };
    if (platform::MainThread::isMainThread()) send();
    else platform::MainThread::post(send);
}
