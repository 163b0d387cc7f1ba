/*
 * Plays bundle sounds through cached letter players and a single replaceable owl player. Letters
 * are cached under the text as passed, so "A" and "a" would get separate players for the same
 * file.
 */
#include "cards/AlphabetSounds.h"

#include "core/sound/SoundPlayerFactory.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Unicode.h"

namespace {
std::string inBundle(const std::string& relative) {
    return platform::FileUtil::join(platform::Paths::bundle(), relative);
}
}  // namespace

std::string AlphabetSounds::shortSoundPath(const std::string& letter) {
    return inBundle("sounds/" + platform::Unicode::toLower(letter) + "_short.caf");
}

std::string AlphabetSounds::owlSoundPath(int language) {
    return inBundle(language == 1 ? "sounds/филин.caf" : "sounds/owl.caf");
}

void AlphabetSounds::playShortSound(const std::string& letter) {
    // The lookup inserts an empty entry for a new letter, and the reference lets the new player be
    // stored straight into the map.
    auto& player = letterSounds_[letter];
    if (player) player->setCurrentTime(0);
    else player = SoundPlayerFactory::playerForFile(shortSoundPath(letter));
    if (!player) {
        // Removing the empty entry keeps loadedLetters to players really made. The reference is
        // dead after the erase, hence the return.
        letterSounds_.erase(letter);
        return;
    }
    // A player still sounding has just been rewound and simply carries on from the start.
    if (!player->isPlaying()) player->play();
}

void AlphabetSounds::playOwl(int language) {
    // Stopped explicitly, since someone else may still share the old player.
    if (owlPlayer_) owlPlayer_->stop();
    owlPlayer_ = SoundPlayerFactory::playerForFile(owlSoundPath(language));
    if (owlPlayer_) owlPlayer_->play();
}

std::shared_ptr<platform::audio::AudioPlayer> AlphabetSounds::playerForLetter(const std::string& letter) const {
    auto it = letterSounds_.find(letter);
    return it == letterSounds_.end() ? nullptr : it->second;
}
