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

namespace platform::audio {

namespace {
std::atomic<bool> gStarted{false};
constexpr int kFallbackRate = 44100;
constexpr auto kPollInterval = std::chrono::milliseconds(5);
}  // namespace

bool AudioEngine::started() { return gStarted; }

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
    monitor_.detach();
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
    render_ = std::thread([this] { renderLoop(); });
    render_.detach();
}

bool AudioEngine::connectedLocked() const {
    if (!canTellDisconnect_) return true;
    ALCint connected = ALC_TRUE;
    alcGetIntegerv(static_cast<ALCdevice*>(device_), ALC_CONNECTED, 1, &connected);
    return connected != ALC_FALSE;
}

void AudioEngine::watch(const std::weak_ptr<AudioPlayer>& player) {
    {
        std::lock_guard<std::mutex> lock(watchMutex_);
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
            watchChanged_.wait(lock, [&] { return !watched_.empty(); });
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
        std::this_thread::sleep_for(kPollInterval);
    }
}

// The silent fallback mixes what a device would have played, paced by the clock (manual in tests).
void AudioEngine::renderLoop() {
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderSamples_);
    auto* device = static_cast<ALCdevice*>(device_);
    std::vector<ALshort> scratch;
    bool manual = Clock::isManual();
    double rendered = Clock::now();
    for (;;) {
        Clock::sleepFor(0.01);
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
            ALCsizei n = std::min<ALCsizei>(frames, kFallbackRate / 10);
            scratch.resize(size_t(n) * 2);
            render(device, scratch.data(), n);
            frames -= n;
        }
    }
}

}  // namespace platform::audio
