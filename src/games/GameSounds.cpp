/*
 * Loads the sound players on a detached thread and hands them out by slot number. The loader fills
 * the slots in the order of the path list, while getters on other threads read them under the same
 * mutex. A separate process-wide gate can hold loaders back before their first file.
 */
#include "games/GameSounds.h"

#include <condition_variable>
#include <cstdlib>
#include <thread>

#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

using platform::audio::AudioError;
using platform::audio::AudioPlayer;

namespace {

// Slots 0 to 3 hold the fail sounds, 4 to 7 the card-opening sounds and 8 the victory sound. This
// must stay in step with the order of bundlePaths().
constexpr size_t kFirstFail = 0, kFirstOpen = GameSounds::kVariants, kVictory = 2 * GameSounds::kVariants;

struct LoadingGate {
    std::mutex mutex;
    std::condition_variable opened;
    bool held = false;
};

// Allocated once and never destroyed, so a detached loader can still use the mutex while static
// objects are torn down at exit.
LoadingGate& gate() {
    static auto* g = new LoadingGate;
    return *g;
}

// A variant outside 0 to 3 gives index 9, one past the last slot, which player() answers with
// nullptr; without this, fail variant 4 would fetch an opening sound.
size_t slot(size_t first, int variant) {
    return variant >= 0 && variant < GameSounds::kVariants ? first + size_t(variant) : kVictory + 1;
}

}  // namespace

std::vector<std::string> GameSounds::bundlePaths() {
    std::vector<std::string> names;
    for (int n = 1; n <= kVariants; ++n) names.push_back("sounds/fail" + std::to_string(n) + ".caf");
    for (int n = 1; n <= kVariants; ++n) names.push_back("sounds/opencard" + std::to_string(n) + ".caf");
    names.push_back("sounds/victory.caf");
    for (auto& name : names) name = platform::FileUtil::join(platform::Paths::bundle(), name);
    return names;
}

std::shared_ptr<GameSounds> GameSounds::loadInBackground() {
    auto sounds = std::make_shared<GameSounds>();
    // The thread's copy of the pointer keeps the holder alive until loading ends, even if the
    // caller drops its own.
    std::thread([sounds] { sounds->load(); }).detach();
    return sounds;
}

void GameSounds::holdLoadingForTesting(bool hold) {
    {
        std::lock_guard<std::mutex> lock(gate().mutex);
        gate().held = hold;
    }
    gate().opened.notify_all();
}

void GameSounds::load() {
    {
        std::unique_lock<std::mutex> lock(gate().mutex);
        // The predicate is tested before the first wait, so an open gate costs no delay, and again
        // after each wake-up.
        gate().opened.wait(lock, [] { return !gate().held; });
    }
    const auto paths = bundlePaths();
    for (size_t i = 0; i < paths.size(); ++i) {
        AudioError error;
        auto player = AudioPlayer::create(paths[i], &error);
        if (!player) {
            platform::Log::printf("error: %s (%s)", error.description.c_str(), paths[i].c_str());
            std::abort();
        }
        player->prepareToPlay();
        // The mutex is taken only for this hand-over, so getters are not blocked while a file is
        // being opened.
        store(i, std::move(player));
    }
}

void GameSounds::store(size_t index, std::shared_ptr<AudioPlayer> player) {
    std::lock_guard<std::mutex> lock(mutex_);
    players_[index] = std::move(player);
    // Counted under the same lock as the slot write, so isLoaded() turns true only once all nine
    // slots are filled.
    ++loaded_;
}

std::shared_ptr<AudioPlayer> GameSounds::player(size_t index) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return index < players_.size() ? players_[index] : nullptr;
}

std::shared_ptr<AudioPlayer> GameSounds::failSound(int variant) const { return player(slot(kFirstFail, variant)); }
std::shared_ptr<AudioPlayer> GameSounds::openCardSound(int variant) const { return player(slot(kFirstOpen, variant)); }
std::shared_ptr<AudioPlayer> GameSounds::victorySound() const { return player(kVictory); }

bool GameSounds::isLoaded() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return loaded_ == players_.size();
}
