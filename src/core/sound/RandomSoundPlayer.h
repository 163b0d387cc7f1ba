#pragma once
// The page-turn sound: five short sounds loaded once; each request plays one, chosen at random among
// those not playing, so quick turns overlap instead of cutting each other off.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/AudioPlayer.h"

class RandomSoundPlayer : public platform::audio::AudioPlayerDelegate,
                          public std::enable_shared_from_this<RandomSoundPlayer> {
    struct Key {};

public:
    static constexpr int kSoundCount = 5;
    // How long a request waits for a sound to come free while all are playing; after that it is dropped,
    // as a turn that late no longer belongs to its page.
    static constexpr double kMaximumWait = 1.0;

    // Created on first use with the bundle's "sounds/listing1.caf" .. "listing5.caf"; lives for the process.
    static RandomSoundPlayer& sharedPlayer();
    static std::vector<std::string> bundleSoundPaths();
    // A player over other files (tests). Files that cannot be opened are logged and left out.
    static std::shared_ptr<RandomSoundPlayer> create(const std::vector<std::string>& paths);
    explicit RandomSoundPlayer(Key) {}

    // Returns at once; a worker thread picks and starts the sound.
    void playSound();

    void audioPlayerDidFinishPlaying(platform::audio::AudioPlayer& player, bool successfully) override;
    void audioPlayerDecodeErrorDidOccur(platform::audio::AudioPlayer& player,
                                        const platform::audio::AudioError& error) override;

    size_t soundCount() const;
    std::shared_ptr<platform::audio::AudioPlayer> sound(size_t index) const;
    size_t pendingRequests() const { return pending_; }  // asked for, neither started nor dropped yet
    uint64_t startedCount() const { return started_; }
    uint64_t requestCount() const { return requested_; }  // every request, whatever came of it

private:
    void load(const std::vector<std::string>& paths);
    void pickAndPlay();
    void freeSound(const std::shared_ptr<platform::audio::AudioPlayer>& sound);

    mutable std::mutex mutex_;  // guards the sounds' marks and the choice
    std::condition_variable freed_;
    std::vector<std::shared_ptr<platform::audio::AudioPlayer>> players_;
    std::vector<char> playingSounds_;  // 1 while the sound of that index plays
    std::atomic<size_t> pending_{0};
    std::atomic<uint64_t> started_{0};
    std::atomic<uint64_t> requested_{0};
};
