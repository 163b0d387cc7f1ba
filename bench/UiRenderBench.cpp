// One frame of the 1024 x 768 window: a tree of about 100 views composited into a bitmap, as the
// window does on every repaint. Run headless (Qt's offscreen platform). Goal: a frame within 16 ms.
#include "UiBenchMain.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "platform/foundation/Device.h"
#include "platform/ui/Application.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

using namespace platform::ui;

namespace {
constexpr double kFrameGoal = 0.016;  // seconds: sixty frames a second

// 10 rows of 10 coloured views, each row inside a container, over a full-window background.
std::shared_ptr<View> buildTree(Window& window, bool labels) {
    auto background = std::make_shared<View>(window.bounds());
    background->setBackgroundColor(Color::white());
    for (int row = 0; row < 10; ++row) {
        auto line = std::make_shared<View>(Rect(0, row * 76.8, 1024, 76.8));
        for (int col = 0; col < 9; ++col) {
            std::shared_ptr<View> v;
            if (labels) {
                auto l = std::make_shared<Label>();
                l->setText("Label " + std::to_string(row * 10 + col));
                v = l;
            } else {
                v = std::make_shared<View>();
            }
            v->setFrame(Rect(4 + col * 113, 4, 105, 68));
            v->setBackgroundColor(Color::rgb(col / 9.0, row / 10.0, 0.5, col % 3 == 0 ? 0.6 : 1.0));
            line->addSubview(v);
        }
        background->addSubview(line);
    }
    window.rootView()->addSubview(background);
    return background;
}

void renderFrames(benchmark::State& state, bool labels) {
    Window window;
    auto tree = buildTree(window, labels);
    Bitmap frame(1024, 768, 1);
    window.render(frame);  // first frame draws the labels' backings
    int moved = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // A view moves every frame, as during an animation.
        tree->subviews()[moved % 10]->subviews()[0]->setCenter({60.0 + (moved % 7), 38});
        ++moved;
        window.render(frame);
        benchmark::DoNotOptimize(frame.data());
    }
    double perFrame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                      double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["views"] = 1 + 10 + 90;
    state.counters["goal_ratio"] = perFrame / kFrameGoal;
}

void BM_Render100PlainViews(benchmark::State& state) { renderFrames(state, false); }
void BM_Render100RetainedLabels(benchmark::State& state) { renderFrames(state, true); }
BENCHMARK(BM_Render100PlainViews)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Render100RetainedLabels)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) { return runUiBenchmarks(argc, argv); }
