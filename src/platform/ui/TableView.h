#pragma once
// A scroll view of rows in sections, plain or grouped. The data source tells the sections, rows,
// cells and header titles; the delegate heights, header views, the moment a cell is shown and the
// selected row. Only the rows on screen have cells: a cell leaving the screen gets prepareForReuse()
// and waits in the reuse pool under its reuse identifier until dequeueReusableCellWithIdentifier()
// hands it out again. Header views are as wide as the table, get their section's header height and
// are not clipped; they lie over the rows. Grouped, the rows of a section form a rounded white group
// set in from the sides; a table with a clear background shows its background view, or what lies
// beneath it, between the groups. Both are not owned. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"

namespace platform::ui {

class TableView;
class TableViewCell;

enum class TableViewStyle { Plain, Grouped };
enum class TableViewRowAnimation { None, Fade };

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView& /*tableView*/) { return 1; }
    virtual int numberOfRowsInSection(TableView& tableView, int section) = 0;
    virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) = 0;
    // The header's text when the delegate gives no header view; empty: no header text.
    virtual std::string titleForHeaderInSection(TableView& /*tableView*/, int /*section*/) { return {}; }
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    // Unset: the table's rowHeight.
    virtual std::optional<double> heightForRowAtIndexPath(TableView& /*tableView*/, const IndexPath& /*indexPath*/) {
        return std::nullopt;
    }
    // Unset: the table's sectionHeaderHeight, or room for the header text.
    virtual std::optional<double> heightForHeaderInSection(TableView& /*tableView*/, int /*section*/) {
        return std::nullopt;
    }
    virtual std::shared_ptr<View> viewForHeaderInSection(TableView& /*tableView*/, int /*section*/) { return nullptr; }
    // Just before the cell comes on screen, framed and placed.
    virtual void willDisplayCell(TableView& /*tableView*/, TableViewCell& /*cell*/, const IndexPath& /*indexPath*/) {}
    virtual void didSelectRowAtIndexPath(TableView& /*tableView*/, const IndexPath& /*indexPath*/) {}
};

class TableView : public ScrollView {
public:
    static constexpr double kRowHeight = 44;
    static constexpr double kTitleHeaderHeight = 40;  // least header height that shows a header text
    static constexpr double kFadeDuration = 0.3;      // of reloadSections and deleteSections

    explicit TableView(const Rect& frame = {}, TableViewStyle style = TableViewStyle::Plain);
    ~TableView() override;

    TableViewStyle style() const;
    // Also gives the style's background colour and header and footer heights, so it comes before
    // them (an interface file sets it first).
    void setStyle(TableViewStyle style);

    std::shared_ptr<TableViewDataSource> dataSource() const;
    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
    std::shared_ptr<TableViewDelegate> delegate() const;
    // Also the scroll view's delegate.
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate);

    double rowHeight() const;
    void setRowHeight(double height);
    double sectionHeaderHeight() const;  // plain 22 (headers with text only), grouped 10
    void setSectionHeaderHeight(double height);
    double sectionFooterHeight() const;  // plain 0, grouped 10
    void setSectionFooterHeight(double height);
    // Fills the table's visible area behind the rows; does not scroll.
    const std::shared_ptr<View>& backgroundView() const;
    void setBackgroundView(std::shared_ptr<View> view);

    // A pooled cell of that identifier, or nullptr.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    // Asks the data source and the delegate anew; clears the selection.
    void reloadData();
    // The data source already tells the new contents: the same number of sections for a reload, that
    // many fewer for a deletion. The sections' rows are replaced (a reload) or taken out (a deletion);
    // the other rows keep their cells and move to their new places.
    void reloadSections(const std::vector<int>& sections, TableViewRowAnimation animation);
    void deleteSections(const std::vector<int>& sections, TableViewRowAnimation animation);

    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);
    std::optional<IndexPath> indexPathForSelectedRow() const;

    // Of the rows on screen only.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(const IndexPath& indexPath);
    std::vector<std::shared_ptr<TableViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleRows();

    int numberOfSections();
    int numberOfRowsInSection(int section);
    // In the table's content coordinates.
    Rect rectForRowAtIndexPath(const IndexPath& indexPath);
    std::optional<IndexPath> indexPathForRowAtPoint(const Point& point);

    void layoutSubviews() override;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

protected:
    void contentOffsetDidChange() override;

private:
    struct State;
    std::unique_ptr<State> table_;
};

}  // namespace platform::ui
