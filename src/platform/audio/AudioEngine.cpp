#include "platform/audio/AudioEngine.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>

#include "platform/audio/AudioPlayer.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"

namespace platform::audio {

namespace {
std::atomic<bool> gStarted{false};
std::atomic<bool> gShutDown{false};
constexpr int kFallbackRate = 44100;
constexpr auto kPollInterval = std::chrono::milliseconds(5);
constexpr auto kRenderInterval = std::chrono::milliseconds(10);

// Never destroyed: players may still take the lock while the process ends.
std::mutex& alMutex() {
    static auto* m = new std::mutex;
    return *m;
}
std::vector<ALCdevice*>& captureDevices() {  // AL lock
    static auto* devices = new std::vector<ALCdevice*>;
    return *devices;
}
std::mutex gHookMutex;
std::function<void()> gRenderHook;
}  // namespace

bool AudioEngine::started() { return gStarted; }
bool AudioEngine::isShutDown() { return gShutDown; }

std::unique_lock<std::mutex> AudioEngine::lockAL() { return std::unique_lock<std::mutex>(alMutex()); }

AudioEngine& AudioEngine::shared() {
    static std::once_flag once;
    static AudioEngine* engine = nullptr;
    std::call_once(once, [] {
        engine = new AudioEngine();
        gStarted = true;
    });
    return *engine;
}

AudioEngine::AudioEngine() {
    if (gShutDown) return;  // made only so that shutdown() has an engine to end: opens nothing
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device) {
        ALCcontext* context = alcCreateContext(device, nullptr);
        if (context && alcMakeContextCurrent(context)) {
            device_ = device;
            context_ = context;
        } else {
            if (context) alcDestroyContext(context);
            alcCloseDevice(device);
        }
    }
    if (!context_) openLoopback();
    if (device_) canTellDisconnect_ = alcIsExtensionPresent(static_cast<ALCdevice*>(device_), "ALC_EXT_disconnect");
    if (!context_) Log::line("audio: no output device could be opened; sounds stay silent");
    monitor_ = std::thread([this] { monitorLoop(); });
}

void AudioEngine::openLoopback() {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !render) return;
    ALCdevice* device = open(nullptr);
    if (!device) return;
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                 ALC_FREQUENCY, kFallbackRate, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return;
    }
    device_ = device;
    context_ = context;
    loopback_ = true;
    renderSamples_ = reinterpret_cast<void*>(render);
    Log::line("audio: no output device; sounds play silently at their own pace");
    // Counted from now, not from when the thread first runs: a clock step right after the first play counts.
    render_ = std::thread([this, manual = Clock::isManual(), start = Clock::now()] { renderLoop(manual, start); });
}

void AudioEngine::shutdown() {
    {
        auto al = lockAL();
        if (gShutDown) return;
        gShutDown = true;
    }
    // An engine being made meanwhile is complete once shared() returns, and is ended with the rest.
    shared().stop();
}

bool AudioEngine::stopping() const {
    std::lock_guard<std::mutex> lock(watchMutex_);
    return stop_;
}

void AudioEngine::stop() {
    {
        std::lock_guard<std::mutex> lock(watchMutex_);
        stop_ = true;
        watched_.clear();
    }
    watchChanged_.notify_all();
    if (monitor_.joinable()) {
        // A delegate that the audio thread is telling may wait for the main thread.
        if (MainThread::isMainThread()) {
            std::unique_lock<std::mutex> lock(watchMutex_);
            while (!monitorEnded_) {
                lock.unlock();
                MainThread::runPending();
                lock.lock();
                watchChanged_.wait_for(lock, kPollInterval, [this] { return monitorEnded_; });
            }
        }
        monitor_.join();
    }
    if (render_.joinable()) render_.join();

    auto al = lockAL();
    for (ALCdevice* capture : captureDevices()) {
        alcCaptureStop(capture);
        alcCaptureCloseDevice(capture);
    }
    captureDevices().clear();
    if (context_) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(context_));
    }
    if (device_) alcCloseDevice(static_cast<ALCdevice*>(device_));
    context_ = nullptr;
    device_ = nullptr;
}

void* AudioEngine::openCaptureDeviceLocked(unsigned sampleRate, int format, int bufferFrames) {
    if (gShutDown) return nullptr;
    ALCdevice* device = alcCaptureOpenDevice(nullptr, ALCuint(sampleRate), ALCenum(format), ALCsizei(bufferFrames));
    if (device) captureDevices().push_back(device);
    return device;
}

bool AudioEngine::captureDeviceOpenLocked(void* device) {
    const auto& devices = captureDevices();
    return std::find(devices.begin(), devices.end(), static_cast<ALCdevice*>(device)) != devices.end();
}

void AudioEngine::closeCaptureDeviceLocked(void* device) {
    auto& devices = captureDevices();
    auto found = std::find(devices.begin(), devices.end(), static_cast<ALCdevice*>(device));
    if (found == devices.end()) return;
    devices.erase(found);
    alcCaptureStop(static_cast<ALCdevice*>(device));
    alcCaptureCloseDevice(static_cast<ALCdevice*>(device));
}

void AudioEngine::setRenderHookForTesting(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(gHookMutex);
    gRenderHook = std::move(hook);
}

bool AudioEngine::connectedLocked() const {
    if (!device_) return false;
    if (!canTellDisconnect_) return true;
    ALCint connected = ALC_TRUE;
    alcGetIntegerv(static_cast<ALCdevice*>(device_), ALC_CONNECTED, 1, &connected);
    return connected != ALC_FALSE;
}

void AudioEngine::watch(const std::weak_ptr<AudioPlayer>& player) {
    {
        std::lock_guard<std::mutex> lock(watchMutex_);
        if (stop_) return;
        watched_.push_back({nextId_++, player});
    }
    watchChanged_.notify_all();
}

// The audio thread: polls the playing players and reports ends outside every lock, so a delegate may
// drive or release its player from the callback.
void AudioEngine::monitorLoop() {
    std::vector<Watched> snapshot;
    std::vector<uint64_t> done;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(watchMutex_);
            watchChanged_.wait(lock, [&] { return stop_ || !watched_.empty(); });
            if (stop_) break;
            snapshot = watched_;
        }
        done.clear();
        for (const auto& w : snapshot) {
            std::shared_ptr<AudioPlayer> player = w.player.lock();
            if (!player) {
                done.push_back(w.id);
                continue;
            }
            if (!player->pollWhilePlaying()) {
                done.push_back(w.id);
                player->deliverEnd();
            }
        }
        if (!done.empty()) {
            std::lock_guard<std::mutex> lock(watchMutex_);
            std::erase_if(watched_, [&](const Watched& w) {
                return std::find(done.begin(), done.end(), w.id) != done.end();
            });
        }
        std::unique_lock<std::mutex> lock(watchMutex_);
        if (watchChanged_.wait_for(lock, kPollInterval, [this] { return stop_; })) break;
    }
    std::lock_guard<std::mutex> lock(watchMutex_);
    monitorEnded_ = true;
    watchChanged_.notify_all();
}

// The silent fallback mixes what a device would have played, paced by the clock (manual in tests).
void AudioEngine::renderLoop(bool manual, double rendered) {
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderSamples_);
    auto* device = static_cast<ALCdevice*>(device_);
    std::vector<ALshort> scratch;
    for (;;) {
        {
            // Real time, also under the manual clock, so that shutdown() never waits for the clock.
            std::unique_lock<std::mutex> lock(watchMutex_);
            if (watchChanged_.wait_for(lock, kRenderInterval, [this] { return stop_; })) return;
        }
        double now = Clock::now();
        if (Clock::isManual() != manual) {  // a test switched clocks: start counting afresh
            manual = Clock::isManual();
            rendered = now;
            continue;
        }
        // Longer than any sound needs to reach its end: a huge step is not mixed in full.
        if (now - rendered > 60.0) rendered = now - 60.0;
        auto frames = ALCsizei(std::floor((now - rendered) * kFallbackRate));
        if (frames <= 0) continue;
        rendered += double(frames) / kFallbackRate;
        // Large steps of a manual clock are mixed in slices of a tenth of a second.
        while (frames > 0) {
            if (stopping()) return;
            ALCsizei n = std::min<ALCsizei>(frames, kFallbackRate / 10);
            scratch.resize(size_t(n) * 2);
            render(device, scratch.data(), n);
            frames -= n;
            std::function<void()> hook;
            {
                std::lock_guard<std::mutex> lock(gHookMutex);
                hook = gRenderHook;
            }
            if (hook) hook();
        }
    }
}

}  // namespace platform::audio
