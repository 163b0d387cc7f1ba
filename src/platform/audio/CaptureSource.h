#pragma once
// Where recordings get their sound: the machine's capture device, or a stand-in for tests and machines
// without a microphone (a tone, silence, a sound file, or no input at all). The stand-ins deliver their
// samples at the pace of platform::Clock, so under the manual clock a test decides how much was "heard".

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioError.h"

namespace platform::audio {

class CaptureSource {
public:
    // One opened input, read by one recording.
    class Stream {
    public:
        virtual ~Stream() = default;  // stops capturing
        // Appends the frames captured since the last call (16-bit, interleaved); false when the input was lost.
        virtual bool read(std::vector<int16_t>& frames) = 0;
    };

    virtual ~CaptureSource() = default;
    virtual bool available() = 0;
    // nullptr, with *error, when the input cannot be opened in that format.
    virtual std::unique_ptr<Stream> open(int sampleRate, int channels, AudioError* error) = 0;

    static std::shared_ptr<CaptureSource> device();  // OpenAL's default capture device
    static std::shared_ptr<CaptureSource> tone(double hertz, double amplitude = 0.5);
    static std::shared_ptr<CaptureSource> silence();
    static std::shared_ptr<CaptureSource> file(const std::string& path);  // the file's sound, then silence
    static std::shared_ptr<CaptureSource> none();
    // From a description: "device", "tone", "silence", "none" or "file:PATH"; nullptr when not understood.
    static std::shared_ptr<CaptureSource> fromDescription(const std::string& description);
};

}  // namespace platform::audio
