#pragma once
// A button of a navigation bar: a title and an action, or a view of its own.

#include <functional>
#include <memory>
#include <string>

namespace platform::ui {

class View;

class BarButtonItem {
public:
    explicit BarButtonItem(std::string title = {}, std::function<void()> action = nullptr);
    explicit BarButtonItem(std::shared_ptr<View> customView);

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    const std::function<void()>& action() const { return action_; }
    void setAction(std::function<void()> action);
    const std::shared_ptr<View>& customView() const { return customView_; }

private:
    std::string title_;
    std::function<void()> action_;
    std::shared_ptr<View> customView_;
};

}  // namespace platform::ui
