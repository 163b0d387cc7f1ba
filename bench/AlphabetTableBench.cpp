// The plain alphabet table over the real bundle's sets. Frames of its page flip over the phone
// window (scale 1 and 2; a turn of set "0", Russian, as a swipe starts it) and over the tablet window
// (the same flip of its one page, which no swipe turns there): goal_ratio = frame / 16 ms, beside the
// flips of UiRenderBench. Tap on a letter card to its short sound playing (tap action 0), the first
// tap of a table, which opens the file, and a repeat: goal_ratio = tap-to-sound / 0.1 s. On OpenAL's
// null driver, headless (Qt's offscreen platform).
#include "CardScreenBench.h"
#include "FlipFrames.h"

#include <memory>

#include "cards/AlphabetTapAction.h"
#include "cards/MLTableController.h"
#include "core/layout/MLCardView.h"
#include "core/layout/MLCardsViewContainer.h"
#include "core/settings/SettingsManager.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TestDriver.h"

using namespace platform::ui;

namespace {
constexpr double kSoundGoal = 0.1;  // seconds

void setSwitch(const char* key, bool on) { SettingsManager::manager().boolSwitchSettingForKey(key)->setValue(on); }

// A window of the device with the table of set "0" pushed over a plain screen, sounds as asked.
struct TableWindow {
    TableWindow(platform::Device::Idiom idiom, double scale, bool sounds) : catalogue("0"), driver(idiom, scale) {
        setSwitch(settingSoundOn, sounds);
        setSwitch(settingMagicSounds, false);
        platform::UserDefaults::standard().setInteger(AlphabetTapAction::kDefaultsKey, AlphabetTapAction::kPlaySound);
        navigation = std::make_shared<NavigationController>(std::make_shared<ViewController>());
        driver.show(navigation);
        pushNewTable();
    }
    void pushNewTable() {
        if (table) navigation->popViewController(false);
        table = MLTableController::init();
        navigation->pushViewController(table, false);
        driver.render();
    }
    MLCardView& firstCard() const { return *static_cast<MLCardView*>(table->elements()->layoutViews().front()); }
    Point centerOfFirstCard() const {
        const MLCardView& card = firstCard();
        return card.convertPointToView(Point{card.bounds().width() / 2, card.bounds().height() / 2}, nullptr);
    }

    BenchCatalogue catalogue;
    TestDriver driver;
    std::shared_ptr<NavigationController> navigation;
    std::shared_ptr<MLTableController> table;
};

void BM_AlphabetTablePageFlipPhone(benchmark::State& state) {
    TableWindow w(platform::Device::Idiom::Phone, double(state.range(0)), false);
    std::shared_ptr<platform::Timer> end;
    flipFrames(state, w.driver.window(), [&](View::Completion done) {
        w.table->goNext(nullptr);
        // The next turn starts once this one's flip is over.
        end = platform::Timer::schedule(MLTableController::kFlipDuration, false, [done] { done(true); });
    });
}
BENCHMARK(BM_AlphabetTablePageFlipPhone)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_AlphabetTablePageFlipTablet(benchmark::State& state) {
    TableWindow w(platform::Device::Idiom::Pad, 1, false);
    flipFrames(state, w.driver.window(), [&](View::Completion done) {
        auto& container = *w.table->elementsContainer();
        auto page = w.table->createElementsForPage(0);
        View::transition(container, Transition::FlipFromRight, MLTableController::kFlipDuration,
                         AnimationCurve::EaseInOut,
                         [&] {
                             w.table->elements()->removeFromSuperview();
                             container.addSubview(page);
                         },
                         std::move(done));
    });
}
BENCHMARK(BM_AlphabetTablePageFlipTablet)->Unit(benchmark::kMillisecond);

void BM_AlphabetTableTapToShortSound(benchmark::State& state) {
    const bool firstTap = state.range(0) == 1;
    TableWindow w(platform::Device::Idiom::Pad, 1, true);
    TapToSound timing;
    for (auto _ : state) {
        if (firstTap) w.pushNewTable();  // a new table has loaded no sound yet
        const std::string letter = w.firstCard().cardLetter();
        if (auto player = w.table->sounds().playerForLetter(letter)) player->stop();
        timing.time(state, [&] { w.driver.tap(w.centerOfFirstCard()); },
                    [&] { return w.table->sounds().playerForLetter(letter); });
        w.driver.advance(0.3);  // the card shrinks back
    }
    timing.report(state, kSoundGoal);
}
BENCHMARK(BM_AlphabetTableTapToShortSound)
    ->ArgName("first")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

}  // namespace

int main(int argc, char** argv) { return runCardScreenBenchmarks(argc, argv); }
