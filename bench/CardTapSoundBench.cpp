// The single-card viewer's replay: from a tap on the card (tap action "playSound:") to the card's
// player playing, through the window's touch handling, on OpenAL's null driver, over the real
// bundle's set "0". Goal: goal_ratio = tap-to-sound / 0.1 s.
#include "CardScreenBench.h"

#include <memory>

#include "cards/CardsController.h"
#include "core/cards/Card.h"
#include "core/cards/CardsData.h"
#include "core/settings/SettingsManager.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TestDriver.h"

using namespace platform::ui;

namespace {
constexpr double kGoal = 0.1;  // seconds

void tapToSound(benchmark::State& state) {
    BenchCatalogue catalogue("0");
    auto& settings = SettingsManager::manager();
    settings.valueListSettingForKey(settingTapAction)->setValue("playSound:");
    settings.boolSwitchSettingForKey(settingSoundOn)->setValue(true);
    settings.boolSwitchSettingForKey(settingAutoPlay)->setValue(false);

    {
        TestDriver driver;
        auto navigation = std::make_shared<NavigationController>(std::make_shared<ViewController>());
        driver.show(navigation);
        auto viewer = CardsController::init();
        navigation->pushViewController(viewer, false);
        driver.advance(1);  // the splash is gone
        auto card = viewer->currentCard();
        const Rect picture = viewer->cardImage()->frame();
        const Point middle{picture.x() + picture.width() / 2, picture.y() + picture.height() / 2};

        TapToSound timing;
        for (auto _ : state) timing.time(state, [&] { driver.tap(middle); }, [&] { return card->player(); });
        card->stopSound(false);
        timing.report(state, kGoal);
    }
}
BENCHMARK(tapToSound)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

int main(int argc, char** argv) { return runCardScreenBenchmarks(argc, argv); }
