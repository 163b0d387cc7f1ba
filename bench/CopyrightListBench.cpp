// Frames of the copyright screen of a 200-card set, every card with a record (a name and two link
// buttons per row, 135 points high), scrolled from its top to its bottom flick after flick: each
// frame steps the clock by 1/60 s (the rows move, cells come from the reuse pool and take their new
// card) and renders the window, headless (Qt's offscreen platform), under the navigation bar.
// Tablet 1024 x 768 at scale 1 and phone 480 x 320 at scale 2; goal: a frame within 16 ms, at the
// median and at the 95th percentile.
#include "TableFlingFrames.h"
#include "UiBenchMain.h"

#include <stdlib.h>

#include <memory>
#include <vector>

#include "core/base/Globals.h"
#include "core/cards/Card.h"
#include "core/cards/CopyrightInfo.h"
#include "core/catalogue/CardSet.h"
#include "info/CopyrightController.h"
#include "platform/foundation/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"

using namespace platform;
using namespace platform::ui;

namespace {
constexpr int kCards = 200;

std::shared_ptr<CardSet> creditedSet() {
    auto set = std::make_shared<CardSet>();
    set->setSetId("bench");
    std::vector<std::shared_ptr<Card>> cards;
    for (int i = 0; i < kCards; ++i) {
        auto card = std::make_shared<Card>();
        card->setCardId(std::to_string(i));
        card->setCardName("Карточка " + std::to_string(i + 1));
        auto record = std::make_shared<CopyrightInfo>();
        record->setAuthorName("Author Number " + std::to_string(i + 1) + " (OpenMoji)");
        record->setAuthorURL("https://openmoji.org/");
        record->setSourceURL("https://openmoji.org/library/emoji-1F" + std::to_string(400 + i) + "/");
        card->setCopyright(record);
        cards.push_back(card);
    }
    set->setCards(cards);
    return set;
}

void BM_CopyrightListFling(benchmark::State& state, Device::Idiom idiom, double scale, double percentile) {
    isIpad = idiom == Device::Idiom::Pad;
    displayScale = float(scale);
    TestDriver driver(idiom, scale);
    Window& window = driver.window();
    auto screen = std::make_shared<CopyrightController>(creditedSet());
    auto navigation = std::make_shared<NavigationController>(std::make_shared<ViewController>());
    driver.show(navigation);
    navigation->pushViewController(screen, false);
    driver.advance(0.1);
    TableView& table = *screen->tableView();
    // Flicks one after the other down the whole list; at its bottom the list starts again at the top.
    const double w = window.width(), h = window.height();
    runFlingFrames(state, driver, table, percentile, [&] {
        if (table.contentOffset().y >= table.contentSize().height - table.bounds().height() - 1)
            table.setContentOffset({0, 0});
        driver.drag({w / 2, h * 0.9}, {w / 2, h * 0.2}, 30000);
    });
    state.counters["rows"] = table.numberOfRowsInSection(0);
}

BENCHMARK_CAPTURE(BM_CopyrightListFling, tablet_median, Device::Idiom::Pad, 1.0, 50.0)
    ->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CopyrightListFling, tablet_p95, Device::Idiom::Pad, 1.0, 95.0)
    ->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CopyrightListFling, phone2x_median, Device::Idiom::Phone, 2.0, 50.0)
    ->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CopyrightListFling, phone2x_p95, Device::Idiom::Phone, 2.0, 95.0)
    ->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    ::setenv("ALPHABET_CARDS_BUNDLE", AC_SOURCE_DIR "/resources", 0);
    return runUiBenchmarks(argc, argv);
}
