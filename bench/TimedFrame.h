#pragma once
// One measured frame: the step (a clock advance, a drag step) and the window's render into the
// frame, in seconds of real time.
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Window.h"

template <typename Step>
double timedFrame(platform::ui::Window& window, platform::ui::Bitmap& frame, Step&& step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    window.render(frame);
    benchmark::DoNotOptimize(frame.data());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
