#pragma once
// Internal, but for shutdown(): the one output device shared by every player, and the audio thread
// that tells players' delegates when a sound has ended. Opened on first use; closed by shutdown().
// When no output device can be opened the engine mixes into nothing at the pace of platform::Clock,
// so sounds still take their time and end as they would on a speaker.
//
// OpenAL tears itself down when the process exits; a thread still inside it then aborts the process.
// So the audio threads end, and the devices close, before that: every main calls shutdown() last.
// Every audio call after it is a silent no-op.

#include <condition_variable>
#include <cstdint>
#include <functional>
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

    // Ends all sound for good: stops and joins the audio threads (running the main thread's calls
    // meanwhile when called there), closes the capture devices still open, destroys the context and
    // closes the output device. Later players do not play and the capture device does not open.
    // Safe to call more than once, from any thread, whether the engine was started or not.
    static void shutdown();
    static bool isShutDown();

    // Every AL call runs under this lock: the context's error state is shared by all threads.
    static std::unique_lock<std::mutex> lockAL();
    // Whether sounds can be played (AL lock held): false without a device and after shutdown.
    bool hasOutput() const { return context_ != nullptr; }
    bool isSilentFallback() const { return loopback_; }
    // False once the output device went away (AL lock held).
    bool connectedLocked() const;

    // Asks the audio thread to watch a playing player until its sound ends.
    void watch(const std::weak_ptr<AudioPlayer>& player);

    // Capture devices (ALCdevice), opened and closed here so that shutdown closes those still open.
    // AL lock held. nullptr after shutdown or when the device cannot be opened.
    static void* openCaptureDeviceLocked(unsigned sampleRate, int format, int bufferFrames);
    // False when shutdown closed it already.
    static bool captureDeviceOpenLocked(void* device);
    static void closeCaptureDeviceLocked(void* device);

    // Tests: runs on the render thread between the slices it mixes.
    static void setRenderHookForTesting(std::function<void()> hook);

    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

private:
    AudioEngine();
    void openLoopback();
    void monitorLoop();
    // From `rendered`, the clock's time when it was made.
    void renderLoop(bool manual, double rendered);
    void stop();
    bool stopping() const;

    void* device_ = nullptr;   // ALCdevice
    void* context_ = nullptr;  // ALCcontext
    bool loopback_ = false;
    bool canTellDisconnect_ = false;
    void* renderSamples_ = nullptr;  // alcRenderSamplesSOFT for the silent fallback

    struct Watched {
        uint64_t id;
        std::weak_ptr<AudioPlayer> player;
    };
    mutable std::mutex watchMutex_;  // also guards stop_ and the threads' ends
    std::condition_variable watchChanged_;
    std::vector<Watched> watched_;
    uint64_t nextId_ = 1;
    bool stop_ = false;
    bool monitorEnded_ = false;
    std::thread monitor_;
    std::thread render_;
};

}  // namespace platform::audio
