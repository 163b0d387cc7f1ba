#pragma once
// Plays one sound file (CAF, WAV, FLAC, Ogg and whatever else libsndfile reads) on the shared output
// device. Many players play at once; each is safe to create and drive from any thread.
// The delegate hears about the end of the sound on the layer's audio thread, never under a lock of
// the player, so it may drive or release its player from the callback.

#include <memory>
#include <mutex>
#include <string>

#include "platform/audio/AudioError.h"

namespace platform::audio {

class AudioEngine;
class AudioPlayer;
struct DecodedSound;

class AudioPlayerDelegate {
public:
    virtual ~AudioPlayerDelegate() = default;
    // The sound played to its end, every loop of it; false when the output device went away under it.
    virtual void audioPlayerDidFinishPlaying(AudioPlayer& player, bool successfully) {
        (void)player;
        (void)successfully;
    }
    // The file is damaged part way: playback stopped where decoding did. No finish follows.
    virtual void audioPlayerDecodeErrorDidOccur(AudioPlayer& player, const AudioError& error) {
        (void)player;
        (void)error;
    }
};

class AudioPlayer : public std::enable_shared_from_this<AudioPlayer> {
    struct Key {};

public:
    // Reads the whole file. nullptr, with *error, when it is missing, unreadable or holds no sound.
    static std::shared_ptr<AudioPlayer> create(const std::string& path, AudioError* error = nullptr);
    AudioPlayer(Key, std::string path, std::shared_ptr<const DecodedSound> sound);
    // Silences the sound; a released player reports nothing.
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    const std::string& path() const { return path_; }
    // Not owned: a delegate that is gone is not told.
    void setDelegate(std::weak_ptr<AudioPlayerDelegate> delegate);

    // Takes the device's resources so that play() starts at once. false when there is no output.
    bool prepareToPlay();
    // Starts or resumes from currentTime(). false when the sound cannot be played.
    bool play();
    // Holds the position; play() resumes there.
    void pause();
    // Ends playback and gives back the device's resources; the position stays. Never reported as a finish.
    void stop();
    bool isPlaying() const;

    double duration() const;
    // The position within the current pass, in seconds. Setting it while playing plays on from there.
    double currentTime() const;
    void setCurrentTime(double seconds);
    float volume() const;
    void setVolume(float volume);  // 0..1, applied at once
    // 0 plays once, n plays n+1 times, any negative number loops until stopped.
    int numberOfLoops() const;
    void setNumberOfLoops(int loops);

private:
    friend class AudioEngine;
    enum class End { None, Finished, FinishedUnsuccessfully, DecodeError };

    bool prepareLocked();
    void startSourceLocked();
    void haltSourceLocked();
    void syncPositionLocked();
    long sourceOffsetLocked() const;
    bool loopsForeverLocked() const;
    // Audio thread: false once the watch may end; a pending end is then delivered by deliverEnd().
    bool pollWhilePlaying();
    void deliverEnd();

    const std::string path_;
    const std::shared_ptr<const DecodedSound> sound_;
    mutable std::mutex mutex_;
    std::weak_ptr<AudioPlayerDelegate> delegate_;
    unsigned buffer_ = 0;
    unsigned source_ = 0;
    bool playing_ = false;
    bool watched_ = false;
    long frame_ = 0;  // position in the current pass while not playing
    int pass_ = 0;    // passes already played
    int loops_ = 0;
    float volume_ = 1.0f;
    End pendingEnd_ = End::None;
};

}  // namespace platform::audio
