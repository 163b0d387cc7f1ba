#pragma once
// What a controller shows in the navigation bar while it is on top: a title, a left and a right
// button; and its back button, shown by the controller pushed over it (its title is the back title).

#include <memory>
#include <string>

#include "platform/ui/BarButtonItem.h"

namespace platform::ui {

class NavigationItem {
public:
    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);

    const std::shared_ptr<BarButtonItem>& backBarButtonItem() const { return back_; }
    void setBackBarButtonItem(std::shared_ptr<BarButtonItem> item);
    // The back button's title, or empty when the title serves.
    std::string backTitle() const { return back_ ? back_->title() : std::string(); }

    const std::shared_ptr<BarButtonItem>& leftBarButtonItem() const { return left_; }
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item);
    const std::shared_ptr<BarButtonItem>& rightBarButtonItem() const { return right_; }
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item);

private:
    std::string title_;
    std::shared_ptr<BarButtonItem> back_, left_, right_;
};

}  // namespace platform::ui
