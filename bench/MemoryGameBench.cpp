// The memory games at their hardest level (pairs and triples 30 cards, quads 24), headless (Qt's
// offscreen platform): a deal (a new grid of cards, its layout and one rendered window), and frames
// while a card turns over and while a failed group turns back (each frame steps the clock 1/60 s and
// renders the window). Tablet at scale 1 and 2, phone at scale 2; goal: within 16 ms, at the median
// and at the worst.
#include "UiBenchMain.h"

#include "BenchHome.h"
#include "TimedFrame.h"

#include <stdlib.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/base/Globals.h"
#include "core/cards/Card.h"
#include "core/catalogue/CardSetsManager.h"
#include "core/settings/SettingsManager.h"
#include "games/CardView.h"
#include "games/GameScreen.h"
#include "games/GameScreen3.h"
#include "games/GameScreen4.h"
#include "games/GameSounds.h"
#include "games/GamesInterfaceClasses.h"
#include "games/GridLayoutView.h"
#include "games/OpenedCardsSet.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/MainThread.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"

using namespace platform;
using namespace platform::ui;

namespace {

constexpr double kFrameGoalMs = 16;
// Seconds of clock for one frame; it also turns the flip's duration into a number of frames.
constexpr double kFrame = 1.0 / 60;

// A home of its own with the catalogue of a first start.
struct Environment {
    // The home member is constructed before this body runs, so the catalogue is first filled when
    // the home already exists.
    Environment() {
        CardSetsManager::manager().getDefaultCards();
        GamesInterfaceClasses::registerAll();
    }
    BenchHome home{"game-bench"};
};

// Built by the first benchmark that runs and shared by the rest, so the catalogue is filled and
// the classes are registered once.
Environment& environment() {
    static Environment e;
    return e;
}

// Deal measures one restart an iteration. Flip follows one tapped card, and TurnBack follows two
// unequal cards from the moment they begin to turn back.
enum class Scenario { Deal, Flip, TurnBack };
enum class Game { Pairs, Triples, Quads };

std::shared_ptr<MemoryGameScreen> hardest(Game game) {
    switch (game) {
        case Game::Pairs: return GameScreen::initWithDifficulty(3);
        case Game::Triples: return GameScreen3::initWithDifficulty(3);
        case Game::Quads: return GameScreen4::initWithDifficulty(3);
    }
    return nullptr;
}

// worst only chooses which figure goes into goal_ratio, the slowest frame or the median; the
// measurement is the same for both.
void BM_Level3(benchmark::State& state, Game kind, Scenario scenario, Device::Idiom idiom, double scale, bool worst) {
    environment();
    TestDriver driver(idiom, scale);
    isIpad = idiom == Device::Idiom::Pad;
    displayScale = float(scale);
    auto root = std::make_shared<ViewController>();
    auto navigation = std::make_shared<NavigationController>(root);
    navigation->setNavigationBarHidden(true, false);
    driver.show(navigation);
    auto game = hardest(kind);
    // The loop after the push runs main-thread work until the game's sounds have loaded, so that
    // loading does not fall into a measured frame.
    navigation->pushViewController(game, false);
    while (game->sounds() && !game->sounds()->isLoaded()) MainThread::runPending();
    Window& window = driver.window();
    Bitmap frame(int(window.width() * scale), int(window.height() * scale), scale);
    // An unmeasured first rendering, so that the cost of drawing the screen for the first time
    // stays out of the samples.
    window.render(frame);

    // Looks the card up by index on every call, because restart() deals new cards and a kept
    // pointer would belong to an old deal.
    auto card = [&](size_t i) { return std::static_pointer_cast<CardView>(game->grid()->allViews()[i]); };
    auto centre = [&](size_t i) {
        auto view = card(i);
        return view->convertRectToView(view->bounds(), nullptr).center();
    };
    // Two cards that differ.
    auto unequal = [&] {
        // Finds the first card whose id differs from card 0's: ids 7, 7, 4 give index 2. Index 1
        // is only the fallback when all are equal.
        for (size_t i = 1; i < game->grid()->allViews().size(); ++i)
            if (card(i)->card()->cardId() != card(0)->card()->cardId()) return i;
        return size_t(1);
    };
    auto measure = [&](const std::function<void()>& step) { return timedFrame(window, frame, step); };
    // The frames of the animation that the setup starts, one measured frame an iteration.
    const int framesPerRun = int(MemoryGameScreen::kFlipDuration / kFrame);
    // Measured frames still to take from the running animation; 0 asks for a new setup. The count
    // above is truncated, so measuring stops no later than the flip's end: 0.49 s would give 29
    // frames.
    int left = 0;
    std::vector<double> ms;
    for (auto _ : state) {
        double seconds = 0;
        if (scenario == Scenario::Deal) {
            // The restart is inside the measured step, so dealing and layout count together with
            // the rendering.
            seconds = measure([&] { game->restart(); });
        } else {
            if (left == 0) {
                // A new deal closes the cards again, and it is rendered once before the tap. All
                // of this setup stays outside measure().
                game->restart();
                window.render(frame);
                driver.tap(centre(0));
                if (scenario == Scenario::TurnBack) {
                    driver.tap(centre(unequal()));
                    // To the tick that starts the turn-back.
                    while (!game->openedCardSets().front()->animating()) driver.advance(kFrame);
                }
                // TurnBack gets here only once the first opened group is animating, so the wait
                // before the turn-back is not measured.
                left = framesPerRun;
            }
            seconds = measure([&] { driver.advance(kFrame); });
            --left;
        }
        // Manual time is what keeps the setup above out of the result, although it runs inside the
        // benchmark loop.
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1000);
    }
    std::sort(ms.begin(), ms.end());
    // With an even count this takes the upper of the two middle values: index 20 of 40 deals,
    // index 90 of 180 animation frames.
    const double median = ms[ms.size() / 2], slowest = ms.back();
    state.counters["frame_median_ms"] = median;
    state.counters["frame_worst_ms"] = slowest;
    state.counters["goal_ratio"] = (worst ? slowest : median) / kFrameGoalMs;
    state.counters["cards"] = double(game->grid()->allViews().size());
}

// Registers each case twice, as name_median and name_worst, so that either goal can be read as a
// benchmark of its own. The last line has no semicolon; the place of use supplies it.
#define GAME_BENCH(name, game, scenario, idiom, scale, iterations)                                        \
    BENCHMARK_CAPTURE(BM_Level3, name##_median, game, scenario, idiom, scale, false)                      \
        ->UseManualTime()->Iterations(iterations)->Unit(benchmark::kMillisecond);                         \
    BENCHMARK_CAPTURE(BM_Level3, name##_worst, game, scenario, idiom, scale, true)                        \
        ->UseManualTime()->Iterations(iterations)->Unit(benchmark::kMillisecond)

// Here game is only the prefix of the names and kind is the enum value: pairs gives
// pairs_deal_tablet_median and so on. Three scenarios on three windows, each registered twice,
// make 18 benchmarks a game.
#define GAME_BENCHES(game, kind)                                                                           \
    GAME_BENCH(game##_deal_tablet, kind, Scenario::Deal, Device::Idiom::Pad, 1.0, 40);                    \
    GAME_BENCH(game##_deal_tablet2x, kind, Scenario::Deal, Device::Idiom::Pad, 2.0, 40);                  \
    GAME_BENCH(game##_deal_phone2x, kind, Scenario::Deal, Device::Idiom::Phone, 2.0, 40);                 \
    GAME_BENCH(game##_flip_tablet, kind, Scenario::Flip, Device::Idiom::Pad, 1.0, 180);                   \
    GAME_BENCH(game##_flip_tablet2x, kind, Scenario::Flip, Device::Idiom::Pad, 2.0, 180);                 \
    GAME_BENCH(game##_flip_phone2x, kind, Scenario::Flip, Device::Idiom::Phone, 2.0, 180);                \
    GAME_BENCH(game##_turnback_tablet, kind, Scenario::TurnBack, Device::Idiom::Pad, 1.0, 180);           \
    GAME_BENCH(game##_turnback_tablet2x, kind, Scenario::TurnBack, Device::Idiom::Pad, 2.0, 180);         \
    GAME_BENCH(game##_turnback_phone2x, kind, Scenario::TurnBack, Device::Idiom::Phone, 2.0, 180)

GAME_BENCHES(pairs, Game::Pairs);
GAME_BENCHES(triples, Game::Triples);
GAME_BENCHES(quads, Game::Quads);

}  // namespace

int main(int argc, char** argv) { return runUiBenchmarks(argc, argv); }
