#pragma once
// Frames of a table while flings carry its rows from the top to the bottom, headless: each iteration
// steps the manual clock by 1/60 s (the deceleration moves the rows, the table takes cells from the
// reuse pool and places them) and renders the window; a new fling starts from the top whenever the
// last one came to rest. Reports the median and the 95th percentile frame, goal_ratio (the asked
// percentile over 16 ms) and travel_ratio (1 or more: the flings reached the bottom).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "platform/ui/Bitmap.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"

// Each iteration steps the manual clock by 1/60 s and renders; `fling` starts a new flick whenever
// the last one came to rest.
inline void runFlingFrames(benchmark::State& state, platform::ui::TestDriver& driver, platform::ui::TableView& table,
                           double percentile, const std::function<void()>& fling) {
    constexpr double kFrameGoalMs = 16;
    platform::ui::Window& window = driver.window();
    const double scale = window.scale();
    platform::ui::Bitmap frame(int(window.width() * scale), int(window.height() * scale), scale);
    window.render(frame);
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
    state.counters["travel_ratio"] = deepest / (table.contentSize().height - table.bounds().height());
}

// The finger lands at x, near the window's bottom, on a part of the rows that is no control; a
// flick hard enough to carry the rows from the top to the bottom, where they bounce.
inline void measureTableFling(benchmark::State& state, platform::ui::TestDriver& driver,
                              platform::ui::TableView& table, double x, double percentile) {
    const double h = driver.window().height();
    runFlingFrames(state, driver, table, percentile, [&] {
        table.setContentOffset({0, 0});
        driver.drag({x, h * 0.9}, {x, h * 0.1}, 24000);
    });
}
