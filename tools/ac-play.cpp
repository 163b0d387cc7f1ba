// ac-play: plays sounds through the application's audio layer.
//   ac-play            turns five pages: the page-turn sound, as the card viewers play it
//   ac-play FILE...    plays each file to its end
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "core/base/RandomGenerators.h"
#include "core/sound/RandomSoundPlayer.h"
#include "core/sound/SoundPlayerFactory.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/foundation/Clock.h"

namespace {

// Plays sounds from the command line and keeps the process alive until they end. With file
// arguments, playFiles() takes them one at a time: the player's callbacks set a flag in Waiter
// under its mutex and wake the main thread, after a decode error as well as after a normal end.
// Without arguments, turnPages() triggers the shared random player and polls until it is quiet.
// The exit status is 1 if a file could not be started or no page-turn sound was loaded.
struct Waiter : platform::audio::AudioPlayerDelegate {
    std::mutex mutex;
    std::condition_variable done;
    bool ended = false;
    void audioPlayerDidFinishPlaying(platform::audio::AudioPlayer&, bool) override { end(); }
    void audioPlayerDecodeErrorDidOccur(platform::audio::AudioPlayer& player,
                                        const platform::audio::AudioError& error) override {
        std::fprintf(stderr, "ac-play: %s: %s\n", player.path().c_str(), error.description.c_str());
        end();
    }
    void end() {
        std::lock_guard<std::mutex> lock(mutex);
        ended = true;
        done.notify_all();
    }
};

int playFiles(int count, char** files) {
    int status = 0;
    for (int i = 0; i < count; ++i) {
        auto waiter = std::make_shared<Waiter>();
        auto player = SoundPlayerFactory::playerForFile(files[i], waiter);
        if (!player || !player->play()) {
            // A file that does not start marks the whole run as failed, but the remaining files
            // are still played.
            status = 1;
            continue;
        }
        std::printf("%s (%.2f s)\n", files[i], player->duration());
        std::unique_lock<std::mutex> lock(waiter->mutex);
        // The condition covers a sound that ends before the wait begins: ended is already true and
        // the wait returns at once.
        waiter->done.wait(lock, [&] { return waiter->ended; });
    }
    return status;
}

int turnPages() {
    RandomGenerators::seedRandom(uint32_t(platform::Clock::wallTime()));
    auto& player = RandomSoundPlayer::sharedPlayer();
    if (player.soundCount() == 0) return 1;
    std::printf("%zu page-turn sounds loaded; turning five pages\n", player.soundCount());
    for (int i = 0; i < 5; ++i) {
        player.playSound();
        // The pause does not wait for the sound to finish, so sounds longer than 300 ms overlap.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    auto anyPlaying = [&] {
        for (size_t i = 0; i < player.soundCount(); ++i)
            if (player.sound(i)->isPlaying()) return true;
        // Requests not yet started count as playing; otherwise the program could quit before the
        // last sounds.
        return player.pendingRequests() > 0;
    };
    while (anyPlaying()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Run from the build tree, the bundle is the source tree's resources folder.
    ::setenv("ALPHABET_CARDS_BUNDLE", AC_SOURCE_DIR "/resources", 0);
    int status = argc > 1 ? playFiles(argc - 1, argv + 1) : turnPages();
    platform::audio::AudioEngine::shutdown();  // before OpenAL tears itself down at exit
    return status;
}
