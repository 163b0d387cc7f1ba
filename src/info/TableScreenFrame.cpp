/*
 * Builds the picture and the table to the root's size, then stacks them the way the device needs,
 * the table in front.
 */
#include "info/TableScreenFrame.h"

#include "core/base/Globals.h"
#include "core/cards/ImageHelpers.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"

using namespace platform::ui;

std::shared_ptr<TableView> TableScreenFrame::install(View& root, double rowHeight,
                                                     std::weak_ptr<TableViewDataSource> dataSource,
                                                     std::weak_ptr<TableViewDelegate> delegate) {
    const unsigned flexible = AutoresizingFlexibleWidth | AutoresizingFlexibleHeight;
    auto background = std::make_shared<ImageView>(root.bounds());
    background->setImage(ImageHelpers::imageWithResourceName("tableBg"));
    background->setAutoresizingMask(flexible);

    auto table = std::make_shared<TableView>(root.bounds(), TableViewStyle::Grouped);
    // A clear colour and the non-opaque flag together let the picture show through the table.
    table->setBackgroundColor(Color::clear());
    table->setOpaque(false);
    table->setAutoresizingMask(flexible);
    table->setDataSource(std::move(dataSource));
    table->setDelegate(std::move(delegate));
    table->setRowHeight(rowHeight);
    if (isIpad) table->setBackgroundView(background);
    else root.addSubview(background);
    // On a phone this must follow the picture, since a later subview is drawn over an earlier one.
    root.addSubview(table);
    return table;
}
