#pragma once
// An audio failure: where it came from, a code of that origin, and a text a person can read.

#include <string>

namespace platform::audio {

struct AudioError {
    std::string domain;       // "AudioFile" (the file library), "AudioRecorder", "AudioInput", ...
    int code = 0;
    std::string description;  // shown to the user as it stands, so it is a sentence

    bool empty() const { return domain.empty() && description.empty(); }
};

}  // namespace platform::audio
