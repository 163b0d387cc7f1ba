/*
 * Turns an input choice into a stream of 16-bit interleaved frames that the reader polls. A source
 * is a reusable factory; open() checks the format and hands out an independent stream with its own
 * position. The device stream drains OpenAL's capture buffer under the engine's lock. The tone,
 * silence and file sources share one clock-paced stream and differ only in the function that
 * computes a sample from a frame number. That function keeps no running state, so the sound is the
 * same however often the stream is read.
 */
#include "platform/audio/CaptureSource.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "platform/audio/AudioDecoder.h"
#include "platform/audio/AudioEngine.h"
#include "platform/foundation/Clock.h"

namespace platform::audio {

namespace {
constexpr const char* kDomain = "AudioInput";
constexpr int kNoInput = 1;
constexpr int kUnsupportedFormat = 2;

void fail(AudioError* error, int code, const std::string& text) {
    if (error) *error = AudioError{kDomain, code, text};
}

bool supported(int sampleRate, int channels, AudioError* error) {
    // Stereo at 44100 passes; 500 Hz or three channels is refused here, before a device or file is
    // opened.
    if (sampleRate >= 1000 && sampleRate <= 192000 && (channels == 1 || channels == 2)) return true;
    fail(error, kUnsupportedFormat, "The audio input cannot record in this format.");
    return false;
}

// --- the capture device ---

// Opened and closed through the engine, under its lock, so that its shutdown closes a device still
// recording; the stream then reads as a lost input.
class DeviceStream : public CaptureSource::Stream {
public:
    DeviceStream(ALCdevice* device, int channels) : device_(device), channels_(channels) {
        // Asked once per device, since read() may use the ALC_CONNECTED query only where the
        // extension exists.
        canTellDisconnect_ = alcIsExtensionPresent(device, "ALC_EXT_disconnect");
        alcCaptureStart(device_);
    }
    ~DeviceStream() override {
        auto al = AudioEngine::lockAL();
        AudioEngine::closeCaptureDeviceLocked(device_);
    }
    bool read(std::vector<int16_t>& frames) override {
        auto al = AudioEngine::lockAL();
        // Comes before any alc call because the engine may already have closed device_, which
        // leaves the pointer unusable. The lock taken above keeps the device open until the
        // samples are copied.
        if (!AudioEngine::captureDeviceOpenLocked(device_)) return false;
        if (canTellDisconnect_) {
            ALCint connected = ALC_TRUE;
            alcGetIntegerv(device_, ALC_CONNECTED, 1, &connected);
            if (connected == ALC_FALSE) return false;
        }
        ALCint available = 0;
        alcGetIntegerv(device_, ALC_CAPTURE_SAMPLES, 1, &available);
        // An empty buffer is not a lost input: the caller gets true with no new frames and polls
        // again.
        if (available <= 0) return true;
        // OpenAL counts frames, the vector counts samples: 160 stereo frames add 320 values.
        // Writing from start keeps whatever the caller had not yet taken out.
        size_t start = frames.size();
        frames.resize(start + size_t(available) * size_t(channels_));
        alcCaptureSamples(device_, frames.data() + start, available);
        return true;
    }

private:
    ALCdevice* device_;
    int channels_;
    bool canTellDisconnect_ = false;
};

class DeviceSource : public CaptureSource {
public:
    // Finds out by really opening a 16 kHz mono device and closing it again under the same lock.
    // Capture is not started, and the answer holds for this moment only.
    bool available() override {
        auto al = AudioEngine::lockAL();
        void* probe = openDeviceLocked(16000, 1);
        if (!probe) return false;
        AudioEngine::closeCaptureDeviceLocked(probe);
        return true;
    }
    std::unique_ptr<Stream> open(int sampleRate, int channels, AudioError* error) override {
        if (!supported(sampleRate, channels, error)) return nullptr;
        // Held through the stream's constructor as well, so the engine's shutdown cannot close the
        // device between opening it and starting capture.
        auto al = AudioEngine::lockAL();
        auto* device = static_cast<ALCdevice*>(openDeviceLocked(sampleRate, channels));
        if (!device) {
            fail(error, kNoInput, "No audio input device is available.");
            return nullptr;
        }
        return std::make_unique<DeviceStream>(device, channels);
    }

private:
    static void* openDeviceLocked(int sampleRate, int channels) {
        // Room for two seconds: the recorder drains it far more often.
        return AudioEngine::openCaptureDeviceLocked(unsigned(sampleRate),
                                                    channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                                                    sampleRate * 2);
    }
};

// --- stand-ins, paced by the clock ---

using Generator = std::function<int16_t(int64_t frame, int sampleRate)>;

// Produces frames on demand, as many as the clock says should exist by now, and starts counting
// when it is constructed. It has no thread of its own.
class PacedStream : public CaptureSource::Stream {
public:
    PacedStream(int sampleRate, int channels, Generator generator)
        : sampleRate_(sampleRate), channels_(channels), generator_(std::move(generator)), start_(Clock::now()) {}
    bool read(std::vector<int16_t>& frames) override {
        // The total due is computed from the start time, not from the last read, so rounding does
        // not add up: 0.25 s at 16000 Hz makes 4000 frames due, and if 3200 were produced before,
        // 800 follow. The small addend saves a frame when the product lands just under a whole
        // number.
        auto due = int64_t(std::floor((Clock::now() - start_) * sampleRate_ + 1e-6));
        for (; produced_ < due; ++produced_) {
            int16_t sample = generator_(produced_, sampleRate_);
            // One sample per frame, repeated for each channel, so a stereo recording carries the
            // same sound on both sides.
            for (int c = 0; c < channels_; ++c) frames.push_back(sample);
        }
        return true;
    }

private:
    int sampleRate_, channels_;
    Generator generator_;
    double start_;
    int64_t produced_ = 0;
};

class GeneratedSource : public CaptureSource {
public:
    explicit GeneratedSource(Generator generator) : generator_(std::move(generator)) {}
    bool available() override { return true; }
    std::unique_ptr<Stream> open(int sampleRate, int channels, AudioError* error) override {
        if (!supported(sampleRate, channels, error)) return nullptr;
        return std::make_unique<PacedStream>(sampleRate, channels, generator_);
    }

private:
    Generator generator_;
};

class FileSource : public CaptureSource {
public:
    explicit FileSource(std::string path) : path_(std::move(path)) {}
    bool available() override { return true; }
    std::unique_ptr<Stream> open(int sampleRate, int channels, AudioError* error) override {
        if (!supported(sampleRate, channels, error)) return nullptr;
        // Decoding happens at each open, so a missing or unreadable file shows up here;
        // available() answers true without looking at it.
        auto decoded = AudioDecoder::decode(path_, error);
        if (!decoded) return nullptr;
        // Mixed to mono once; each recorded frame takes the file's sound at the same moment.
        auto mono = std::make_shared<std::vector<float>>(size_t(decoded->frames));
        for (int64_t f = 0; f < decoded->frames; ++f) {
            float sum = 0;
            for (int c = 0; c < decoded->channels; ++c) sum += decoded->samples[size_t(f * decoded->channels + c)];
            (*mono)[size_t(f)] = sum / float(decoded->channels);
        }
        double fileRate = decoded->sampleRate;
        // The closure shares ownership of the mono samples, which therefore outlive both this call
        // and the source.
        return std::make_unique<PacedStream>(sampleRate, channels, [mono, fileRate](int64_t frame, int rate) -> int16_t {
            // Resamples by linear interpolation. With a file at 8000 Hz recorded at 16000 Hz,
            // frame 3 falls at 1.5 and gets the average of file samples 1 and 2.
            double at = double(frame) * fileRate / rate;
            auto i = size_t(at);
            // The last sample has no right neighbour and is held as it is; past it comes silence.
            // For four samples at the same two rates, frame 7 (at 3.5) repeats sample 3 and frame
            // 8 (at 4) gives 0.
            if (i + 1 >= mono->size()) return i < mono->size() ? int16_t((*mono)[i]) : int16_t(0);
            double t = at - double(i);
            return int16_t(std::lround((*mono)[i] * (1 - t) + (*mono)[i + 1] * t));
        });
    }

private:
    std::string path_;
};

class NoSource : public CaptureSource {
public:
    bool available() override { return false; }
    std::unique_ptr<Stream> open(int, int, AudioError* error) override {
        fail(error, kNoInput, "No audio input device is available.");
        return nullptr;
    }
};

}  // namespace

std::shared_ptr<CaptureSource> CaptureSource::device() { return std::make_shared<DeviceSource>(); }

std::shared_ptr<CaptureSource> CaptureSource::tone(double hertz, double amplitude) {
    // Clamping keeps the peak within 32767, so the conversion to int16_t cannot overflow.
    double peak = std::clamp(amplitude, 0.0, 1.0) * 32767.0;
    return std::make_shared<GeneratedSource>([hertz, peak](int64_t frame, int rate) {
        return int16_t(std::lround(peak * std::sin(2 * std::numbers::pi * hertz * double(frame) / rate)));
    });
}

std::shared_ptr<CaptureSource> CaptureSource::silence() {
    return std::make_shared<GeneratedSource>([](int64_t, int) { return int16_t(0); });
}

std::shared_ptr<CaptureSource> CaptureSource::file(const std::string& path) {
    return std::make_shared<FileSource>(path);
}

std::shared_ptr<CaptureSource> CaptureSource::none() { return std::make_shared<NoSource>(); }

std::shared_ptr<CaptureSource> CaptureSource::fromDescription(const std::string& description) {
    if (description == "device") return device();
    if (description == "tone") return tone(440.0);
    if (description == "silence") return silence();
    if (description == "none") return none();
    // Requires at least one character after the five of the prefix; a bare "file:" is not
    // understood.
    if (description.rfind("file:", 0) == 0 && description.size() > 5) return file(description.substr(5));
    return nullptr;
}

}  // namespace platform::audio
