// Scroll frames of the voice-recording screen over the real bundle's set "0" (33 cards, one section
// per letter, every row with its three buttons, on the paper background), measured as in
// TableFlingFrames.h. Tablet 1024 x 768 at scale 1 and phone 480 x 320 at scale 2; goal: a frame
// within 16 ms, at the median and at the 95th percentile.
#include "TableFlingFrames.h"
#include "UiBenchMain.h"

#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "cards/CardsInterfaceClasses.h"
#include "cards/RecordController.h"
#include "core/catalogue/CardSet.h"
#include "core/catalogue/CardSetsManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/ZipExtractor.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TestDriver.h"

namespace fs = std::filesystem;
using namespace platform;
using namespace platform::ui;

namespace {
// The catalogue with set "0" unpacked, in a home of its own for the whole run.
CardSetsManager& catalogue() {
    static CardSetsManager* made = [] {
        std::string tmpl = (fs::temp_directory_path() / "ac-record-bench-XXXXXX").string();
        static const std::string home = ::mkdtemp(tmpl.data());
        ::setenv("ALPHABET_CARDS_HOME", home.c_str(), 1);
        Paths::reload();
        ZipExtractor::extract(Bundle::pathForResource("animals.zip"), Paths::caches() + "/set0");
        CardsInterfaceClasses::registerAll();
        auto& manager = CardSetsManager::manager();
        manager.waitUntilFilled(10);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(home, ec);
        });
        return &manager;
    }();
    return *made;
}

void BM_RecordScreenFling(benchmark::State& state, Device::Idiom idiom, double scale, double percentile) {
    auto set = catalogue().getSetWithId("0");
    TestDriver driver(idiom, scale);
    auto navigation = std::make_shared<NavigationController>(std::make_shared<ViewController>());
    driver.show(navigation);
    auto screen = RecordController::initWithCards(set->getCards());
    navigation->pushViewController(screen, false);
    measureTableFling(state, driver, *screen->tableView(), driver.window().width() / 3, percentile);
    state.counters["rows"] = double(set->cards().size());
}

BENCHMARK_CAPTURE(BM_RecordScreenFling, tablet_median, Device::Idiom::Pad, 1.0, 50.0)
    ->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RecordScreenFling, tablet_p95, Device::Idiom::Pad, 1.0, 95.0)
    ->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RecordScreenFling, phone2x_median, Device::Idiom::Phone, 2.0, 50.0)
    ->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RecordScreenFling, phone2x_p95, Device::Idiom::Phone, 2.0, 95.0)
    ->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    ::setenv("ALPHABET_CARDS_BUNDLE", AC_SOURCE_DIR "/resources", 0);
    ::setenv("ALSOFT_DRIVERS", "null", 0);
    ::setenv("ALPHABET_CARDS_NETWORK", "offline", 0);
    return runUiBenchmarks(argc, argv);
}
