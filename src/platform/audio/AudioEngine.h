#pragma once
// Internal: the one output device shared by every player, and the audio thread that tells players'
// delegates when a sound has ended. Opened on first use and never closed.
// When no output device can be opened the engine mixes into nothing at the pace of platform::Clock,
// so sounds still take their time and end as they would on a speaker.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::audio {

class AudioPlayer;

class AudioEngine {
public:
    static AudioEngine& shared();
    // Whether the engine has been created in this process (tests that pick the device first).
    static bool started();

    // Every AL call runs under this lock: the context's error state is shared by all threads.
    std::unique_lock<std::mutex> lockAL() { return std::unique_lock<std::mutex>(alMutex_); }
    bool hasOutput() const { return context_ != nullptr; }
    bool isSilentFallback() const { return loopback_; }
    // False once the output device went away (AL lock held).
    bool connectedLocked() const;

    // Asks the audio thread to watch a playing player until its sound ends.
    void watch(const std::weak_ptr<AudioPlayer>& player);

    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

private:
    AudioEngine();
    void openLoopback();
    void monitorLoop();
    void renderLoop();

    void* device_ = nullptr;   // ALCdevice
    void* context_ = nullptr;  // ALCcontext
    bool loopback_ = false;
    bool canTellDisconnect_ = false;
    void* renderSamples_ = nullptr;  // alcRenderSamplesSOFT for the silent fallback
    std::mutex alMutex_;

    struct Watched {
        uint64_t id;
        std::weak_ptr<AudioPlayer> player;
    };
    std::mutex watchMutex_;
    std::condition_variable watchChanged_;
    std::vector<Watched> watched_;
    uint64_t nextId_ = 1;
    std::thread monitor_;
    std::thread render_;
};

}  // namespace platform::audio
