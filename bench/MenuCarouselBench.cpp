// The main menu's carousel, headless (Qt's offscreen platform) on a tablet (1024 x 768), over the
// built-in sets and ten more from a merged list: each iteration moves a finger one drag step
// (8 points, 1/60 s of clock) across the carousel and renders the window; strokes turn back at the
// ends. Also the frames while the centred tile turns over. Scale 1 and 2; goal: the median frame
// within 16 ms.
#include "UiBenchMain.h"

#include "BenchHome.h"
#include "TimedFrame.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/base/Globals.h"
#include "core/catalogue/CardSetsManager.h"
#include "core/settings/LanguageHandler.h"
#include "core/touch/TouchInterfaceClasses.h"
#include "games/GamesInterfaceClasses.h"
#include "menu/MainMenu4.h"
#include "menu/ShopItemView.h"
#include "platform/foundation/Device.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"

using namespace platform;
using namespace platform::ui;

namespace {

constexpr double kFrameGoalMs = 16;
constexpr double kFrame = 1.0 / 60;
// At one step a frame the finger moves 480 points a second.
constexpr double kStep = 8;

// A home of its own with the catalogue of a first start and ten sets more.
struct Environment {
    // The home member is constructed before this body, so the catalogue is first asked for when
    // the home already exists.
    Environment() {
        auto& catalogue = CardSetsManager::manager();
        // The new list is merged only after this wait for the catalogue's first filling.
        catalogue.waitUntilFilled(20);
        Array list;
        // The built-in sets are named in the list too, so it holds twelve sets and not just the
        // ten new ones.
        for (const char* id : {"0", "1"})
            list.push_back(Value::dictionary({{"id", id}, {"name", id}, {"downloaded", true}}));
        // Ids run from 100 to 109, clear of "0" and "1". Even ones are marked as downloaded, which
        // gives five tiles of each kind, and each set has a single card.
        for (int i = 0; i < 10; ++i) {
            auto card = Value::dictionary({{"id", "1"}, {"letter", "A"}, {"name", "word"}, {"image", "img"},
                                           {"soundEntity", "sounds/w.caf"}});
            list.push_back(Value::dictionary({{"id", std::to_string(100 + i)},
                                              {"name", "Set " + std::to_string(i)},
                                              {"downloaded", i % 2 == 0},
                                              {"cards", Value::array({card})}}));
        }
        catalogue.mergeWithNewSetList(list);
        TouchInterfaceClasses::registerAll();
        GamesInterfaceClasses::registerAll();
        LanguageHandler::manager().setLanguage(0);
    }
    BenchHome home{"carousel-bench"};
};

Environment& environment() {
    static Environment e;
    return e;
}

enum class Scenario { Drag, Flip };

// Drag and Flip share the setup and the statistics; only the step measured in the loop differs.
void BM_Carousel(benchmark::State& state, Scenario scenario, double scale) {
    environment();
    TestDriver driver(Device::Idiom::Pad, scale);
    isIpad = true;
    displayScale = float(scale);
    auto menu = MainMenu4::init();
    auto navigation = std::make_shared<NavigationController>(menu);
    navigation->setNavigationBarHidden(true, false);
    driver.show(navigation);
    menu->goShop();
    // Gives whatever goShop() starts a second of clock before the tiles are counted and the first
    // frame is drawn.
    driver.advance(1);
    Window& window = driver.window();
    Bitmap frame(int(window.width() * scale), int(window.height() * scale), scale);
    window.render(frame);

    auto measure = [&](const std::function<void()>& step) { return timedFrame(window, frame, step); };
    const int pages = int(menu->currentShopViews().size());
    // finger is the touch that press() returned, or -1 while none is down. framesLeft counts down
    // the frames of the current flip and is used by Flip only.
    int finger = -1, framesLeft = 0;
    double x = 0, direction = -1;  // the finger moves left: the carousel moves on
    bool toBack = true;
    int farthest = 0;
    std::vector<double> ms;
    for (auto _ : state) {
        double seconds = 0;
        if (scenario == Scenario::Drag) {
            if (finger < 0) {
                const int page = menu->currentActiveTunePage();
                // The direction changes only between strokes. With 12 tiles, page 10 or later
                // turns the finger to the right and page 1 or earlier to the left; in between it
                // stays. With three tiles or fewer both tests can hold, and the second decides.
                if (page >= pages - 2) direction = 1;
                if (page <= 1) direction = -1;
                // A stroke runs between x = 1000 and x = 24, inside the 1024-point window: 976
                // points, or 122 frames of 8 points.
                x = direction < 0 ? 1000 : 24;
                finger = driver.press({x, 300});
            }
            x += direction * kStep;
            // The touch's move, the clock step and the rendering are timed together as one frame.
            seconds = measure([&] {
                driver.move(finger, {x, 300});
                driver.advance(kFrame);
            });
            if (x <= 24 || x >= 1000) {
                // The finger is lifted at the stroke's end. The second of clock lets the carousel
                // come to rest before the next stroke reads its page to choose a direction.
                driver.release(finger);
                finger = -1;
                driver.advance(1);  // settles on a page, unmeasured
            }
        } else {
            if (framesLeft == 0) {
                auto tile = menu->currentView();
                if (toBack) tile->flipToBack();
                else tile->flipToFront();
                // The next flip goes the other way, so the same tile turns back and forth.
                toBack = !toBack;
                // The extra frame makes up for the truncation, so a flip does not begin before the
                // last one has had its full time: 0.49 s would give 29 + 1 frames, which cover 0.5
                // s.
                framesLeft = int(View::kDefaultAnimationDuration / kFrame) + 1;
            }
            seconds = measure([&] { driver.advance(kFrame); });
            --framesLeft;
        }
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1000);
        // Reported as farthest_page, it shows whether the strokes really carried the carousel
        // along; a low value would mean that the same few tiles were drawn all the time.
        farthest = std::max(farthest, menu->currentActiveTunePage());
    }
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    state.counters["frame_median_ms"] = median;
    state.counters["frame_worst_ms"] = ms.back();
    // Only the median is held against the goal; the slowest frame is reported beside it.
    state.counters["goal_ratio"] = median / kFrameGoalMs;
    state.counters["tiles"] = double(pages);
    state.counters["farthest_page"] = farthest;
}

// 600 frames make four full strokes of 122 and most of a fifth.
BENCHMARK_CAPTURE(BM_Carousel, drag_tablet, Scenario::Drag, 1.0)
    ->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Carousel, drag_tablet2x, Scenario::Drag, 2.0)
    ->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Carousel, flip_tablet, Scenario::Flip, 1.0)
    ->UseManualTime()->Iterations(120)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Carousel, flip_tablet2x, Scenario::Flip, 2.0)
    ->UseManualTime()->Iterations(120)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runUiBenchmarks(argc, argv); }
