/*
 * Creates a player, attaches its delegate and prepares it, turning a failure to open into a log
 * line and a null result.
 */
#include "core/sound/SoundPlayerFactory.h"

#include "platform/foundation/Log.h"

std::shared_ptr<platform::audio::AudioPlayer> SoundPlayerFactory::playerForFile(
    const std::string& path, std::weak_ptr<platform::audio::AudioPlayerDelegate> delegate) {
    platform::audio::AudioError error;
    auto player = platform::audio::AudioPlayer::create(path, &error);
    if (!player) {
        logPlayError(path, error.description);
        return nullptr;
    }
    // Passed on as a weak pointer: RandomSoundPlayer owns its players, so a strong one back would
    // form a cycle.
    player->setDelegate(std::move(delegate));
    player->prepareToPlay();
    return player;
}

void SoundPlayerFactory::logPlayError(const std::string& path, const std::string& error) {
    platform::Log::printf("ERROR PLAYING FILE: %s (%s)", path.c_str(), error.c_str());
}
