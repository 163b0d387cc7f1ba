#pragma once
// A button of a navigation bar: a title and an action, or a view of its own. A system item takes its
// title from the platform's localized strings. In a bar the plain and bordered styles both show a
// bordered button; the done style a blue one.

#include <functional>
#include <memory>
#include <string>

namespace platform::ui {

class View;

enum class BarButtonSystemItem { Done, Cancel };
enum class BarButtonItemStyle { Plain, Bordered, Done };

class BarButtonItem {
public:
    explicit BarButtonItem(std::string title = {}, std::function<void()> action = nullptr,
                           BarButtonItemStyle style = BarButtonItemStyle::Plain);
    explicit BarButtonItem(std::shared_ptr<View> customView);
    // Done comes in the done style, Cancel bordered.
    BarButtonItem(BarButtonSystemItem item, std::function<void()> action);

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    const std::function<void()>& action() const { return action_; }
    void setAction(std::function<void()> action);
    const std::shared_ptr<View>& customView() const { return customView_; }
    BarButtonItemStyle style() const { return style_; }
    void setStyle(BarButtonItemStyle style);

private:
    std::string title_;
    BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
    std::function<void()> action_;
    std::shared_ptr<View> customView_;
};

}  // namespace platform::ui
