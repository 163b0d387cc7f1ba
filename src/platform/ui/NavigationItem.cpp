/*
 * Stores what a controller shows in the bar and notifies NavigationBar of changes. Each setter
 * stores the value before the notice, which names no item and goes out even when the value is
 * unchanged.
 */
#include "platform/ui/NavigationItem.h"

#include "platform/ui/internal/NavigationBar.h"

namespace platform::ui {

void NavigationItem::setTitle(const std::string& title) {
    title_ = title;
    NavigationBar::itemsChanged();
}

void NavigationItem::setBackBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    back_ = std::move(item);
    NavigationBar::itemsChanged();
}

void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    left_ = std::move(item);
    NavigationBar::itemsChanged();
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    right_ = std::move(item);
    NavigationBar::itemsChanged();
}

}  // namespace platform::ui
