#pragma once
// The main of a benchmark of the UI layer: Qt's offscreen platform, the tablet device, the
// application object, then the registered benchmarks.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include "platform/foundation/Device.h"
#include "platform/ui/Application.h"

inline int runUiBenchmarks(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    platform::Device::configure(platform::Device::Idiom::Pad, 1);
    platform::ui::Application app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
