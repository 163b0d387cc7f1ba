#include "core/sound/RandomSoundPlayer.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "core/base/RandomGenerators.h"
#include "core/sound/SoundPlayerFactory.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Paths.h"

using platform::audio::AudioError;
using platform::audio::AudioPlayer;

RandomSoundPlayer& RandomSoundPlayer::sharedPlayer() {
    static std::once_flag once;
    static std::shared_ptr<RandomSoundPlayer>* instance = nullptr;
    std::call_once(once, [] { instance = new std::shared_ptr<RandomSoundPlayer>(create(bundleSoundPaths())); });
    return **instance;
}

std::vector<std::string> RandomSoundPlayer::bundleSoundPaths() {
    std::vector<std::string> paths;
    for (int i = 1; i <= kSoundCount; ++i)
        paths.push_back(platform::FileUtil::join(platform::Paths::bundle(), "sounds/listing" + std::to_string(i) + ".caf"));
    return paths;
}

std::shared_ptr<RandomSoundPlayer> RandomSoundPlayer::create(const std::vector<std::string>& paths) {
    auto player = std::make_shared<RandomSoundPlayer>(Key{});
    player->load(paths);
    return player;
}

void RandomSoundPlayer::load(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& path : paths) {
        // A sound that cannot be opened is left out; the marks follow the loaded sounds.
        if (auto sound = SoundPlayerFactory::playerForFile(path, weak_from_this())) players_.push_back(std::move(sound));
    }
    playingSounds_.assign(players_.size(), 0);
}

size_t RandomSoundPlayer::soundCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return players_.size();
}

std::shared_ptr<AudioPlayer> RandomSoundPlayer::sound(size_t index) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return index < players_.size() ? players_[index] : nullptr;
}

void RandomSoundPlayer::playSound() {
    ++requested_;
    ++pending_;
    std::thread([self = shared_from_this()] { self->pickAndPlay(); }).detach();
}

void RandomSoundPlayer::pickAndPlay() {
    std::unique_lock<std::mutex> lock(mutex_);
    const size_t count = players_.size();
    auto allBusy = [&] { return std::all_of(playingSounds_.begin(), playingSounds_.end(), [](char m) { return m; }); };
    // The wait is measured on the platform clock so that tests can run it out; the condition wakes it
    // as soon as a sound is freed.
    const double deadline = platform::Clock::now() + kMaximumWait;
    while (count > 0 && allBusy()) {
        if (platform::Clock::now() >= deadline) break;
        freed_.wait_for(lock, std::chrono::milliseconds(10));
    }
    if (count == 0 || allBusy()) {
        --pending_;
        return;
    }
    size_t i;
    do {
        i = size_t(static_cast<unsigned long>(RandomGenerators::random()) % count);
    } while (playingSounds_[i]);
    playingSounds_[i] = 1;
    const auto& sound = players_[i];
    if (sound->isPlaying()) sound->pause();
    sound->setCurrentTime(0.0);
    if (sound->play()) ++started_;
    else playingSounds_[i] = 0;  // no output device: nothing will come to free it
    --pending_;
}

void RandomSoundPlayer::audioPlayerDidFinishPlaying(AudioPlayer& player, bool) {
    auto sound = player.shared_from_this();
    std::thread([self = shared_from_this(), sound] { self->freeSound(sound); }).detach();
}

// A sound that failed to decode is freed like one that ended: keeping its mark would leave it out
// for good and, once every sound was marked, stall every later page turn.
void RandomSoundPlayer::audioPlayerDecodeErrorDidOccur(AudioPlayer& player, const AudioError&) {
    audioPlayerDidFinishPlaying(player, false);
}

void RandomSoundPlayer::freeSound(const std::shared_ptr<AudioPlayer>& sound) {
    // Rewound and prepared before its mark clears: a picker only touches unmarked sounds.
    sound->setCurrentTime(0.0);
    sound->prepareToPlay();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (size_t i = 0; i < players_.size(); ++i)
            if (players_[i] == sound) playingSounds_[i] = 0;
    }
    freed_.notify_all();
}
