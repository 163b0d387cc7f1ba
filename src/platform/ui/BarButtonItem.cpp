/*
 * Keeps the content of one bar button. A new title or style is announced through
 * NavigationBar::itemsChanged(), while a new action is just stored.
 */
#include "platform/ui/BarButtonItem.h"

#include "platform/foundation/LocalizedStrings.h"
#include "platform/ui/internal/NavigationBar.h"

namespace platform::ui {

BarButtonItem::BarButtonItem(std::string title, std::function<void()> action, BarButtonItemStyle style)
    : title_(std::move(title)), style_(style), action_(std::move(action)) {}

// Title and action stay empty, so customView() is what tells such an item apart.
BarButtonItem::BarButtonItem(std::shared_ptr<View> customView) : customView_(std::move(customView)) {}

// The title is looked up once, here, so a later change of language does not reach an existing
// item.
BarButtonItem::BarButtonItem(BarButtonSystemItem item, std::function<void()> action)
    : BarButtonItem(LocalizedStrings::get(item == BarButtonSystemItem::Done ? "PLATFORM_BAR_DONE" : "PLATFORM_BAR_CANCEL"),
                    std::move(action),
                    item == BarButtonSystemItem::Done ? BarButtonItemStyle::Done : BarButtonItemStyle::Bordered) {}

void BarButtonItem::setStyle(BarButtonItemStyle style) {
    style_ = style;
    NavigationBar::itemsChanged();
}

void BarButtonItem::setTitle(const std::string& title) {
    title_ = title;
    NavigationBar::itemsChanged();
}

void BarButtonItem::setAction(std::function<void()> action) { action_ = std::move(action); }

}  // namespace platform::ui
