/*
 * Keeps views only for the rows and headers near the visible bounds, over a geometry measured in
 * full beforehand. A changed setting just marks the table as not loaded; a later layout or query
 * runs reload, which measures the sections and then tiles. Tiling, also run as the offset moves,
 * retires cells that left into a pool and asks the data source for those that came in. Section
 * reloads and deletions renumber what is on screen and can fade the difference. A touch on a row
 * highlights it and may select it; other touches go to the scroll view.
 */
#include "platform/ui/TableView.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/foundation/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Touch.h"
#include "platform/ui/internal/CellBackground.h"

namespace platform::ui {

namespace {
constexpr double kHeaderReach = 44;  // a header stays on screen this far past its end: its labels may reach there
constexpr double kPlainHeaderHeight = 22;
constexpr double kGroupGap = 10;  // grouped header and footer heights
constexpr double kWideTable = 600, kWideGroupMargin = 45, kNarrowGroupMargin = 10;
constexpr size_t kPoolLimit = 64;  // waiting cells kept per identifier
const Color kGroupedBackground = Color::rgb255(197, 204, 212);
const Color kGroupedHeaderText = Color::rgb255(76, 86, 108);
const Color kPlainHeaderFill = Color::rgb255(150, 162, 175, 0.9);

// One section's place in the content: header, rows, footer, from top to bottom. A header of 22 at
// 0 and two rows of 44 give tops {22, 66, 110}. tops has one entry more than there are rows, so
// measure puts one in even for a section without rows; end() reads the last.
struct Section {
    double headerY = 0, headerHeight = 0, footerHeight = 0;
    std::vector<double> tops;  // row r spans tops[r] to tops[r + 1]
    int rows() const { return int(tops.size()) - 1; }
    double end() const { return tops.back() + footerHeight; }
};
}  // namespace

// The table's data and the work done on it. It refers to the table without owning it and dies with
// it, so a closure that outlives a call must check that the table is alive before touching
// anything here.
struct TableView::State {
    explicit State(TableView& t) : table(t) {}

    TableView& table;
    TableViewStyle style = TableViewStyle::Plain;
    std::weak_ptr<TableViewDataSource> dataSource;
    std::weak_ptr<TableViewDelegate> delegate;
    double rowHeight = kRowHeight, headerHeight = kPlainHeaderHeight, footerHeight = 0;
    std::shared_ptr<View> background;

    bool loaded = false;
    int busy = 0;  // inside calls to the data source or the delegate made while placing rows
    // Set when a reload is asked for while busy; tile carries it out once the outermost pass is
    // over.
    bool reloadAsked = false;
    std::vector<Section> sections;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> cells;  // the rows on screen
    std::map<int, std::shared_ptr<View>> headers;               // asked for; nullptr: none
    std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> pool;
    std::vector<std::shared_ptr<View>> fading;  // rows and headers of changed sections going away
    std::optional<IndexPath> selected;
    // The finger pressing a row, null when there is none; touchRow is the row it went down on and
    // means something only while this is set.
    std::shared_ptr<Touch> selectTouch;
    IndexPath touchRow;

    // Rows, heights or style changed: asked again before the next frame.
    void invalidate() {
        // Only a mark: several settings changed in a row lead to one measurement, unless a query
        // in between needs the geometry.
        loaded = false;
        table.setNeedsLayout();
    }

    // --- geometry ---

    double width() const { return table.bounds().width(); }
    double groupMargin() const {
        if (style != TableViewStyle::Grouped) return 0;
        return width() >= kWideTable ? kWideGroupMargin : kNarrowGroupMargin;
    }
    // Checks against the sections as last measured. rowRect and positionOf do not check, so a path
    // kept from earlier must pass here first.
    bool valid(const IndexPath& ip) const {
        return ip.section >= 0 && ip.section < int(sections.size()) && ip.row >= 0 &&
               ip.row < sections[size_t(ip.section)].rows();
    }
    // The height is the distance between two neighbouring tops. In a grouped table 320 wide the
    // margins of 10 leave a row 300.
    Rect rowRect(const IndexPath& ip) const {
        const Section& s = sections[size_t(ip.section)];
        const double y = s.tops[size_t(ip.row)], m = groupMargin();
        return {m, y, std::max(0.0, width() - 2 * m), s.tops[size_t(ip.row) + 1] - y};
    }
    Rect headerRect(int section) const {
        const Section& s = sections[size_t(section)];
        return {0, s.headerY, width(), s.headerHeight};
    }
    CellPosition positionOf(const IndexPath& ip) const {
        if (style == TableViewStyle::Plain) return CellPosition::Plain;
        const int rows = sections[size_t(ip.section)].rows();
        if (rows == 1) return CellPosition::Single;
        if (ip.row == 0) return CellPosition::Top;
        return ip.row == rows - 1 ? CellPosition::Bottom : CellPosition::Middle;
    }
    // Finds the section whose rows span y, then the row by binary search. With tops {22, 66, 110},
    // y = 66 finds 110 at index 2, hence row 1: a row owns its top edge, not its bottom one.
    // Headers, footers and group margins give no row.
    std::optional<IndexPath> rowAt(const Point& p) const {
        for (size_t s = 0; s < sections.size(); ++s) {
            const auto& tops = sections[s].tops;
            if (p.y < tops.front() || p.y >= tops.back()) continue;
            const int row = int(std::upper_bound(tops.begin(), tops.end(), p.y) - tops.begin()) - 1;
            const IndexPath ip{int(s), row};
            if (valid(ip) && rowRect(ip).contains(p)) return ip;
            return std::nullopt;
        }
        return std::nullopt;
    }

    // The delegate's answer wins, zero included. Otherwise an untitled section has no header in a
    // plain table and just the gap in a grouped one. A header view from the delegate is not
    // considered here, so without a title a plain table shows it only if the delegate also gives a
    // height.
    double headerHeightOf(int section, TableViewDataSource& ds, TableViewDelegate* del) {
        if (del)
            if (auto h = del->heightForHeaderInSection(table, section)) return *h;
        const bool titled = !ds.titleForHeaderInSection(table, section).empty();
        if (style == TableViewStyle::Grouped) return titled ? std::max(headerHeight, kTitleHeaderHeight) : headerHeight;
        return titled ? headerHeight : 0;
    }

    // Asks for the sections, rows and heights; sets the content size.
    void measure() {
        auto ds = dataSource.lock();
        auto del = delegate.lock();
        // The sections are half built during these calls, so a tile made from inside them returns
        // at once and a reload is put off.
        ++busy;
        const int count = ds ? std::max(0, ds->numberOfSectionsInTableView(table)) : 0;
        sections.assign(size_t(count), {});
        // Runs down the content: a header of 22, two rows of 44 and no footer take it from 0 to
        // 110, where the next header begins.
        double y = 0;
        for (int s = 0; s < count; ++s) {
            Section& sec = sections[size_t(s)];
            sec.headerY = y;
            sec.headerHeight = std::max(0.0, headerHeightOf(s, *ds, del.get()));
            y += sec.headerHeight;
            const int rows = std::max(0, ds->numberOfRowsInSection(table, s));
            sec.tops.reserve(size_t(rows) + 1);
            sec.tops.push_back(y);
            for (int r = 0; r < rows; ++r) {
                std::optional<double> h;
                if (del) h = del->heightForRowAtIndexPath(table, {s, r});
                // Without an answer the common row height applies. A negative height counts as 0,
                // so tops never decreases, which the binary searches rely on.
                y += std::max(0.0, h.value_or(rowHeight));
                sec.tops.push_back(y);
            }
            sec.footerHeight = footerHeight;
            y += footerHeight;
        }
        --busy;
        table.setContentSize({width(), y});
    }

    // An offset left past the end by shrunk content comes back, unless a finger or a motion has it.
    void keepInRange() {
        if (table.isTracking() || table.isDecelerating()) return;
        const Point off = table.contentOffset();
        const EdgeInsets in = table.contentInset();
        const Size content = table.contentSize(), size = table.bounds().size;
        // The upper limit never falls below the lower one: content 100 high in a table of 400
        // without insets gives max(0, -300) = 0, so short content rests at the top.
        const double maxX = std::max(-in.left, content.width + in.right - size.width);
        const double maxY = std::max(-in.top, content.height + in.bottom - size.height);
        if (off.x < -in.left || off.x > maxX || off.y < -in.top || off.y > maxY) table.setContentOffset(off);
    }

    // --- rows and headers on screen ---

    size_t cellLayer() const { return background && background->superview() == &table ? 1 : 0; }

    // An unmoved cell gets no new frame. The position is set regardless, since a reused cell may
    // have the right frame and yet come from another place in its section.
    void place(TableViewCell& cell, const IndexPath& ip) {
        const Rect r = rowRect(ip);
        if (!(cell.frame() == r)) cell.setFrame(r);
        cell.setPosition(positionOf(ip));
    }

    void placeHeader(int section, View& header) {
        const Rect r = headerRect(section);
        if (!(header.frame() == r)) header.setFrame(r);
    }

    // The bounds move with the content offset, so the background must be given them again at each
    // step to appear to stand still.
    void placeBackground() {
        if (background) background->setFrame(table.bounds());
    }

    // Gets a cell for a row and puts it on screen. A missing cell, or one already in the table, is
    // replaced by a blank one, so the row has its entry in cells and is not asked for again at the
    // next tile.
    void show(const IndexPath& ip) {
        auto ds = dataSource.lock();
        std::shared_ptr<TableViewCell> cell = ds ? ds->cellForRowAtIndexPath(table, ip) : nullptr;
        if (!cell || cell->superview() == &table) {
            Log::line(std::string("TableView: ") + (cell ? "a cell given for two rows" : "no cell") + " for section " +
                      std::to_string(ip.section) + " row " + std::to_string(ip.row));
            cell = std::make_shared<TableViewCell>();
        }
        place(*cell, ip);
        cell->setHighlighted(false);
        // Selection is kept by path, not in the cell, so a row that scrolls back in gets its
        // selected look from here.
        cell->setSelected(selected == ip);
        // Goes in at the bottom, just above the background view if there is one, so that headers
        // stay over the rows.
        table.insertSubview(cell, cellLayer());
        // Entered before the delegate is told, so it can already look the cell up by its path.
        cells[ip] = cell;
        if (auto del = delegate.lock()) del->willDisplayCell(table, *cell, ip);
    }

    // Takes a cell off screen and undoes what the table set on it, so that it can serve another
    // row. The alpha matters for cells that faded out to 0. A cell without an identifier cannot be
    // asked for again and is not pooled, nor is one beyond kPoolLimit.
    void retire(const std::shared_ptr<TableViewCell>& cell) {
        cell->removeFromSuperview();
        cell->setHighlighted(false);
        cell->setSelected(false);
        cell->setAlpha(1);
        cell->prepareForReuse();
        if (cell->reuseIdentifier().empty()) return;
        auto& waiting = pool[cell->reuseIdentifier()];
        if (waiting.size() < kPoolLimit) waiting.push_back(cell);
    }

    // Rows and headers that have gone from the table's lists: cells to the pool, headers dropped.
    void drop(const std::shared_ptr<View>& view) {
        if (auto cell = std::dynamic_pointer_cast<TableViewCell>(view)) retire(cell);
        else view->removeFromSuperview();
    }

    void finishFades() {
        // The list is emptied first: completions that come later find nothing in it and leave
        // alone cells that may already serve other rows.
        for (auto& v : std::exchange(fading, {})) drop(v);
    }

    // The delegate's view comes before a title. A null result is stored by tile as well, so a
    // section with neither is not asked again until it is reloaded.
    std::shared_ptr<View> makeHeader(int section) {
        auto del = delegate.lock();
        if (auto v = del ? del->viewForHeaderInSection(table, section) : nullptr) return v;
        auto ds = dataSource.lock();
        const std::string title = ds ? ds->titleForHeaderInSection(table, section) : std::string();
        if (title.empty()) return nullptr;
        const Rect r = headerRect(section);
        auto header = std::make_shared<View>(r);
        auto label = std::make_shared<Label>();
        label->setText(title);
        if (style == TableViewStyle::Grouped) {
            label->setFont(Font::boldSystem(17));
            label->setTextColor(kGroupedHeaderText);
            label->setShadowColor(Color::white());
            label->setShadowOffset({0, 1});
            // The title stands 6 points above the header's lower edge: with a header of 36 and a
            // line of 20 it starts at 10. The inset is 10 past the group margin, so 20 in a narrow
            // table.
            const double inset = groupMargin() + 10, h = label->font().lineHeight();
            label->setFrame(Rect(inset, r.height() - 6 - h, std::max(0.0, r.width() - 2 * inset), h));
            label->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleTopMargin);
        } else {
            header->setBackgroundColor(kPlainHeaderFill);
            label->setFont(Font::boldSystem(18));
            label->setTextColor(Color::white());
            label->setShadowColor(Color::white(0, 0.4));
            label->setShadowOffset({0, 1});
            label->setFrame(Rect(12, 0, std::max(0.0, r.width() - 24), r.height()));
            label->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        }
        header->addSubview(label);
        return header;
    }

    // Gives the rows and headers on screen their views and takes them from those that left.
    void tile() {
        // A call from inside a data source or delegate callback ends here; the outer pass is still
        // walking the lists and will finish the work.
        if (busy) return;
        if (!loaded) {
            reload();
            return;
        }
        // Callbacks below may release the table; this holds it until the pass is over.
        auto keep = table.weak_from_this().lock();
        ++busy;
        const Rect b = table.bounds();
        const double top = b.y(), bottom = b.maxY();
        // With no area nothing is wanted, so the cells on screen are all retired.
        const bool area = b.width() > 0 && b.height() > 0;
        std::vector<IndexPath> wanted;
        for (size_t s = 0; area && s < sections.size(); ++s) {
            const Section& sec = sections[s];
            if (sec.end() <= top) continue;
            if (sec.headerY >= bottom) break;
            const auto& tops = sec.tops;
            // Finds the row under the top edge: with tops {22, 66, 110} and top 70 the search
            // stops at index 2, hence row 1. When the edge is still in the header the result is
            // -1, raised to 0.
            int r = std::max(0, int(std::upper_bound(tops.begin(), tops.end(), top) - tops.begin()) - 1);
            // A row of no height keeps its number but gets no cell.
            for (; r < sec.rows() && tops[size_t(r)] < bottom; ++r)
                if (tops[size_t(r) + 1] > top && tops[size_t(r) + 1] > tops[size_t(r)]) wanted.push_back({int(s), r});
        }
        // Cells that left are retired before new ones are asked for, so the data source can reuse
        // them in the same pass. The binary search works because wanted was filled by section and
        // then by row.
        for (auto it = cells.begin(); it != cells.end();) {
            if (std::binary_search(wanted.begin(), wanted.end(), it->first)) {
                ++it;
                continue;
            }
            auto cell = it->second;
            it = cells.erase(it);
            retire(cell);
        }
        for (const auto& ip : wanted)
            if (!cells.count(ip)) show(ip);
        for (size_t s = 0; s < sections.size(); ++s) {
            const Section& sec = sections[s];
            // A header of 22 at 0 stays until the top edge reaches 0 + 22 + 44 = 66.
            const bool near = area && sec.headerHeight > 0 && sec.headerY < bottom &&
                              sec.headerY + sec.headerHeight + kHeaderReach > top;
            auto it = headers.find(int(s));
            if (!near) {
                // Only taken off screen: the view stays in headers and comes back without another
                // question to the delegate.
                if (it != headers.end() && it->second && it->second->superview() == &table) it->second->removeFromSuperview();
                continue;
            }
            if (it == headers.end()) it = headers.emplace(int(s), makeHeader(int(s))).first;
            if (!it->second) continue;
            placeHeader(int(s), *it->second);
            if (it->second->superview() != &table) table.addSubview(it->second);
        }
        --busy;
        // Now no loop is walking the lists, so the delayed reload can replace them. The flag is
        // cleared first, because reload tiles again and would otherwise come back here without
        // end.
        if (busy == 0 && reloadAsked) {
            reloadAsked = false;
            reload();
        }
    }

    void reload() {
        if (busy) {
            reloadAsked = true;
            return;
        }
        auto keep = table.weak_from_this().lock();
        finishFades();
        // Each list is emptied before its views are touched, and the cells reach the pool before
        // tile asks for new ones, so a reload reuses them.
        for (auto& [ip, cell] : std::exchange(cells, {})) retire(cell);
        for (auto& [s, v] : std::exchange(headers, {}))
            if (v && v->superview() == &table) v->removeFromSuperview();
        // The old path may mean another row in the new data.
        selected.reset();
        // Set before measuring, so that a tile reached through the new content size does not start
        // a second reload.
        loaded = true;
        measure();
        // Shrunk content can move the offset, so this comes before tile decides which rows are
        // visible.
        keepInRange();
        tile();
    }

    // After the data source changed some sections: `mapping` takes each old section to its new
    // number, or to -1 when its rows go (deleted, or replaced by a reload).
    void change(const std::vector<int>& mapping, bool animated) {
        auto keep = table.weak_from_this().lock();
        std::vector<std::shared_ptr<View>> going;
        // Kept cells only change their key. They remain the same views, which lets them slide from
        // the old place to the new one.
        std::map<IndexPath, std::shared_ptr<TableViewCell>> keptCells;
        for (auto& [ip, cell] : cells) {
            const int to = mapping[size_t(ip.section)];
            if (to < 0) going.push_back(cell);
            else keptCells.emplace(IndexPath{to, ip.row}, cell);
        }
        cells = std::move(keptCells);
        std::map<int, std::shared_ptr<View>> keptHeaders;
        for (auto& [s, v] : headers) {
            const int to = mapping[size_t(s)];
            // A header stored as null is simply forgotten here, so the section's replacement is
            // asked afresh.
            if (to >= 0) keptHeaders.emplace(to, v);
            else if (v && v->superview() == &table) going.push_back(v);
        }
        headers = std::move(keptHeaders);
        // The selection follows its section to the new number and ends if the section goes.
        if (selected) {
            const int to = mapping[size_t(selected->section)];
            if (to < 0) selected.reset();
            else selected->section = to;
        }
        // Remembers the views that were on screen, so that those tile adds later can be told apart
        // and faded in. The pointers are only compared.
        std::set<const View*> before;
        for (auto& [ip, cell] : cells) before.insert(cell.get());
        for (auto& [s, v] : headers)
            if (v && v->superview() == &table) before.insert(v.get());

        auto move = [&] {
            for (auto& [ip, cell] : cells) place(*cell, ip);
            for (auto& [s, v] : headers)
                if (v && v->superview() == &table) placeHeader(s, *v);
        };
        if (!animated) {
            move();
            for (auto& v : going) drop(v);
        } else {
            View::animate(kFadeDuration, move);
            // Views on their way out have left cells and headers but remain subviews, so this list
            // owns them until the fade ends or finishFades cuts it short.
            fading.insert(fading.end(), going.begin(), going.end());
            std::vector<std::weak_ptr<View>> weakGoing(going.begin(), going.end());
            std::weak_ptr<View> weakTable = table.weak_from_this();
            View::animate(
                kFadeDuration,
                [&] {
                    for (auto& v : going) v->setAlpha(0);
                },
                [this, weakTable, weakGoing](bool) {
                    auto alive = weakTable.lock();
                    if (!alive) return;
                    for (const auto& w : weakGoing) {
                        auto v = w.lock();
                        auto it = std::find(fading.begin(), fading.end(), v);
                        // A view no longer in the list was dropped by finishFades and may be a
                        // cell in use again, so it is left alone.
                        if (!v || it == fading.end()) continue;
                        fading.erase(it);
                        drop(v);
                    }
                });
        }
        keepInRange();
        tile();
        if (!animated) return;
        // The alpha goes to 0 outside the animation and to 1 inside it, so only the way back is
        // animated.
        auto fadeIn = [](View& v) {
            v.setAlpha(0);
            View::animate(kFadeDuration, [&] { v.setAlpha(1); });
        };
        for (auto& [ip, cell] : cells)
            if (!before.count(cell.get())) fadeIn(*cell);
        for (auto& [s, v] : headers)
            if (v && v->superview() == &table && !before.count(v.get())) fadeIn(*v);
    }

    // The data source already tells the new contents of the named sections: replaced rows, or for a
    // deletion none at all. A change that does not match what it tells reloads everything.
    void changeSections(const std::vector<int>& list, bool deleting, bool animated) {
        // Before the first load there is no older geometry to compare with, and during a callback
        // reload just notes the request.
        if (!loaded || busy) return reload();
        auto keep = table.weak_from_this().lock();
        const std::string what = deleting ? "a deletion of sections" : "a reload of sections";
        std::set<int> named;
        for (int s : list) {
            if (s < 0 || s >= int(sections.size())) {
                Log::line("TableView: " + what + " names section " + std::to_string(s) +
                          ", which the table does not have; reloading it all");
                return reload();
            }
            // A set, so a section named twice counts once.
            named.insert(s);
        }
        std::vector<int> rowsBefore, mapping;
        // Counts the sections expected afterwards. With section 1 of three named, a deletion maps
        // to {0, -1, 1} and expects 2; a reload maps to {0, -1, 2} and expects 3, since the
        // replacement keeps its number.
        int next = 0;
        for (size_t s = 0; s < sections.size(); ++s) {
            // Copied now because measure overwrites the sections.
            rowsBefore.push_back(sections[s].rows());
            const bool goes = named.count(int(s)) != 0;
            mapping.push_back(goes ? -1 : next);
            if (!goes || !deleting) ++next;
        }
        finishFades();
        measure();
        // Sections not named must keep their row counts, or a kept cell could stand for a row that
        // no longer exists. A reloaded section may have any number of rows.
        bool same = int(sections.size()) == next;
        for (size_t s = 0; same && s < mapping.size(); ++s)
            same = mapping[s] < 0 || sections[size_t(mapping[s])].rows() == rowsBefore[s];
        if (!same) {
            Log::line("TableView: the data source does not match " + what + "; reloading it all");
            return reload();
        }
        change(mapping, animated);
    }

    std::shared_ptr<TableViewCell> cellFor(const IndexPath& ip) const {
        auto it = cells.find(ip);
        return it == cells.end() ? nullptr : it->second;
    }

    // Clearing works for any selection style, while setting respects None. A row that has scrolled
    // away has no cell, and nothing happens.
    void highlight(bool on) {
        auto cell = cellFor(touchRow);
        if (cell && (!on || cell->selectionStyle() != TableViewCellSelectionStyle::None)) cell->setHighlighted(on);
    }

    void select(const IndexPath& ip) {
        if (selected && *selected != ip)
            if (auto old = cellFor(*selected)) old->setSelected(false);
        // Recorded before the delegate is told, so it can read the selection or clear it from its
        // callback. A tap on the row already selected is reported again.
        selected = ip;
        if (auto cell = cellFor(ip)) {
            cell->setHighlighted(false);
            cell->setSelected(true);
        }
        if (auto del = delegate.lock()) del->didSelectRowAtIndexPath(table, ip);
    }
};

TableView::TableView(const Rect& frame, TableViewStyle style)
    : ScrollView(frame), table_(std::make_unique<State>(*this)) {
    setAlwaysBounceVertical(true);
    setStyle(style);
}

// Defined here because the unique pointer needs the complete State to delete it.
TableView::~TableView() = default;

TableViewStyle TableView::style() const { return table_->style; }

// Also puts the background colour and the header and footer heights back to the style's defaults,
// so values of one's own must be set after the style.
void TableView::setStyle(TableViewStyle style) {
    State& t = *table_;
    t.style = style;
    const bool grouped = style == TableViewStyle::Grouped;
    setBackgroundColor(grouped ? kGroupedBackground : Color::white());
    t.headerHeight = grouped ? kGroupGap : kPlainHeaderHeight;
    t.footerHeight = grouped ? kGroupGap : 0;
    t.invalidate();
}

std::shared_ptr<TableViewDataSource> TableView::dataSource() const { return table_->dataSource.lock(); }
void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource) {
    table_->dataSource = std::move(dataSource);
    table_->invalidate();
}

std::shared_ptr<TableViewDelegate> TableView::delegate() const { return table_->delegate.lock(); }
void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate) {
    // The scroll view gets a copy of the same delegate first, as the next line moves the pointer
    // away.
    ScrollView::setDelegate(delegate);
    table_->delegate = std::move(delegate);
    table_->invalidate();
}

double TableView::rowHeight() const { return table_->rowHeight; }
void TableView::setRowHeight(double height) {
    table_->rowHeight = height;
    table_->invalidate();
}
double TableView::sectionHeaderHeight() const { return table_->headerHeight; }
void TableView::setSectionHeaderHeight(double height) {
    table_->headerHeight = height;
    table_->invalidate();
}
double TableView::sectionFooterHeight() const { return table_->footerHeight; }
void TableView::setSectionFooterHeight(double height) {
    table_->footerHeight = height;
    table_->invalidate();
}

const std::shared_ptr<View>& TableView::backgroundView() const { return table_->background; }
void TableView::setBackgroundView(std::shared_ptr<View> view) {
    State& t = *table_;
    if (view == t.background) return;
    // The old view is removed only while it is still in this table; it may have been put elsewhere
    // since.
    if (t.background && t.background->superview() == this) t.background->removeFromSuperview();
    t.background = std::move(view);
    if (!t.background) return;
    // Index 0 keeps it under the rows; cellLayer counts on that place.
    insertSubview(t.background, 0);
    t.placeBackground();
}

// Hands over the cell that was retired last and forgets it; the table knows it again once the data
// source returns it for a row. Null means none is waiting and the caller has to make one.
std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    auto it = table_->pool.find(identifier);
    if (it == table_->pool.end() || it->second.empty()) return nullptr;
    auto cell = std::move(it->second.back());
    it->second.pop_back();
    return cell;
}

void TableView::reloadData() { table_->reload(); }

void TableView::reloadSections(const std::vector<int>& sections, TableViewRowAnimation animation) {
    table_->changeSections(sections, false, animation == TableViewRowAnimation::Fade);
}

void TableView::deleteSections(const std::vector<int>& sections, TableViewRowAnimation animation) {
    table_->changeSections(sections, true, animation == TableViewRowAnimation::Fade);
}

// Does not tell the delegate. Naming a row other than the selected one leaves the selection in
// place.
void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated) {
    State& t = *table_;
    if (t.selected == indexPath) t.selected.reset();
    if (auto cell = t.cellFor(indexPath)) cell->setSelected(false, animated);
}

std::optional<IndexPath> TableView::indexPathForSelectedRow() const { return table_->selected; }

// Tiles first, so the answer fits the current offset and data. A row that is not on screen gives
// null.
std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& indexPath) {
    table_->tile();
    return table_->cellFor(indexPath);
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() {
    table_->tile();
    std::vector<std::shared_ptr<TableViewCell>> out;
    for (auto& [ip, cell] : table_->cells) out.push_back(cell);
    return out;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() {
    table_->tile();
    std::vector<IndexPath> out;
    for (auto& [ip, cell] : table_->cells) out.push_back(ip);
    return out;
}

// Loads on demand, so the count can be asked before the first layout.
int TableView::numberOfSections() {
    if (!table_->loaded) table_->reload();
    return int(table_->sections.size());
}

int TableView::numberOfRowsInSection(int section) {
    if (!table_->loaded) table_->reload();
    if (section < 0 || section >= int(table_->sections.size())) return 0;
    return table_->sections[size_t(section)].rows();
}

// A path outside the table gives an empty rectangle.
Rect TableView::rectForRowAtIndexPath(const IndexPath& indexPath) {
    if (!table_->loaded) table_->reload();
    return table_->valid(indexPath) ? table_->rowRect(indexPath) : Rect();
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(const Point& point) {
    if (!table_->loaded) table_->reload();
    return table_->rowAt(point);
}

void TableView::layoutSubviews() {
    ScrollView::layoutSubviews();
    State& t = *table_;
    if (!t.loaded) {
        t.reload();
    } else {
        // A new size changes widths and margins but not the measured heights, so the rows are
        // placed again without asking the delegate. Headers off screen are skipped; tile places
        // them when they return.
        setContentSize({t.width(), contentSize().height});
        for (auto& [ip, cell] : t.cells) t.place(*cell, ip);
        for (auto& [s, v] : t.headers)
            if (v && v->superview() == this) t.placeHeader(s, *v);
    }
    t.placeBackground();
    t.tile();
}

void TableView::contentOffsetDidChange() {
    table_->placeBackground();
    table_->tile();
}

namespace {
// Without a pressed row this is false, so the handlers below pass the touches to the scroll view.
bool holds(const TouchSet& touches, const std::shared_ptr<Touch>& touch) {
    return touch && std::find(touches.begin(), touches.end(), touch) != touches.end();
}
}  // namespace

void TableView::touchesBegan(const TouchSet& touches, const Event& event) {
    State& t = *table_;
    // One row is pressed at a time, by the first touch of the set. A touch that takes a row stops
    // here; one on a header or a gap goes on to the scroll view.
    if (!t.selectTouch && !touches.empty()) {
        const auto& touch = touches.front();
        if (auto ip = indexPathForRowAtPoint(touch->locationInView(this))) {
            t.selectTouch = touch;
            t.touchRow = *ip;
            t.highlight(true);
            return;
        }
    }
    ScrollView::touchesBegan(touches, event);
}

void TableView::touchesMoved(const TouchSet& touches, const Event& event) {
    State& t = *table_;
    if (!holds(touches, t.selectTouch)) return ScrollView::touchesMoved(touches, event);
    // A reload during the press may have removed the row, so the path is checked before its
    // rectangle is read. Sliding off the row clears the highlight, and sliding back restores it.
    const bool inside = t.valid(t.touchRow) && t.rowRect(t.touchRow).contains(t.selectTouch->locationInView(this));
    t.highlight(inside);
}

void TableView::touchesEnded(const TouchSet& touches, const Event& event) {
    State& t = *table_;
    if (!holds(touches, t.selectTouch)) return ScrollView::touchesEnded(touches, event);
    // The delegate may release the table while it handles the selection.
    auto keep = weak_from_this().lock();
    // The press is over before the delegate hears of it, so its callback finds no finger still
    // held.
    const auto touch = std::exchange(t.selectTouch, nullptr);
    const bool inside = t.valid(t.touchRow) && t.rowRect(t.touchRow).contains(touch->locationInView(this));
    t.highlight(false);
    if (inside) t.select(t.touchRow);
}

void TableView::touchesCancelled(const TouchSet& touches, const Event& event) {
    State& t = *table_;
    if (!holds(touches, t.selectTouch)) return ScrollView::touchesCancelled(touches, event);
    // A cancelled press selects nothing and leaves an earlier selection as it was.
    t.highlight(false);
    t.selectTouch.reset();
}

}  // namespace platform::ui
