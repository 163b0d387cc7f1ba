#include "platform/ui/BarButtonItem.h"

#include "platform/ui/internal/NavigationBar.h"

namespace platform::ui {

BarButtonItem::BarButtonItem(std::string title, std::function<void()> action)
    : title_(std::move(title)), action_(std::move(action)) {}

BarButtonItem::BarButtonItem(std::shared_ptr<View> customView) : customView_(std::move(customView)) {}

void BarButtonItem::setTitle(const std::string& title) {
    title_ = title;
    NavigationBar::itemsChanged();
}

void BarButtonItem::setAction(std::function<void()> action) { action_ = std::move(action); }

}  // namespace platform::ui
