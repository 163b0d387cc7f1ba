// Frames of the voice-recording screen over the real bundle's set "0" (33 cards, one section per letter,
// every row with its three buttons, on the paper background) while a fling decelerates from the top
// of the table to its bottom: each frame steps the clock by 1/60 s (the rows move, the table reuses
// cells and their buttons are set again) and renders the window, headless. Tablet 1024 x 768 at
// scale 1 and phone 480 x 320 at scale 2; goal: a frame within 16 ms, at the median and at the 95th
// percentile.
#include "UiBenchMain.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "cards/CardsInterfaceClasses.h"
#include "cards/RecordController.h"
#include "core/catalogue/CardSet.h"
#include "core/catalogue/CardSetsManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/ZipExtractor.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"

namespace fs = std::filesystem;
using namespace platform;
using namespace platform::ui;

namespace {
constexpr double kFrameGoalMs = 16;

// The catalogue with set "0" unpacked, in a home of its own for the whole run.
CardSetsManager& catalogue() {
    static CardSetsManager* made = [] {
        std::string tmpl = (fs::temp_directory_path() / "ac-record-bench-XXXXXX").string();
        static const std::string home = ::mkdtemp(tmpl.data());
        ::setenv("ALPHABET_CARDS_HOME", home.c_str(), 1);
        Paths::reload();
        ZipExtractor::extract(Bundle::pathForResource("animals.zip"), Paths::caches() + "/set0");
        CardsInterfaceClasses::registerAll();
        auto& manager = CardSetsManager::manager();
        manager.waitUntilFilled(10);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(home, ec);
        });
        return &manager;
    }();
    return *made;
}

void BM_RecordScreenFling(benchmark::State& state, Device::Idiom idiom, double scale, double percentile) {
    auto set = catalogue().getSetWithId("0");
    TestDriver driver(idiom, scale);
    Window& window = driver.window();
    auto navigation = std::make_shared<NavigationController>(std::make_shared<ViewController>());
    navigation->setNavigationBarHidden(false, false);
    driver.show(navigation);
    auto screen = RecordController::initWithCards(set->getCards());
    navigation->pushViewController(screen, false);
    TableView& table = *screen->tableView();
    Bitmap frame(int(window.width() * scale), int(window.height() * scale), scale);
    window.render(frame);

    const double w = window.width(), h = window.height();
    auto fling = [&] {
        table.setContentOffset({0, 0});
        driver.drag({w / 3, h * 0.9}, {w / 3, h * 0.2}, 24000);
    };
    fling();
    std::vector<double> ms;
    double deepest = 0;
    for (auto _ : state) {
        if (!table.isDecelerating()) fling();
        const auto start = std::chrono::steady_clock::now();
        driver.advance(1.0 / 60);
        window.render(frame);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1000);
        deepest = std::max(deepest, table.contentOffset().y);
        benchmark::DoNotOptimize(frame.data());
    }
    std::sort(ms.begin(), ms.end());
    auto at = [&](double p) { return ms[std::min(ms.size() - 1, size_t(p / 100 * double(ms.size())))]; };
    state.counters["frame_median_ms"] = at(50);
    state.counters["frame_p95_ms"] = at(95);
    state.counters["goal_ratio"] = at(percentile) / kFrameGoalMs;
    state.counters["rows"] = double(set->cards().size());
    // 1 or more: the flings reached the bottom.
    state.counters["travel_ratio"] = deepest / (table.contentSize().height - table.bounds().height());
}

BENCHMARK_CAPTURE(BM_RecordScreenFling, tablet_median, Device::Idiom::Pad, 1.0, 50.0)
    ->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RecordScreenFling, tablet_p95, Device::Idiom::Pad, 1.0, 95.0)
    ->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RecordScreenFling, phone2x_median, Device::Idiom::Phone, 2.0, 50.0)
    ->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RecordScreenFling, phone2x_p95, Device::Idiom::Phone, 2.0, 95.0)
    ->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    ::setenv("ALPHABET_CARDS_BUNDLE", AC_SOURCE_DIR "/resources", 0);
    ::setenv("ALSOFT_DRIVERS", "null", 0);
    ::setenv("ALPHABET_CARDS_NETWORK", "offline", 0);
    return runUiBenchmarks(argc, argv);
}
