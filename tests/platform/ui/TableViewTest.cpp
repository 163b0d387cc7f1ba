#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/foundation/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"

using namespace platform;
using namespace platform::ui;

namespace platform::ui {
void PrintTo(const IndexPath& ip, std::ostream* os) { *os << "{" << ip.section << ", " << ip.row << "}"; }
}  // namespace platform::ui

namespace {
using Px = Bitmap::Pixel;

// A row that knows whether the table prepared it for reuse before it was handed out again.
struct Row : TableViewCell {
    explicit Row() : TableViewCell(TableViewCellStyle::Default, "row") {}
    void prepareForReuse() override {
        prepared = true;
        ++preparations;
    }
    bool prepared = false;
    int preparations = 0;
    std::shared_ptr<Button> control;
};

// Sections of rows titled "s.r"; every fifth row has a button; heights and headers on request.
struct Rows : TableViewDataSource, TableViewDelegate {
    std::vector<int> rows;
    std::map<int, std::string> titles;
    std::map<IndexPath, double> heights;
    std::map<int, double> headerHeights;
    std::map<int, std::function<std::shared_ptr<View>()>> headerViews;
    std::string prefix;
    int made = 0, handedBackUnprepared = 0, displayed = 0, buttonTaps = 0;
    std::vector<IndexPath> selected;

    int numberOfSectionsInTableView(TableView&) override { return int(rows.size()); }
    int numberOfRowsInSection(TableView&, int section) override { return rows[size_t(section)]; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, const IndexPath& ip) override {
        auto cell = std::static_pointer_cast<Row>(table.dequeueReusableCellWithIdentifier("row"));
        if (cell) {
            if (!cell->prepared) ++handedBackUnprepared;
        } else {
            cell = std::make_shared<Row>();
            ++made;
        }
        cell->prepared = false;
        cell->textLabel().setText(prefix + std::to_string(ip.section) + "." + std::to_string(ip.row));
        cell->setAccessoryType(ip.row % 2 ? TableViewCellAccessoryType::Checkmark
                                          : TableViewCellAccessoryType::DisclosureIndicator);
        if (ip.row % 5 == 4) {
            cell->control = std::make_shared<Button>(Rect(0, 0, 60, 30));
            cell->control->addTarget(nullptr, [this](Control&) { ++buttonTaps; }, ControlEventTouchUpInside);
            cell->setAccessoryView(cell->control);
        } else {
            cell->setAccessoryView(nullptr);
        }
        return cell;
    }
    std::string titleForHeaderInSection(TableView&, int section) override {
        auto it = titles.find(section);
        return it == titles.end() ? std::string() : it->second;
    }
    std::optional<double> heightForRowAtIndexPath(TableView&, const IndexPath& ip) override {
        auto it = heights.find(ip);
        return it == heights.end() ? std::nullopt : std::optional<double>(it->second);
    }
    std::optional<double> heightForHeaderInSection(TableView&, int section) override {
        auto it = headerHeights.find(section);
        return it == headerHeights.end() ? std::nullopt : std::optional<double>(it->second);
    }
    std::shared_ptr<View> viewForHeaderInSection(TableView&, int section) override {
        auto it = headerViews.find(section);
        return it == headerViews.end() ? nullptr : it->second();
    }
    void willDisplayCell(TableView&, TableViewCell&, const IndexPath&) override { ++displayed; }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& ip) override { selected.push_back(ip); }
};

struct Screen {
    std::shared_ptr<View> root;
    std::shared_ptr<TableView> table;
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();

    Screen(TestDriver& driver, TableViewStyle style, std::vector<int> sections) {
        root = std::make_shared<View>(driver.window().bounds());
        root->setBackgroundColor(Color::rgb(0, 0.5, 0));
        driver.window().rootView()->addSubview(root);
        table = std::make_shared<TableView>(root->bounds(), style);
        rows->rows = std::move(sections);
        table->setDataSource(rows);
        table->setDelegate(rows);
        root->addSubview(table);
    }
    std::string text(const IndexPath& ip) const {
        auto cell = table->cellForRowAtIndexPath(ip);
        return cell ? cell->textLabel().text() : "(none)";
    }
};

std::vector<int> twentyOfTen() { return std::vector<int>(20, 10); }
}  // namespace

TEST(TableView, OnlyTheRowsOnScreenHaveCellsAndLeavingOnesAreReusedPrepared) {
    TestDriver driver;
    Screen s(driver, TableViewStyle::Grouped, twentyOfTen());
    auto visible = s.table->indexPathsForVisibleRows();
    ASSERT_FALSE(visible.empty());
    // 768 points of 44-point rows between 10-point gaps: the first 15 rows.
    EXPECT_EQ(visible.front(), (IndexPath{0, 0}));
    EXPECT_EQ(visible.back(), (IndexPath{1, 6}));
    EXPECT_EQ(s.rows->made, int(visible.size()));
    for (const auto& cell : s.table->visibleCells()) EXPECT_EQ(cell->superview(), s.table.get());
    EXPECT_EQ(s.table->numberOfSections(), 20);
    EXPECT_EQ(s.table->contentSize().height, 20 * (10 + 10 * 44 + 10));

    // Flung to the end: the cells made stay about one screenful.
    s.table->setContentOffset({0, 2000});
    driver.drag({512, 600}, {512, 200}, 15000);
    driver.advance(10);
    EXPECT_EQ(s.table->contentOffset().y, s.table->contentSize().height - 768);
    EXPECT_EQ(s.table->indexPathsForVisibleRows().back(), (IndexPath{19, 9}));
    EXPECT_LE(s.rows->made, int(visible.size()) + 3);
    EXPECT_GT(s.rows->displayed, 150);
    EXPECT_EQ(s.rows->handedBackUnprepared, 0);
    // Every shown row sits in its place and shows its own text.
    for (const auto& ip : s.table->indexPathsForVisibleRows()) {
        auto cell = s.table->cellForRowAtIndexPath(ip);
        EXPECT_EQ(cell->frame(), s.table->rectForRowAtIndexPath(ip));
        EXPECT_EQ(cell->textLabel().text(), std::to_string(ip.section) + "." + std::to_string(ip.row));
    }
    // A reload sends every cell through the pool.
    const auto before = s.table->visibleCells();
    s.table->reloadData();
    for (const auto& cell : before) EXPECT_GE(std::static_pointer_cast<Row>(cell)->preparations, 1);
    EXPECT_EQ(s.rows->handedBackUnprepared, 0);
    EXPECT_EQ(s.table->visibleCells().size(), before.size());
}

TEST(TableView, RowAndHeaderHeightsPlaceTheRows) {
    TestDriver driver;
    Screen s(driver, TableViewStyle::Grouped, {2, 3, 1});
    s.rows->heights[{0, 1}] = 88;
    s.rows->headerHeights[0] = 50;
    s.rows->titles[1] = "Second";
    auto header = std::make_shared<View>();
    s.rows->headerViews[2] = [&] { return header; };
    s.rows->headerHeights[2] = 12;
    s.table->reloadData();
    // Wide grouped rows are set in by 45 points.
    EXPECT_EQ(s.table->rectForRowAtIndexPath({0, 0}), Rect(45, 50, 934, 44));
    EXPECT_EQ(s.table->rectForRowAtIndexPath({0, 1}), Rect(45, 94, 934, 88));
    // Footer 10, then a titled header of at least 40.
    EXPECT_EQ(s.table->rectForRowAtIndexPath({1, 0}).y(), 182 + 10 + TableView::kTitleHeaderHeight);
    const double third = 232 + 3 * 44 + 10;
    EXPECT_EQ(s.table->rectForRowAtIndexPath({2, 0}).y(), third + 12);
    EXPECT_EQ(header->frame(), Rect(0, third, 1024, 12));
    EXPECT_EQ(header->superview(), s.table.get());
    EXPECT_FALSE(header->clipsToBounds());
    EXPECT_EQ(s.table->indexPathForRowAtPoint({500, 100}), (IndexPath{0, 1}));
    EXPECT_EQ(s.table->indexPathForRowAtPoint({20, 100}), std::nullopt);  // beside the group
    EXPECT_EQ(s.table->indexPathForRowAtPoint({500, 185}), std::nullopt);  // in a gap

    // Plain: rows across the whole width, headers only where there is a text.
    Screen p(driver, TableViewStyle::Plain, {2, 2});
    p.rows->titles[1] = "Second";
    p.table->setRowHeight(30);
    EXPECT_EQ(p.table->rectForRowAtIndexPath({0, 0}), Rect(0, 0, 1024, 30));
    EXPECT_EQ(p.table->rectForRowAtIndexPath({1, 0}), Rect(0, 60 + 22, 1024, 30));
    // A narrow grouped table sets its rows in by 10.
    Screen n(driver, TableViewStyle::Grouped, {1});
    n.table->setFrame(Rect(0, 0, 480, 320));
    EXPECT_EQ(n.table->rectForRowAtIndexPath({0, 0}), Rect(10, 10, 460, 44));
}

TEST(TableView, ATapHighlightsAndSelectsARowAndADeselectFades) {
    TestDriver driver;
    Screen s(driver, TableViewStyle::Grouped, {3, 5});
    const IndexPath first{0, 1}, second{1, 2};
    auto cell = s.table->cellForRowAtIndexPath(first);
    // Held: highlighted once the content delay has passed, selected when it lifts.
    int f = driver.press(driver.centerOfRow(*s.table, first));
    EXPECT_FALSE(cell->isHighlighted());
    driver.advance(0.2);
    EXPECT_TRUE(cell->isHighlighted());
    driver.release(f);
    EXPECT_FALSE(cell->isHighlighted());
    EXPECT_TRUE(cell->isSelected());
    EXPECT_EQ(s.rows->selected, std::vector<IndexPath>{first});
    EXPECT_EQ(s.table->indexPathForSelectedRow(), first);
    const Point inCell = driver.centerOfRow(*s.table, first);
    const Px blue = driver.pixel({300, inCell.y});
    EXPECT_LT(blue.red, 40);
    EXPECT_GT(blue.blue, 200);

    // A quick tap on another row moves the selection.
    driver.tap(driver.centerOfRow(*s.table, second));
    EXPECT_FALSE(cell->isSelected());
    EXPECT_TRUE(s.table->cellForRowAtIndexPath(second)->isSelected());
    EXPECT_EQ(s.table->indexPathForSelectedRow(), second);

    // Deselected with animation: gone from the table at once, faded out on screen.
    s.table->deselectRowAtIndexPath(second, true);
    EXPECT_EQ(s.table->indexPathForSelectedRow(), std::nullopt);
    const Point inSecond = driver.centerOfRow(*s.table, second);
    driver.advance(TableViewCell::kSelectionFadeDuration / 2);
    const Px half = driver.pixel({300, inSecond.y});
    EXPECT_GT(half.red, 60);
    EXPECT_LT(half.red, 200);
    driver.advance(TableViewCell::kSelectionFadeDuration);
    EXPECT_EQ(driver.pixel({300, inSecond.y}), (Px{255, 255, 255, 255}));

    // A drag from a row selects nothing; neither does a tap beside the groups.
    s.rows->selected.clear();
    f = driver.press(driver.centerOfRow(*s.table, first));
    driver.advance(0.2);
    driver.move(f, {500, 400});
    EXPECT_FALSE(cell->isHighlighted());
    driver.release(f);
    driver.advance(2);
    driver.tap({20, inCell.y});
    EXPECT_TRUE(s.rows->selected.empty());

    // Without selection style the row is selected but never lit.
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    f = driver.press(driver.centerOfRow(*s.table, first));
    driver.advance(0.2);
    EXPECT_FALSE(cell->isHighlighted());
    driver.release(f);
    EXPECT_EQ(s.rows->selected, std::vector<IndexPath>{first});
    EXPECT_EQ(driver.pixel({300, inCell.y}), (Px{255, 255, 255, 255}));

    // A control in a row takes its own taps.
    auto withButton = std::static_pointer_cast<Row>(s.table->cellForRowAtIndexPath({1, 4}));
    ASSERT_TRUE(withButton->control);
    driver.tap(withButton->control->convertPointToView(withButton->control->bounds().center(), nullptr));
    EXPECT_EQ(s.rows->buttonTaps, 1);
    EXPECT_EQ(s.rows->selected.size(), 1u);
}

TEST(TableView, ReloadedAndDeletedSectionsEndWithTheRightRows) {
    TestDriver driver;
    Screen s(driver, TableViewStyle::Grouped, {2, 3, 2});
    s.rows->titles = {{0, "A"}, {1, "B"}, {2, "C"}};
    s.table->reloadData();
    auto kept = s.table->cellForRowAtIndexPath({2, 1});
    driver.tap(driver.centerOfRow(*s.table, {2, 0}));
    ASSERT_EQ(s.table->indexPathForSelectedRow(), (IndexPath{2, 0}));

    // Section 1 reloaded with four rows and new texts: its rows fade over, section 2 moves down.
    s.rows->rows[1] = 4;
    s.rows->prefix = "new ";
    const Rect oldPlace = kept->frame();
    s.table->reloadSections({1}, TableViewRowAnimation::Fade);
    EXPECT_EQ(s.table->numberOfRowsInSection(1), 4);
    EXPECT_EQ(s.text({1, 3}), "new 1.3");
    EXPECT_EQ(s.text({0, 0}), "0.0");  // untouched sections keep their cells
    EXPECT_EQ(s.table->cellForRowAtIndexPath({2, 1}), kept);
    EXPECT_EQ(kept->frame(), s.table->rectForRowAtIndexPath({2, 1}));
    EXPECT_EQ(kept->presentationFrame(), oldPlace);
    EXPECT_EQ(s.table->indexPathForSelectedRow(), (IndexPath{2, 0}));
    const size_t during = s.table->subviews().size();
    driver.advance(1);
    EXPECT_LT(s.table->subviews().size(), during);  // the old rows and header have gone
    EXPECT_EQ(kept->presentationFrame(), kept->frame());

    // Section 0 deleted: the others move up and keep their cells and selection.
    s.rows->rows.erase(s.rows->rows.begin());
    s.rows->titles = {{0, "B"}, {1, "C"}};
    s.table->deleteSections({0}, TableViewRowAnimation::Fade);
    driver.advance(1);
    EXPECT_EQ(s.table->numberOfSections(), 2);
    EXPECT_EQ(s.table->cellForRowAtIndexPath({1, 1}), kept);
    EXPECT_EQ(s.table->indexPathForSelectedRow(), (IndexPath{1, 0}));
    EXPECT_EQ(s.table->rectForRowAtIndexPath({0, 0}).y(), TableView::kTitleHeaderHeight);
    std::set<std::string> shown;
    for (const auto& cell : s.table->visibleCells()) shown.insert(cell->textLabel().text());
    EXPECT_EQ(shown, (std::set<std::string>{"new 1.0", "new 1.1", "new 1.2", "new 1.3", "2.0", "2.1"}));
    // Only cells of the table remain: the faded ones went to the pool.
    size_t cellsInTable = 0;
    for (const auto& v : s.table->subviews())
        if (std::dynamic_pointer_cast<TableViewCell>(v)) ++cellsInTable;
    EXPECT_EQ(cellsInTable, shown.size());

    // A data source that does not match the change is reloaded whole, with a log line.
    Log::Capture log;
    s.table->deleteSections({0}, TableViewRowAnimation::None);
    EXPECT_TRUE(log.contains("does not match a deletion"));
    EXPECT_EQ(s.table->numberOfSections(), 2);
    EXPECT_EQ(s.table->indexPathForSelectedRow(), std::nullopt);
    s.table->reloadSections({5}, TableViewRowAnimation::Fade);
    EXPECT_TRUE(log.contains("names section 5, which the table does not have"));
}

TEST(TableView, TheWheelScrollsTheTable) {
    TestDriver driver;
    Screen s(driver, TableViewStyle::Plain, {40});
    EXPECT_EQ(driver.rowsOnScreen(*s.table).front(), (IndexPath{0, 0}));
    driver.wheel({500, 300}, 3);
    EXPECT_EQ(s.table->contentOffset().y, 3 * ScrollView::kWheelStep);
    EXPECT_EQ(driver.rowsOnScreen(*s.table).front(), (IndexPath{0, 2}));
    driver.wheel({500, 300}, -10);
    EXPECT_EQ(s.table->contentOffset().y, 0);
    driver.wheel({500, 300}, 1000);
    EXPECT_EQ(s.table->contentOffset().y, 40 * 44 - 768);
    EXPECT_EQ(driver.rowsOnScreen(*s.table).back(), (IndexPath{0, 39}));
}

TEST(TableView, GroupedRowsRenderAsRoundedGroupsOverTheBackgroundView) {
    TestDriver driver;
    Screen s(driver, TableViewStyle::Grouped, {3, 1});
    s.table->setBackgroundColor(Color::clear());
    s.table->setOpaque(false);
    auto paper = std::make_shared<View>();
    paper->setBackgroundColor(Color::rgb(1, 0.8, 0.6));
    s.table->setBackgroundView(paper);
    // A header whose label reaches below the header, into the group.
    s.rows->headerHeights[1] = 12;
    s.rows->headerViews[1] = [] {
        auto header = std::make_shared<View>();
        auto label = std::make_shared<Label>(Rect(60, 0, 300, 25));
        label->setBackgroundColor(Color::rgb(1, 0, 0));
        header->addSubview(label);
        return header;
    };
    s.table->reloadData();
    const Px white{255, 255, 255, 255}, paperPx{255, 204, 153, 255};
    Bitmap b = driver.render();
    const Rect top = s.table->rectForRowAtIndexPath({0, 0}), middle = s.table->rectForRowAtIndexPath({0, 1});
    // Between and beside the groups the background view shows, the green beneath it not at all.
    EXPECT_EQ(b.pixelAtPoint({20, 100}), paperPx);
    EXPECT_EQ(b.pixelAtPoint({500, 5}), paperPx);
    // The group: white inside, its very corner rounded off, a grey outline and separators.
    EXPECT_EQ(b.pixelAtPoint({300, top.midY()}), white);
    EXPECT_EQ(b.pixelAtPoint({top.x() + 0.5, top.y() + 0.5}), paperPx);
    const Px edge = b.pixelAtPoint({top.x() + 0.5, top.midY()});
    const Px separator = b.pixelAtPoint({300, middle.y() - 0.5});
    for (const Px& p : {edge, separator}) {
        EXPECT_LT(p.red, 200);
        EXPECT_GT(p.red, 140);
        EXPECT_EQ(p.red, p.blue);
    }
    EXPECT_EQ(b.pixelAtPoint({300, middle.y() + 0.5}), white);
    // Row 0 has a grey chevron, row 1 a blue checkmark, each at the right end.
    auto darkest = [&](const Rect& row) {
        Px best = white;
        for (double x = row.maxX() - 30; x < row.maxX(); x += 0.5)
            for (double y = row.y() + 10; y < row.maxY() - 10; y += 0.5) {
                const Px p = b.pixelAtPoint({x, y});
                if (p.red + p.green + p.blue < best.red + best.green + best.blue) best = p;
            }
        return best;
    };
    const Px chevron = darkest(top), check = darkest(middle);
    EXPECT_LT(chevron.red, 160);
    EXPECT_EQ(chevron.red, chevron.blue);
    EXPECT_LT(check.red, 90);
    EXPECT_GT(check.blue, check.red + 50);
    // The header's label shows below its 12-point header, over the group.
    const Rect second = s.table->rectForRowAtIndexPath({1, 0});
    EXPECT_EQ(b.pixelAtPoint({100, second.y() + 8}), (Px{255, 0, 0, 255}));
    // Without a background view, what lies beneath the table shows.
    s.table->setBackgroundView(nullptr);
    EXPECT_EQ(driver.pixel({20, 100}), (Px{0, 128, 0, 255}));
    EXPECT_EQ(driver.pixel({300, top.midY()}), white);
}
