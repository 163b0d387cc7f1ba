/*
 * Holds the process-wide audio state behind one mutex: category, active flag and input source. The
 * setters just store the value and clear the error. A caller receives the source as a shared_ptr
 * copy, so the source it holds stays alive after another thread installs a different one.
 */
#include "platform/audio/AudioSession.h"

#include <cstdlib>
#include <string>

#include "platform/foundation/Log.h"

namespace platform::audio {

AudioSession& AudioSession::sharedInstance() {
    static AudioSession* session = new AudioSession();  // thread-safe static; never destroyed
    return *session;
}

AudioSession::AudioSession() : source_(defaultSource()) {}

std::shared_ptr<CaptureSource> AudioSession::defaultSource() {
    const char* chosen = std::getenv("ALPHABET_CARDS_AUDIO_INPUT");
    // An unset or empty variable leads straight to the device; a description that is not
    // understood is logged first and then ends there too.
    if (chosen && *chosen) {
        if (auto source = CaptureSource::fromDescription(chosen)) return source;
        Log::line("audio: ALPHABET_CARDS_AUDIO_INPUT not understood, using the capture device");
    }
    return CaptureSource::device();
}

bool AudioSession::setCategory(Category category, AudioError* error) {
    std::lock_guard<std::mutex> lock(mutex_);
    category_ = category;
    if (error) *error = AudioError{};
    return true;
}

AudioSession::Category AudioSession::category() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return category_;
}

bool AudioSession::setActive(bool active, AudioError* error) {
    std::lock_guard<std::mutex> lock(mutex_);
    active_ = active;
    if (error) *error = AudioError{};
    return true;
}

bool AudioSession::isActive() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return active_;
}

// The mutex is released once captureSource() has copied the pointer, so opening a device as a
// probe does not block the other accessors.
bool AudioSession::inputAvailable() const { return captureSource()->available(); }

void AudioSession::setCaptureSource(std::shared_ptr<CaptureSource> source) {
    std::lock_guard<std::mutex> lock(mutex_);
    source_ = source ? std::move(source) : defaultSource();
}

std::shared_ptr<CaptureSource> AudioSession::captureSource() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return source_;
}

}  // namespace platform::audio
