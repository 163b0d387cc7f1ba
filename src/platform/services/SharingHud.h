#pragma once
// The sharing kit's activity indicator: a dark rounded box in the middle of the window with a
// large white spinner and the text of what is being sent. Main thread only.

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace platform::ui {
class ActivityIndicatorView;
class Label;
}  // namespace platform::ui

namespace platform::services {

class SharingHud : public ui::View {
public:
    static constexpr double kSide = 160;

    SharingHud();

    // Shows the box with the text over the key window's content, with a turning spinner; without
    // a key window there is nothing to show it on.
    void showWithText(const std::string& text);
    void hide();

    std::string text() const;
    const ui::ActivityIndicatorView& spinner() const { return *spinner_; }

private:
    std::shared_ptr<ui::ActivityIndicatorView> spinner_;
    std::shared_ptr<ui::Label> label_;
};

}  // namespace platform::services
