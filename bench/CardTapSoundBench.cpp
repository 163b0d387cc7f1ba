// The single-card viewer's replay: from a tap on the card (tap action "playSound:") to the card's
// player playing, through the window's touch handling, on OpenAL's null driver, over the real
// bundle's set "0". Goal: goal_ratio = tap-to-sound / 0.1 s.
#include "UiBenchMain.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "cards/CardsController.h"
#include "core/cards/Card.h"
#include "core/cards/CardsData.h"
#include "core/catalogue/CardSetsManager.h"
#include "core/settings/SettingsManager.h"
#include "core/touch/TouchInterfaceClasses.h"
#include "platform/audio/AudioEngine.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/ZipExtractor.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TestDriver.h"

namespace fs = std::filesystem;
using namespace platform::ui;
using Seconds = std::chrono::duration<double>;

namespace {
constexpr double kGoal = 0.1;  // seconds

void tapToSound(benchmark::State& state) {
    std::string tmpl = (fs::temp_directory_path() / "ac-tap-bench-XXXXXX").string();
    const std::string home = ::mkdtemp(tmpl.data());
    ::setenv("ALPHABET_CARDS_HOME", home.c_str(), 1);
    platform::Paths::reload();
    platform::ZipExtractor::extract(platform::Bundle::pathForResource("animals.zip"), platform::Paths::caches() + "/set0");
    TouchInterfaceClasses::registerAll();
    auto& catalogue = CardSetsManager::manager();
    catalogue.waitUntilFilled(10);
    catalogue.setCurrentCardSet(catalogue.getSetWithId("0"));
    auto& settings = SettingsManager::manager();
    settings.valueListSettingForKey(settingTapAction)->setValue("playSound:");
    settings.boolSwitchSettingForKey(settingSoundOn)->setValue(true);
    settings.boolSwitchSettingForKey(settingAutoPlay)->setValue(false);

    {
        TestDriver driver;
        auto navigation = std::make_shared<NavigationController>(std::make_shared<ViewController>());
        driver.show(navigation);
        auto viewer = CardsController::init();
        navigation->pushViewController(viewer, false);
        driver.advance(1);  // the splash is gone
        auto card = viewer->currentCard();
        const Rect picture = viewer->cardImage()->frame();
        const Point middle{picture.x() + picture.width() / 2, picture.y() + picture.height() / 2};

        double total = 0, worst = 0;
        int64_t taps = 0, silent = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            driver.tap(middle);
            std::shared_ptr<platform::audio::AudioPlayer> player;
            while (!((player = card->player()) && player->isPlaying())) {
                if (std::chrono::steady_clock::now() - start > std::chrono::seconds(5)) break;
                std::this_thread::yield();
            }
            const double took = Seconds(std::chrono::steady_clock::now() - start).count();
            if (!player || !player->isPlaying()) ++silent;
            state.SetIterationTime(took);
            total += took;
            worst = std::max(worst, took);
            ++taps;
        }
        card->stopSound(false);
        const double mean = taps ? total / double(taps) : 0;
        state.counters["tap_to_sound_ms"] = mean * 1000;
        state.counters["worst_ms"] = worst * 1000;
        state.counters["silent_taps"] = double(silent);
        state.counters["goal_ratio"] = mean / kGoal;
    }
    CardSetsManager::resetForTesting();
    std::error_code ec;
    fs::remove_all(home, ec);
}
BENCHMARK(tapToSound)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("ALPHABET_CARDS_BUNDLE", AC_SOURCE_DIR "/resources", 0);
    ::setenv("ALSOFT_DRIVERS", "null", 0);
    ::setenv("ALPHABET_CARDS_NETWORK", "offline", 0);
    const int status = runUiBenchmarks(argc, argv);
    platform::audio::AudioEngine::shutdown();  // the devices closed in order, as the application does
    return status;
}
