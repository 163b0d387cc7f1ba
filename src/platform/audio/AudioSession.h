#pragma once
// The application's audio session: how its sound mixes (category), whether it is active, and the
// input that recordings read. Thread-safe; one per process.

#include <memory>
#include <mutex>

#include "platform/audio/AudioError.h"
#include "platform/audio/CaptureSource.h"

namespace platform::audio {

class AudioSession {
public:
    enum class Category {
        SoloAmbient,    // plain playback
        PlayAndRecord,  // recording while sounds may still play
    };

    static AudioSession& sharedInstance();

    // The desktop mixes every category alike, so these do not fail; the error is for callers that ask.
    bool setCategory(Category category, AudioError* error = nullptr);
    Category category() const;
    bool setActive(bool active, AudioError* error = nullptr);
    bool isActive() const;

    // Whether a recording could get sound now.
    bool inputAvailable() const;
    // The input recordings read. By default the capture device, or what ALPHABET_CARDS_AUDIO_INPUT
    // names ("device", "tone", "silence", "none", "file:PATH"). nullptr goes back to that default.
    void setCaptureSource(std::shared_ptr<CaptureSource> source);
    std::shared_ptr<CaptureSource> captureSource() const;

    AudioSession(const AudioSession&) = delete;
    AudioSession& operator=(const AudioSession&) = delete;

private:
    AudioSession();
    static std::shared_ptr<CaptureSource> defaultSource();

    mutable std::mutex mutex_;
    Category category_ = Category::SoloAmbient;
    bool active_ = false;
    std::shared_ptr<CaptureSource> source_;
};

}  // namespace platform::audio
