#pragma once
// Opens a sound file for the application's sound players: a file that cannot be opened is written to
// the system log with the failure and gives no player.

#include <memory>
#include <string>

#include "platform/audio/AudioPlayer.h"

class SoundPlayerFactory {
public:
    // The player for the file with its delegate set, prepared to play; nullptr (logged) when it cannot be opened.
    static std::shared_ptr<platform::audio::AudioPlayer> playerForFile(
        const std::string& path, std::weak_ptr<platform::audio::AudioPlayerDelegate> delegate = {});
    // The log line for a file that cannot be played.
    static void logPlayError(const std::string& path, const std::string& error);
};
