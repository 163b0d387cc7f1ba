// Frames of a grouped table of 200 rows in 20 sections (text and accessory; every fifth row a
// control) while a fling decelerates from its top to its bottom: each frame steps the clock by 1/60 s
// (the deceleration moves the rows, the table takes cells from the reuse pool and places them) and
// renders the window, headless (Qt's offscreen platform). Tablet 1024 x 768 at scale 1 and phone
// 480 x 320 at scale 2; goal: a frame within 16 ms, at the median and at the 95th percentile.
#include "TableFlingFrames.h"
#include "UiBenchMain.h"

#include <memory>

#include "platform/foundation/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"

using namespace platform;
using namespace platform::ui;

namespace {
struct Rows : TableViewDataSource, TableViewDelegate {
    int made = 0;
    int numberOfSectionsInTableView(TableView&) override { return 20; }
    int numberOfRowsInSection(TableView&, int) override { return 10; }
    std::string titleForHeaderInSection(TableView&, int section) override { return "Section " + std::to_string(section); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, const IndexPath& ip) override {
        const bool control = ip.row % 5 == 4;
        const char* kind = control ? "control" : "row";
        auto cell = table.dequeueReusableCellWithIdentifier(kind);
        if (!cell) {
            cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, kind);
            cell->textLabel().setFont(Font::named("PTSans-Regular", 17));
            if (control) {
                auto button = std::make_shared<Button>(Rect(0, 0, 94, 27));
                button->setBackgroundColor(Color::rgb(0, 0.5, 0.9));
                button->setTitle("ON");
                cell->setAccessoryView(button);
                cell->setSelectionStyle(TableViewCellSelectionStyle::None);
            }
            ++made;
        }
        cell->textLabel().setText("Row " + std::to_string(ip.section * 10 + ip.row + 1) + " of the settings");
        if (!control)
            cell->setAccessoryType(ip.row % 2 ? TableViewCellAccessoryType::Checkmark
                                              : TableViewCellAccessoryType::DisclosureIndicator);
        return cell;
    }
};

void BM_GroupedTableFling(benchmark::State& state, Device::Idiom idiom, double scale, double percentile) {
    TestDriver driver(idiom, scale);
    Window& window = driver.window();
    auto rows = std::make_shared<Rows>();
    auto table = std::make_shared<TableView>(window.bounds(), TableViewStyle::Grouped);
    table->setDataSource(rows);
    table->setDelegate(rows);
    window.rootView()->addSubview(table);
    measureTableFling(state, driver, *table, window.width() / 2, percentile);
    state.counters["cells_made"] = rows->made;
    state.counters["rows"] = 200;
}

BENCHMARK_CAPTURE(BM_GroupedTableFling, tablet_median, Device::Idiom::Pad, 1.0, 50.0)
    ->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GroupedTableFling, tablet_p95, Device::Idiom::Pad, 1.0, 95.0)
    ->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GroupedTableFling, phone2x_median, Device::Idiom::Phone, 2.0, 50.0)
    ->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GroupedTableFling, phone2x_p95, Device::Idiom::Phone, 2.0, 95.0)
    ->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) { return runUiBenchmarks(argc, argv); }
