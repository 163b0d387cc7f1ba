#pragma once
// The alphabet tables' own sounds. A letter's short sound comes from the bundle's
// "sounds/<letter in lower case>_short.caf": one player per letter, made on the letter's first tap
// and kept while the table lives, each tap playing it again from its beginning. A sound that cannot
// be opened is logged and keeps no player, so the next tap tries again. The owl's call (the owl
// button) gets a new player each time, the previous one stopped. Players fall silent when they are
// released with the sounds. Main thread only.

#include <map>
#include <memory>
#include <string>

#include "platform/audio/AudioPlayer.h"

class AlphabetSounds {
public:
    static std::string shortSoundPath(const std::string& letter);
    // "sounds/филин.caf" for a Russian set (language 1), "sounds/owl.caf" for any other.
    static std::string owlSoundPath(int language);

    void playShortSound(const std::string& letter);
    void playOwl(int language);

    // The letter's player once it was made, else nullptr.
    std::shared_ptr<platform::audio::AudioPlayer> playerForLetter(const std::string& letter) const;
    size_t loadedLetters() const { return letterSounds_.size(); }
    const std::shared_ptr<platform::audio::AudioPlayer>& owlPlayer() const { return owlPlayer_; }

private:
    std::map<std::string, std::shared_ptr<platform::audio::AudioPlayer>> letterSounds_;
    std::shared_ptr<platform::audio::AudioPlayer> owlPlayer_;
};
