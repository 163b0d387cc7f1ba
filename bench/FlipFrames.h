#pragma once
// Frames of flips that start again as soon as they end: each frame steps the manual clock a sixtieth
// of a second (the animation timer's tick) and renders the window. Goal: goal_ratio = frame / 16 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "platform/foundation/Clock.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

inline constexpr double kFrameGoal = 0.016;  // seconds: sixty frames a second

// `start` begins a flip and hands it the completion it must call at the flip's end.
template <typename Start>
void flipFrames(benchmark::State& state, platform::ui::Window& window, Start start) {
    platform::ui::Bitmap frame(int(window.width() * window.scale()), int(window.height() * window.scale()),
                               window.scale());
    window.render(frame);
    bool turning = false;
    double worst = 0, total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (!turning) {
            turning = true;
            start([&](bool) { turning = false; });
        }
        platform::Clock::advance(1.0 / 60);
        window.render(frame);
        benchmark::DoNotOptimize(frame.data());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        total += seconds;
        worst = std::max(worst, seconds);
    }
    const double mean = total / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["frame_ms"] = mean * 1000;
    state.counters["worst_frame_ms"] = worst * 1000;
    state.counters["goal_ratio"] = mean / kFrameGoal;
}
