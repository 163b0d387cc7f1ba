// One frame of the 1024 x 768 window: a tree of about 100 views composited into a bitmap, as the
// window does on every repaint; and frames of running flip transitions (the single-card viewer's
// picture, 30 game cards at once) at scale 1 and 2, each with its goal: goal_ratio = frame / 16 ms.
// Run headless (Qt's offscreen platform).
#include "FlipFrames.h"
#include "UiBenchMain.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Device.h"
#include "platform/ui/Application.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

using namespace platform::ui;

namespace {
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

// A picture of a size in points at a scale: a coloured frame, stripes and a disc, so that sampling
// has detail to work on.
std::shared_ptr<Image> picture(double w, double h, double scale, const Color& colour) {
    Bitmap b(int(w * scale), int(h * scale), scale);
    Canvas c(b);
    c.fill(Rect(0, 0, w, h), Color::white());
    for (double y = 0; y < h; y += 12) c.fill(Rect(0, y, w, 4), colour.withAlpha(0.3));
    c.fillEllipse(Rect(w / 4, h / 4, w / 2, h / 2), colour);
    c.stroke(Rect(2, 2, w - 4, h - 4), colour, 4);
    return b.makeImage();
}

// A game card: draws its face or its back fitted into its bounds, as the games' card view does.
struct Card : View {
    Card(const Rect& frame, std::shared_ptr<Image> face, std::shared_ptr<Image> back)
        : View(frame), face(std::move(face)), back(std::move(back)) {
        setRedrawsOnResize(true);
    }
    void draw(Canvas& canvas) override {
        const Rect b = canvas.bounds();
        const double k = std::min(b.width() / 114, b.height() / 112);
        const double w = 114 * k, h = 112 * k;
        canvas.drawImage(showsFace ? *face : *back, Rect((b.width() - w) / 2, (b.height() - h) / 2, w, h));
    }
    void turn() {
        showsFace = !showsFace;
        setNeedsDisplay();
    }
    std::shared_ptr<Image> face, back;
    bool showsFace = false;
};

// A fresh tablet window at the benchmark's scale, on the manual clock.
template <typename Body>
void onWindow(benchmark::State& state, Body body) {
    const double scale = double(state.range(0));
    platform::Device::configure(platform::Device::Idiom::Pad, scale);
    platform::Clock::useManualClock();
    {
        Window window;
        body(window, scale);
    }
    platform::Clock::useRealClock();
}

void BM_FlipCardViewerPicture(benchmark::State& state) {
    onWindow(state, [&](Window& window, double scale) {
        auto background = std::make_shared<View>(window.bounds());
        background->setBackgroundColor(Color::rgb(0.9, 0.92, 0.95));
        window.rootView()->addSubview(background);
        auto card = std::make_shared<ImageView>(Rect(152, 114, 720, 540));
        std::shared_ptr<Image> sides[2] = {picture(720, 540, scale, Color::rgb(0.8, 0.1, 0.1)),
                                           picture(720, 540, scale, Color::rgb(0.1, 0.5, 0.2))};
        card->setImage(sides[0]);
        background->addSubview(card);
        int next = 1;
        flipFrames(state, window, [&](View::Completion done) {
            View::transition(*card, Transition::FlipFromRight, 0.75, AnimationCurve::EaseInOut,
                             [&] { card->setImage(sides[next]); }, std::move(done));
            next = 1 - next;
        });
    });
}
BENCHMARK(BM_FlipCardViewerPicture)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_Flip30GameCards(benchmark::State& state) {
    onWindow(state, [&](Window& window, double) {
        auto grid = std::make_shared<View>(window.bounds());
        grid->setBackgroundColor(Color::rgb(0.86, 0.94, 1));
        window.rootView()->addSubview(grid);
        auto face = picture(114, 112, 2, Color::rgb(0.2, 0.3, 0.8)), back = picture(114, 112, 2, Color::rgb(0.9, 0.6, 0.1));
        std::vector<std::shared_ptr<Card>> cards;
        // The hardest level's grid on a tablet: 5 rows of 6 cards of 114 x 112 points, 10 apart.
        for (int i = 0; i < 30; ++i) {
            auto card = std::make_shared<Card>(Rect(145 + (i % 6) * 124, 54 + (i / 6) * 122, 114, 112), face, back);
            grid->addSubview(card);
            cards.push_back(card);
        }
        flipFrames(state, window, [&](View::Completion done) {
            for (size_t i = 0; i < cards.size(); ++i) {
                auto& card = cards[i];
                View::transition(*card, i % 2 ? Transition::FlipFromLeft : Transition::FlipFromRight, 0.3,
                                 AnimationCurve::EaseInOut, [&] { card->turn(); }, i == 0 ? std::move(done) : nullptr);
            }
        });
    });
}
BENCHMARK(BM_Flip30GameCards)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) { return runUiBenchmarks(argc, argv); }
