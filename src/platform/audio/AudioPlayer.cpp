/*
 * Plays one decoded sound through an OpenAL source that can be halted and rebuilt at any position.
 * While the source runs, the position lives in OpenAL; syncPositionLocked() brings it back into
 * frame_ and pass_ before a pause, stop, seek or loop change, and startSourceLocked() builds a new
 * queue from those fields. Where both locks are needed, mutex_ is taken before the AL lock. play()
 * hands the player to the engine's watch, pollWhilePlaying() turns a source that ended by itself
 * into a pending end, and deliverEnd() passes that on to the delegate.
 */
#include "platform/audio/AudioPlayer.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/AudioDecoder.h"
#include "platform/audio/AudioEngine.h"

namespace platform::audio {

namespace {
// AL lock held. After AudioEngine::shutdown() no AL call is made: what a player does then is silent.
bool live() { return AudioEngine::shared().hasOutput(); }
}  // namespace

std::shared_ptr<AudioPlayer> AudioPlayer::create(const std::string& path, AudioError* error) {
    auto sound = AudioDecoder::decode(path, error);
    if (!sound) return nullptr;
    // Shared ownership is needed by play(), which hands the engine a weak reference; the private
    // Key keeps outside code from constructing a player directly.
    return std::make_shared<AudioPlayer>(Key{}, path, std::make_shared<const DecodedSound>(std::move(*sound)));
}

AudioPlayer::AudioPlayer(Key, std::string path, std::shared_ptr<const DecodedSound> sound)
    : path_(std::move(path)), sound_(std::move(sound)) {}

// After shutdown the source and buffer are gone with the context, so there is nothing to delete.
// Otherwise the source goes first, because OpenAL refuses to delete a buffer that a source still
// holds.
AudioPlayer::~AudioPlayer() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!source_ && !buffer_) return;
    auto al = AudioEngine::lockAL();
    if (!live()) return;
    if (source_) {
        haltSourceLocked();
        alDeleteSources(1, &source_);
    }
    if (buffer_) alDeleteBuffers(1, &buffer_);
}

void AudioPlayer::setDelegate(std::weak_ptr<AudioPlayerDelegate> delegate) {
    std::lock_guard<std::mutex> lock(mutex_);
    delegate_ = std::move(delegate);
}

bool AudioPlayer::prepareToPlay() {
    std::lock_guard<std::mutex> lock(mutex_);
    auto al = AudioEngine::lockAL();
    return prepareLocked();
}

bool AudioPlayer::prepareLocked() {
    if (!live()) return false;
    // Clears an error left by an earlier call, so that the checks below see only their own.
    alGetError();
    if (!buffer_) {
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        alBufferData(buffer, sound_->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, sound_->samples.data(),
                     ALsizei(sound_->samples.size() * sizeof(int16_t)), sound_->sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            if (buffer) alDeleteBuffers(1, &buffer);
            return false;
        }
        buffer_ = buffer;
    }
    // stop() gives back only the source, so a later play() reuses the buffer and makes a new
    // source, which needs the volume set again.
    if (!source_) {
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) return false;  // every source of the device is taken
        alSourcef(source, AL_GAIN, volume_);
        source_ = source;
    }
    return true;
}

bool AudioPlayer::loopsForeverLocked() const { return loops_ < 0 && !sound_->decodeError; }

long AudioPlayer::sourceOffsetLocked() const {
    ALint offset = 0;
    alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
    return offset;
}

// Finite loops are the same buffer queued once per pass left, so passes follow each other without a gap.
void AudioPlayer::startSourceLocked() {
    if (!live()) return;
    haltSourceLocked();
    if (loopsForeverLocked()) {
        alSourcei(source_, AL_LOOPING, AL_TRUE);
        alSourcei(source_, AL_BUFFER, ALint(buffer_));
    } else {
        alSourcei(source_, AL_LOOPING, AL_FALSE);
        // A damaged file plays its readable part once and then reports the damage.
        int passes = sound_->decodeError ? 1 : std::max(1, loops_ + 1 - pass_);
        // With loops_ at 3 and pass_ at 1, the pass under way and two more are left, so the buffer
        // is queued 3 times.
        std::vector<ALuint> queue(size_t(passes), buffer_);
        alSourceQueueBuffers(source_, passes, queue.data());
    }
    // The offset counts from the start of the queue, so frame_ shortens only the first pass.
    alSourcei(source_, AL_SAMPLE_OFFSET, ALint(frame_));
    alSourcePlay(source_);
}

// Setting AL_BUFFER to 0 empties a queue as well as detaching a looping buffer, but OpenAL refuses
// it on a playing source, hence the stop first.
void AudioPlayer::haltSourceLocked() {
    if (!live()) return;
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
}

// Moves the source's position into frame_ and pass_; called once, right before the source is halted.
void AudioPlayer::syncPositionLocked() {
    if (!playing_ || !source_ || !live()) return;
    // A queued source counts its offset across the whole queue: with 1000 frames and an offset of
    // 2300, pass_ grows by 2 and frame_ becomes 300. A second call before the restart would add
    // those passes again.
    long offset = sourceOffsetLocked();
    long frames = long(sound_->frames);
    if (!loopsForeverLocked()) pass_ += int(offset / frames);
    frame_ = offset % frames;
}

bool AudioPlayer::play() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (playing_) return true;
    auto& engine = AudioEngine::shared();
    auto al = AudioEngine::lockAL();
    if (!prepareLocked()) return false;
    alGetError();
    startSourceLocked();
    if (alGetError() != AL_NO_ERROR) {
        haltSourceLocked();
        return false;
    }
    playing_ = true;
    // watched_ stays set through a pause until the next poll, so a quick pause() and play()
    // continue the same watch instead of adding a second one.
    if (!watched_) {
        watched_ = true;
        engine.watch(weak_from_this());
    }
    return true;
}

void AudioPlayer::pause() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!playing_) return;
    auto al = AudioEngine::lockAL();
    // Must run while playing_ is still true and the source still has its buffers, or the position
    // would be lost.
    syncPositionLocked();
    haltSourceLocked();
    playing_ = false;
}

// watched_ is left for pollWhilePlaying() to clear; it finds playing_ false and so records no end.
void AudioPlayer::stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!source_) {
        playing_ = false;
        return;
    }
    auto al = AudioEngine::lockAL();
    syncPositionLocked();
    playing_ = false;
    haltSourceLocked();
    if (live()) alDeleteSources(1, &source_);
    source_ = 0;
}

bool AudioPlayer::isPlaying() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return playing_;
}

double AudioPlayer::duration() const { return double(sound_->frames) / sound_->sampleRate; }

double AudioPlayer::currentTime() const {
    std::lock_guard<std::mutex> lock(mutex_);
    long frame = frame_;
    if (playing_ && source_) {
        auto al = AudioEngine::lockAL();
        if (live()) frame = sourceOffsetLocked() % long(sound_->frames);
    }
    return double(frame) / sound_->sampleRate;
}

void AudioPlayer::setCurrentTime(double seconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    long last = long(sound_->frames) - 1;
    // At 44100 Hz, 0.5 seconds becomes frame 22050; a time past the end becomes the last frame,
    // and NaN or infinity the first.
    long frame = std::isfinite(seconds) ? std::clamp(long(std::llround(seconds * sound_->sampleRate)), 0L, last) : 0L;
    if (!playing_) {
        frame_ = frame;
        return;
    }
    auto al = AudioEngine::lockAL();
    // Called for pass_ alone, as frame_ is replaced next: passes already played must be counted
    // before the queue is rebuilt, or they would play again.
    syncPositionLocked();
    frame_ = frame;
    startSourceLocked();
}

float AudioPlayer::volume() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return volume_;
}

void AudioPlayer::setVolume(float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    // NaN and infinity mute the sound. Without a source the value is only kept, and
    // prepareLocked() applies it to the next one.
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (!source_) return;
    auto al = AudioEngine::lockAL();
    if (live()) alSourcef(source_, AL_GAIN, volume_);
}

int AudioPlayer::numberOfLoops() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return loops_;
}

void AudioPlayer::setNumberOfLoops(int loops) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (loops < 0) loops = -1;
    if (!playing_) {
        loops_ = loops;
        return;
    }
    auto al = AudioEngine::lockAL();
    syncPositionLocked();
    loops_ = loops;
    // A count below the passes already played makes the current pass the last: with pass_ at 3, a
    // new count of 1 sets pass_ to 1, and one pass is queued.
    if (loops_ >= 0) pass_ = std::min(pass_, loops_);
    startSourceLocked();
}

bool AudioPlayer::pollWhilePlaying() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!playing_) {
        watched_ = false;
        return false;
    }
    auto& engine = AudioEngine::shared();
    auto al = AudioEngine::lockAL();
    if (!live()) {  // shut down: the sound ends without a report
        playing_ = false;
        watched_ = false;
        return false;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    // pause() and stop() clear playing_ under the same mutex, so any other state here means that
    // the sound ended without them.
    if (state == AL_PLAYING) return true;
    bool connected = engine.connectedLocked();
    haltSourceLocked();
    playing_ = false;
    watched_ = false;
    // Back to the start with every loop ahead, so the next play() repeats the sound in full.
    frame_ = 0;
    pass_ = 0;
    // Only stored, because mutex_ is held here. A decoding error takes precedence over a lost
    // device.
    pendingEnd_ = sound_->decodeError ? End::DecodeError : connected ? End::Finished : End::FinishedUnsuccessfully;
    return false;
}

void AudioPlayer::deliverEnd() {
    End end;
    std::weak_ptr<AudioPlayerDelegate> weak;
    {
        // Taking and clearing the end in one step keeps it from being told twice. The delegate is
        // called after the lock is released, since mutex_ is not recursive and the callback may
        // use the player.
        std::lock_guard<std::mutex> lock(mutex_);
        end = pendingEnd_;
        pendingEnd_ = End::None;
        weak = delegate_;
    }
    auto delegate = weak.lock();
    if (end == End::None || !delegate) return;
    if (end == End::DecodeError) delegate->audioPlayerDecodeErrorDidOccur(*this, *sound_->decodeError);
    else delegate->audioPlayerDidFinishPlaying(*this, end == End::Finished);
}

}  // namespace platform::audio
