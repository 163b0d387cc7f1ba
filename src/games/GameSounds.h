#pragma once
// The memory games' nine sound players: four fail sounds, four card-opening sounds and the victory
// sound, made on a background thread. The loader and the screen share the holder, so the loader never
// keeps a screen alive; a player asked for before it is made is nullptr, and its sound is not played.
// A file that cannot be opened is a packaging fault: it is logged ("error: ...") and the program stops.

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/AudioPlayer.h"

class GameSounds {
public:
    static constexpr int kVariants = 4;

    // A holder whose players are being made on a thread of their own.
    static std::shared_ptr<GameSounds> loadInBackground();
    // The files, in the order they are loaded: "sounds/fail1.caf" .. "fail4.caf",
    // "sounds/opencard1.caf" .. "opencard4.caf", "sounds/victory.caf" (full bundle paths).
    static std::vector<std::string> bundlePaths();

    // Thread-safe. Variants 0 to 3.
    std::shared_ptr<platform::audio::AudioPlayer> failSound(int variant) const;
    std::shared_ptr<platform::audio::AudioPlayer> openCardSound(int variant) const;
    std::shared_ptr<platform::audio::AudioPlayer> victorySound() const;
    bool isLoaded() const;

    // Tests: while held, a loader waits before it opens its first file.
    static void holdLoadingForTesting(bool hold);

private:
    void load();
    void store(size_t index, std::shared_ptr<platform::audio::AudioPlayer> player);
    std::shared_ptr<platform::audio::AudioPlayer> player(size_t index) const;

    mutable std::mutex mutex_;
    std::array<std::shared_ptr<platform::audio::AudioPlayer>, 2 * kVariants + 1> players_;
    size_t loaded_ = 0;
};
