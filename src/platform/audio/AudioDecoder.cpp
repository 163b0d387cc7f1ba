/*
 * Opens a file with libsndfile, reads it block by block as 16-bit samples and gathers at most two
 * channels of them. Failures before the first frame end in nullopt and fill the caller's error.
 * Damage after that still yields a sound, with the error stored inside it, so a caller that cares
 * must look at decodeError as well.
 */
#include "platform/audio/AudioDecoder.h"

#include <sndfile.h>

#include <algorithm>
#include <memory>

namespace platform::audio {

namespace {
constexpr const char* kDomain = "AudioFile";

// Lets unique_ptr close the handle on every return path; it is called only for a handle that was
// opened.
struct SndfileCloser {
    void operator()(SNDFILE* f) const { sf_close(f); }
};

void fail(AudioError* error, int code, const std::string& text) {
    if (error) *error = AudioError{kDomain, code, text};
}
}  // namespace

std::optional<DecodedSound> AudioDecoder::decode(const std::string& path, AudioError* error) {
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndfileCloser> file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file) {
        // With no handle to ask, a null one makes libsndfile report the failed open.
        fail(error, sf_error(nullptr), sf_strerror(nullptr));
        return std::nullopt;
    }
    if (info.channels < 1 || info.samplerate < 1) {
        fail(error, SF_ERR_MALFORMED_FILE, "The file has no usable sound format.");
        return std::nullopt;
    }
    // Float samples read as integers are scaled rather than truncated to silence. (Only for float
    // files: on FLAC the same command stops all reading.)
    int subtype = info.format & SF_FORMAT_SUBMASK;
    if (subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE)
        sf_command(file.get(), SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);

    DecodedSound sound;
    sound.sampleRate = info.samplerate;
    sound.channels = std::min(info.channels, 2);
    const int in = info.channels;
    const sf_count_t chunk = 4096;
    std::vector<int16_t> block(size_t(chunk) * size_t(in));
    // The header's frame count only sizes the reservation; the frames actually read set the
    // length.
    if (info.frames > 0) sound.samples.reserve(size_t(info.frames) * size_t(sound.channels));
    for (;;) {
        sf_count_t n = sf_readf_short(file.get(), block.data(), chunk);
        if (n <= 0) break;
        if (in == sound.channels) {
            sound.samples.insert(sound.samples.end(), block.begin(), block.begin() + n * in);
        } else {
            for (sf_count_t f = 0; f < n; ++f) {
                // Keeps the first two samples of each frame: with six channels, frame 2 supplies
                // block[12] and block[13].
                sound.samples.push_back(block[size_t(f * in)]);
                sound.samples.push_back(block[size_t(f * in + 1)]);
            }
        }
        sound.frames += n;
    }
    // Reading stops alike at the end and at damage, so only the handle's error tells them apart. A
    // failure after three full blocks keeps 12288 frames.
    if (int code = sf_error(file.get()); code != SF_ERR_NO_ERROR)
        sound.decodeError = AudioError{kDomain, code, sf_strerror(file.get())};
    if (sound.frames == 0) {
        if (sound.decodeError) {
            if (error) *error = *sound.decodeError;
        } else {
            fail(error, SF_ERR_MALFORMED_FILE, "The file holds no sound.");
        }
        return std::nullopt;
    }
    return sound;
}

}  // namespace platform::audio
