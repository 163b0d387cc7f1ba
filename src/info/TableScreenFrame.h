#pragma once
// The frame that the developers and copyright screens share with the settings screens: the paper
// background "tableBg" and a clear grouped table over the whole root view. On a tablet the picture
// is the table's background view; on a phone it lies in the root view under the table.

#include <memory>

namespace platform::ui {
class TableView;
class TableViewDataSource;
class TableViewDelegate;
class View;
}  // namespace platform::ui

class TableScreenFrame {
public:
    // Fills root (its bounds, stretching with it); answers the table, which root owns.
    static std::shared_ptr<platform::ui::TableView> install(platform::ui::View& root, double rowHeight,
                                                            std::weak_ptr<platform::ui::TableViewDataSource> dataSource,
                                                            std::weak_ptr<platform::ui::TableViewDelegate> delegate);
};
