#pragma once
// Internal: reads a whole sound file into 16-bit PCM (mono or stereo) with libsndfile.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioError.h"

namespace platform::audio {

struct DecodedSound {
    std::vector<int16_t> samples;  // interleaved
    int channels = 1;              // 1 or 2: wider files keep their first two channels
    int sampleRate = 0;
    int64_t frames = 0;
    // Set when the file stopped decoding part way: `frames` holds what came before the damage.
    std::optional<AudioError> decodeError;
};

class AudioDecoder {
public:
    // nullopt with *error when the file cannot be opened or holds no sound at all.
    static std::optional<DecodedSound> decode(const std::string& path, AudioError* error);
};

}  // namespace platform::audio
