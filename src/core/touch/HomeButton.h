#pragma once
// Kid mode's home button: docked small and faint in the top left corner; a tap expands it to full
// size at the top centre, a tap while expanded runs its action, and 3 s after expanding it docks
// itself again. It owns its two views (a tap area and the button inside it) but the owner takes them
// off screen before releasing it. Sizes double on a tablet. Main thread only.

#include <memory>

#include "core/touch/TapRecognizingView.h"
#include "core/base/TargetAction.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/Button.h"

class HomeButton : public std::enable_shared_from_this<HomeButton> {
public:
    static constexpr double kRedockDelay = 3.0;
    static constexpr double kMoveDuration = 0.5;

    // Adds the tap area to the view and docks it at once.
    static std::shared_ptr<HomeButton> initWithSuperView(platform::ui::View& superView);
    ~HomeButton();
    HomeButton(const HomeButton&) = delete;
    HomeButton& operator=(const HomeButton&) = delete;

    const std::shared_ptr<TapRecognizingView>& container() const { return container_; }
    const std::shared_ptr<platform::ui::Button>& button() const { return button_; }
    bool inDock() const { return inDock_; }

    // Told when the expanded button is tapped, with the home button; not kept alive.
    template <class T>
    void setTarget(const std::shared_ptr<T>& target, void (T::*action)(HomeButton*)) {
        targetAction_ = TargetAction<HomeButton*>(target, action);
    }

    void moveToDock(bool animated);
    void resizeFromDock(bool animated);
    // Re-places the tap area for a new width of the area around it (only the width counts).
    void setContainerRect(const platform::ui::Rect& rect);
    // The action of the tap area and of the button.
    void tapButton(platform::ui::View* sender);

private:
    HomeButton() = default;
    double scale() const;
    void applyDocked();
    void applyExpanded(double areaWidth);

    std::shared_ptr<TapRecognizingView> container_;
    std::shared_ptr<platform::ui::Button> button_;
    bool inDock_ = true;
    TargetAction<HomeButton*> targetAction_;
    std::shared_ptr<platform::Timer> redock_;
};
