#pragma once
// What the benchmarks of the card screens share: the real bundle's two built-in sets unpacked into a
// temporary home with the catalogue filled from it, the timing of taps to a sound, and a main on
// OpenAL's null driver, offline.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "UiBenchMain.h"
#include "core/catalogue/CardSetsManager.h"
#include "core/touch/TouchInterfaceClasses.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/ZipExtractor.h"

class BenchCatalogue {
public:
    // The set made the catalogue's current set.
    explicit BenchCatalogue(const std::string& currentSetId) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "ac-bench-XXXXXX").string();
        home_ = ::mkdtemp(tmpl.data());
        ::setenv("ALPHABET_CARDS_HOME", home_.c_str(), 1);
        platform::Paths::reload();
        for (auto [archive, folder] : {std::pair{"animals.zip", "/set0"}, std::pair{"english.zip", "/set1"}})
            platform::ZipExtractor::extract(platform::Bundle::pathForResource(archive), platform::Paths::caches() + folder);
        TouchInterfaceClasses::registerAll();
        auto& catalogue = CardSetsManager::manager();
        catalogue.waitUntilFilled(10);
        catalogue.setCurrentCardSet(catalogue.getSetWithId(currentSetId));
    }
    ~BenchCatalogue() {
        CardSetsManager::resetForTesting();
        std::error_code ec;
        std::filesystem::remove_all(home_, ec);
    }
    BenchCatalogue(const BenchCatalogue&) = delete;
    BenchCatalogue& operator=(const BenchCatalogue&) = delete;

private:
    std::string home_;
};

// Taps timed to the sound they start: from the tap until the player that `player()` answers plays
// (given up after 5 s, counted silent). report() gives the mean against the goal in seconds.
class TapToSound {
public:
    template <typename Tap, typename Player>
    void time(benchmark::State& state, Tap tap, Player player) {
        const auto start = std::chrono::steady_clock::now();
        tap();
        std::shared_ptr<platform::audio::AudioPlayer> playing;
        while (!((playing = player()) && playing->isPlaying())) {
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(5)) break;
            std::this_thread::yield();
        }
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!playing || !playing->isPlaying()) ++silent_;
        state.SetIterationTime(took);
        total_ += took;
        worst_ = std::max(worst_, took);
        ++taps_;
    }
    void report(benchmark::State& state, double goal) const {
        const double mean = taps_ ? total_ / double(taps_) : 0;
        state.counters["tap_to_sound_ms"] = mean * 1000;
        state.counters["worst_ms"] = worst_ * 1000;
        state.counters["silent_taps"] = double(silent_);
        state.counters["goal_ratio"] = mean / goal;
    }

private:
    double total_ = 0, worst_ = 0;
    int64_t taps_ = 0, silent_ = 0;
};

inline int runCardScreenBenchmarks(int argc, char** argv) {
    ::setenv("ALPHABET_CARDS_BUNDLE", AC_SOURCE_DIR "/resources", 0);
    ::setenv("ALSOFT_DRIVERS", "null", 0);
    ::setenv("ALPHABET_CARDS_NETWORK", "offline", 0);
    const int status = runUiBenchmarks(argc, argv);
    platform::audio::AudioEngine::shutdown();  // the devices closed in order, as the application does
    return status;
}
