// The book's frames on a tablet book (1024 x 768 points at scale 1 and 2). A drag: one step of a page
// drag, the shadow table emptied, the page folded, the frame drawn with GL and read back into the view
// tree, and the window composited. A turn: each 0.03 s step of a swipe turn forward or back, on the
// manual clock (the page's timer step, which folds and draws the book, then the composite). Needs a GL
// context: run under Xvfb (./dev bench does).
//
// The goal: a frame within half the 0.03 s animation step at scale 1, within the step at scale 2.
// goal_ratio is the median frame over that limit, goal_ratio_p95 the 95th percentile's. A turn also
// reports the time of its start (prepareForDragging: the uncovered picture's texture), once per turn.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "book/EMBookDataSource.h"
#include "book/EMBookViewDelegate.h"
#include "book/EMEAGLBookView.h"
#include "core/base/Globals.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Device.h"
#include "platform/gl/GLFunctions.h"
#include "platform/ui/Application.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

using Clock = std::chrono::steady_clock;
using platform::gl::Functions;

namespace {
// Cat now, dog next, ant before, whatever the turns; notes when a turn asks for its picture.
class Pictures : public EMBookDataSource {
public:
    std::shared_ptr<platform::ui::Image> imageForCurrentPage() override { return cat_; }
    std::shared_ptr<platform::ui::Image> imageForNextPage() override {
        askedAt = Clock::now();
        return dog_;
    }
    std::shared_ptr<platform::ui::Image> imageForPreviousPage() override {
        askedAt = Clock::now();
        return ant_;
    }
    bool moveForward() override { return true; }
    bool moveBack() override { return true; }
    Clock::time_point askedAt;

private:
    std::shared_ptr<platform::ui::Image> cat_ = platform::ui::Image::fromFile(AC_SOURCE_DIR "/resources/cat@2x.png");
    std::shared_ptr<platform::ui::Image> dog_ = platform::ui::Image::fromFile(AC_SOURCE_DIR "/resources/dog@2x.png");
    std::shared_ptr<platform::ui::Image> ant_ = platform::ui::Image::fromFile(AC_SOURCE_DIR "/resources/ant@2x.png");
};

// Notes when a turn's animation has started: its picture is ready.
class TurnWatch : public EMBookViewDelegate {
public:
    void flipAnimationDidStart() override { startedAt = Clock::now(); }
    void flipAnimationDidStop() override { ++stops; }
    void proceedTap(EMEAGLBookView&, PointF) override {}
    Clock::time_point startedAt;
    int stops = 0;
};

// 200 current points (as fractions of the page) with their start points: folds across the page, the
// top and the bottom corner cut off, and drags far over the spine that hold the page at it.
struct Step {
    float sx, sy, cx, cy;
};
std::vector<Step> dragSweep() {
    std::vector<Step> steps;
    auto line = [&](Step from, Step to, int count) {
        for (int i = 0; i < count; ++i) {
            const float t = float(i) / float(count - 1);
            steps.push_back({from.sx, from.sy, from.cx + t * (to.cx - from.cx), from.cy + t * (to.cy - from.cy)});
        }
    };
    line({0.98f, 0.5f, 0.95f, 0.55f}, {0.98f, 0.5f, 0.05f, 0.45f}, 50);    // across
    line({0.98f, 0.03f, 0.9f, 0.1f}, {0.98f, 0.03f, 0.45f, 0.35f}, 50);    // the top corner
    line({0.98f, 0.97f, 0.9f, 0.9f}, {0.98f, 0.97f, 0.45f, 0.65f}, 50);    // the bottom corner
    line({0.98f, 0.95f, -0.3f, 0.0f}, {0.98f, 0.95f, -0.95f, 0.05f}, 50);  // over the spine
    return steps;
}

double percentile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(q * double(values.size() - 1) + 0.5));
    return values[index];
}

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Where the GL drawing ends: the read-back waits for the rasteriser, so the split finishes the drawing
// first (the frame's total stays the same).
Clock::time_point gDrawingDone;
void timedReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* pixels) {
    Functions::system().Finish();
    gDrawingDone = Clock::now();
    Functions::system().ReadPixels(x, y, w, h, format, type, pixels);
}

// A tablet book at a scale in a window, laid out, its first frame drawn: both textures are loaded.
struct BenchBook {
    explicit BenchBook(float scale) : scale(scale) {
        platform::Device::configure(platform::Device::Idiom::Pad, scale);
        isIpad = true;
        displayScale = scale;
        window = std::make_unique<platform::ui::Window>();
        book = EMEAGLBookView::initWithFrame(window->bounds(), &watch, &pictures, false, "EMEAGLButtons");
        if (!book) return;
        window->rootView()->addSubview(book);
        window->render(composite);
    }
    ~BenchBook() {
        if (!book) return;
        book->removeFromSuperview();
        book->cleanGLContext();
    }
    float scale;
    Pictures pictures;
    TurnWatch watch;
    std::unique_ptr<platform::ui::Window> window;
    std::shared_ptr<EMEAGLBookView> book;
    platform::ui::Bitmap composite{int(1024 * scale), int(768 * scale), scale};
};

void reportFrames(benchmark::State& state, float scale, const std::vector<double>& frames) {
    const double limit = scale == 1 ? 0.5 * 0.03 : 0.03;
    const double median = percentile(frames, 0.5), p95 = percentile(frames, 0.95);
    state.counters["goal_ratio"] = median / limit;
    state.counters["goal_ratio_p95"] = p95 / limit;
    state.counters["frame_ms"] = median * 1e3;
    state.counters["frame_p95_ms"] = p95 * 1e3;
}

void dragFrames(benchmark::State& state) {
    const float scale = float(state.range(0));
    BenchBook bench(scale);
    if (!bench.book) {
        state.SkipWithError("no GL context: run under Xvfb");
        return;
    }
    EMEAGLBookView* book = bench.book.get();
    platform::ui::Window& window = *bench.window;
    platform::ui::Bitmap& composite = bench.composite;

    const float w = book->scaledFrameWidth(), h = book->scaledFrameHeight();
    EMEAGLPageView& page = *book->middlePage();
    const std::vector<Step> sweep = dragSweep();
    int kinds[3] = {0, 0, 0}, heldAtSpine = 0, unsolved = 0;
    for (const Step& s : sweep) {
        const auto fold = page.foldForStartPoint({s.sx * w, s.sy * h}, {s.cx * w, s.cy * h});
        if (!fold) {
            ++unsolved;
            continue;
        }
        ++kinds[page.foldKind(fold->x0, fold->x1)];
        if (fold->x0.x == 0 && (fold->x0.y == 0 || fold->x0.y == h)) ++heldAtSpine;
    }

    Functions timed = Functions::system();
    timed.ReadPixels = timedReadPixels;
    Functions::Override override(timed);
    std::vector<double> frames, folds, drawing, readBack, composites;
    size_t next = 0;
    for (auto _ : state) {
        const Step& s = sweep[next++ % sweep.size()];
        const auto t0 = Clock::now();
        book->clearShadows();
        page.bendOverWithStartPoint({s.sx * w, s.sy * h}, {s.cx * w, s.cy * h});
        const auto t1 = Clock::now();
        book->drawView();
        const auto t2 = Clock::now();
        window.render(composite);
        const auto t3 = Clock::now();
        benchmark::DoNotOptimize(composite.data());
        frames.push_back(seconds(t0, t3));
        folds.push_back(seconds(t0, t1));
        drawing.push_back(seconds(t1, gDrawingDone));
        readBack.push_back(seconds(gDrawingDone, t2));
        composites.push_back(seconds(t2, t3));
        state.SetIterationTime(seconds(t0, t3));
    }
    reportFrames(state, scale, frames);
    state.counters["fold_ms"] = percentile(folds, 0.5) * 1e3;
    state.counters["gl_ms"] = percentile(drawing, 0.5) * 1e3;
    state.counters["readback_ms"] = percentile(readBack, 0.5) * 1e3;
    state.counters["composite_ms"] = percentile(composites, 0.5) * 1e3;
    state.counters["folds_across"] = kinds[EMEAGLPageView::kFoldAcross];
    state.counters["folds_top"] = kinds[EMEAGLPageView::kFoldTopCorner];
    state.counters["folds_bottom"] = kinds[EMEAGLPageView::kFoldBottomCorner];
    state.counters["held_at_spine"] = heldAtSpine;
    state.counters["unsolved"] = unsolved;
}
BENCHMARK(dragFrames)->Name("BookFrame/drag")->ArgName("scale")->Arg(1)->Arg(2)->Iterations(400)->UseManualTime()->Unit(benchmark::kMillisecond);

// One iteration is one swipe turn, forward (range 1 = 0) or back (1), of 25 timer steps.
void turnFrames(benchmark::State& state) {
    const float scale = float(state.range(0));
    const bool back = state.range(1) == 1;
    platform::Clock::useManualClock();
    BenchBook bench(scale);
    if (!bench.book) {
        platform::Clock::useRealClock();
        state.SkipWithError("no GL context: run under Xvfb");
        return;
    }
    EMEAGLBookView& book = *bench.book;
    std::vector<double> frames, steps, composites, starts;
    for (auto _ : state) {
        const int stops = bench.watch.stops;
        if (back) {
            book.swipeRight();  // draws its first step at once
        } else {
            book.swipeLeft();
        }
        starts.push_back(seconds(bench.pictures.askedAt, bench.watch.startedAt));
        bench.window->render(bench.composite);
        double turn = 0;
        while (bench.watch.stops == stops) {
            const auto t0 = Clock::now();
            platform::Clock::advance(0.03);
            const auto t1 = Clock::now();
            bench.window->render(bench.composite);
            const auto t2 = Clock::now();
            benchmark::DoNotOptimize(bench.composite.data());
            frames.push_back(seconds(t0, t2));
            steps.push_back(seconds(t0, t1));
            composites.push_back(seconds(t1, t2));
            turn += seconds(t0, t2);
        }
        state.SetIterationTime(turn);
    }
    platform::Clock::useRealClock();
    reportFrames(state, scale, frames);
    state.counters["step_ms"] = percentile(steps, 0.5) * 1e3;
    state.counters["composite_ms"] = percentile(composites, 0.5) * 1e3;
    state.counters["prepare_ms"] = percentile(starts, 0.5) * 1e3;
    state.counters["steps_per_turn"] = double(frames.size()) / double(state.iterations());
}
BENCHMARK(turnFrames)
    ->Name("BookFrame/turn")
    ->ArgNames({"scale", "back"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({2, 0})
    ->Args({2, 1})
    ->Iterations(16)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    platform::Device::configure(platform::Device::Idiom::Pad, 1);
    platform::ui::Application app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
