/*
 * Checks that table cells are built from interface files and then reused by a table. Small
 * interface files are written to a temporary bundle; the factory loads one by name and returns the
 * cell that the file connects to its owner's cell outlet. A data source backed by the factory then
 * feeds a scrolling table, which should dequeue old cells instead of asking for new ones. Names
 * that yield no cell must give null and a log line.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "LayoutTestSupport.h"
#include "core/layout/CellFactory.h"
#include "platform/foundation/Log.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

using namespace layout_test;
using namespace platform::ui;

namespace {

// A bundle with a row file and a file that connects no cell.
struct RowBundle {
    TempBundle bundle;
    RowBundle() {
        std::filesystem::create_directories(platform::Bundle::path() + "/interfaces");
        // Wraps one object in a file whose owner outlet "cell" points to cellId. For NoCell that
        // id belongs to a plain View, so the outlet has a target, but not a cell.
        auto file = [](Value object, const char* cellId) {
            return Value::dictionary({{"objects", Value::array({object})},
                                      {"ownerOutlets", Value::dictionary({{"cell", cellId}})}});
        };
        const Value label = Value::dictionary({{"class", "Label"}, {"id", "label"}, {"text", "row"}});
        bundle.write("interfaces/Row.plist", file(Value::dictionary({{"class", "TableViewCell"},
                                                                      {"id", "cell"},
                                                                      {"reuseIdentifier", "row"},
                                                                      {"subviews", Value::array({label})}}),
                                                   "cell"));
        bundle.write("interfaces/NoCell.plist", file(Value::dictionary({{"class", "View"}, {"id", "v"}}), "v"));
    }
};

// Rows of the row file, each dequeued when one waits.
struct Rows : TableViewDataSource {
    std::vector<std::shared_ptr<TableViewCell>> made;
    int dequeued = 0;
    int numberOfRowsInSection(TableView&, int) override { return 40; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, const IndexPath&) override {
        auto cell = table.dequeueReusableCellWithIdentifier("row");
        if (cell) {
            // A dequeued cell must be one that this source made earlier.
            EXPECT_NE(std::find(made.begin(), made.end(), cell), made.end());
            ++dequeued;
            return cell;
        }
        cell = CellFactory::cellWithNibNamed("Row");
        made.push_back(cell);
        return cell;
    }
};

}  // namespace

TEST(CellFactory, EachCallGivesANewCellThatTheTableReusesByItsIdentifier) {
    RowBundle rows;
    TestDriver driver(platform::Device::Idiom::Phone);
    auto first = CellFactory::cellWithNibNamed("Row");
    auto second = CellFactory::cellWithNibNamed("Row");
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first.use_count(), 1) << "the caller owns the cell alone";
    // The shared factory must let go of its outlet after each load; a reference left there would
    // keep the cell alive and could turn up in a later call.
    EXPECT_FALSE(CellFactory::sharedInstance().cell());
    EXPECT_EQ(first->reuseIdentifier(), "row");
    EXPECT_EQ(&CellFactory::sharedInstance(), &CellFactory::sharedInstance());

    auto table = std::make_shared<TableView>(Rect(0, 0, 480, 320));
    auto source = std::make_shared<Rows>();
    table->setDataSource(source);
    Screen screen(driver, table);
    table->layoutIfNeeded();
    const size_t visible = source->made.size();
    EXPECT_GT(visible, 0u);
    // Jumps to the last screenful, so the rows shown first leave the view and their cells become
    // free for reuse.
    table->setContentOffset({0, table->contentSize().height - 320});
    table->layoutIfNeeded();
    EXPECT_GT(source->dequeued, 0);
    // Allows two cells beyond the first screenful; without reuse the count would grow by about
    // another screenful.
    EXPECT_LE(source->made.size(), visible + 2);
}

TEST(CellFactory, AMissingFileOrOneWithoutACellGivesNone) {
    RowBundle rows;
    TestDriver driver(platform::Device::Idiom::Phone);
    // Each name fails at a different point: no such file, a file whose outlet holds no cell, and a
    // name that climbs out of the interface folder and is refused.
    struct Case {
        const char* name;
        const char* logged;
    } cases[] = {
        {"Missing", "Interface file \"Missing\": not found"},
        {"NoCell", "CellFactory: interface file \"NoCell\" connects no cell"},
        {"../NoCell", "refused"},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so a message from an earlier one cannot satisfy the check.
        platform::Log::Capture log;
        EXPECT_FALSE(CellFactory::cellWithNibNamed(c.name)) << c.name;
        EXPECT_TRUE(log.contains(c.logged)) << c.name;
        EXPECT_FALSE(CellFactory::sharedInstance().cell()) << c.name;
    }
}
