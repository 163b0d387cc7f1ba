// The book alphabet table over the real bundle's set "0" (Russian, six pages) on a phone window at
// scale 1 and 2, under Xvfb (the book needs a GL context). One page rendered into its picture, as a
// finished turn renders the new neighbour: the background stretched over the book's pixels and the
// letters' pictures at their frames. The turn's frames themselves are BookFrameBench's.
// goal_ratio = median render / one 60 Hz frame (16.7 ms): the page is ready without a dropped frame.
#include "CardScreenBench.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "cards/EAGLTableController.h"
#include "core/base/Globals.h"
#include "core/settings/SettingsManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TestDriver.h"

using namespace platform::ui;

namespace {

constexpr double kRenderGoal = 1.0 / 60;  // seconds

void BM_EAGLTablePageRender(benchmark::State& state) {
    const double scale = double(state.range(0));
    BenchCatalogue catalogue("0");
    TestDriver driver(platform::Device::Idiom::Phone, scale);
    isIpad = false;
    displayScale = float(scale);
    SettingsManager::manager().boolSwitchSettingForKey(settingSoundOn)->setValue(false);
    auto table = EAGLTableController::init();
    driver.show(std::make_shared<NavigationController>(table));
    driver.render();
    if (!table->bookView()) {
        state.SkipWithError("no GL context: run under Xvfb");
        return;
    }
    std::vector<double> renders;
    int page = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto picture = table->createImageForPage(page, kOrientationLandscapeRight);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(picture);
        state.SetIterationTime(took);
        renders.push_back(took);
        page = (page + 1) % table->pagesCount();
    }
    std::sort(renders.begin(), renders.end());
    const double median = renders[renders.size() / 2];
    state.counters["render_ms"] = median * 1e3;
    state.counters["worst_ms"] = renders.back() * 1e3;
    state.counters["goal_ratio"] = median / kRenderGoal;
    displayScale = 1;
}
BENCHMARK(BM_EAGLTablePageRender)
    ->ArgName("scale")
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runCardScreenBenchmarks(argc, argv); }
