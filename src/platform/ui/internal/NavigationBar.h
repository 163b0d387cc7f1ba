#pragma once
// Inside the UI layer only: the bar at the top of a navigation controller: the top screen's title,
// its left button or a back button to the screen beneath, and its right button.

#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace platform::ui {

class BarButtonItem;
class Button;
class Label;
class NavigationController;

class NavigationBar : public View {
public:
    explicit NavigationBar(NavigationController* owner);
    ~NavigationBar() override;

    // A title or button of some navigation item changed: every bar refreshes before it is drawn.
    static void itemsChanged();
    static double barHeight();  // 44 points on a tablet, 32 on a phone

    void layoutSubviews() override;

private:
    std::shared_ptr<View> makeItemView(const BarButtonItem& item);
    std::shared_ptr<View> makeBackButton(const std::string& title);
    NavigationController* owner_;
    std::shared_ptr<Label> title_;
    std::vector<std::shared_ptr<View>> items_;
};

}  // namespace platform::ui
