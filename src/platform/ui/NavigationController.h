#pragma once
// A stack of screens: the top one is shown under an optional navigation bar. Push and pop slide
// the screens (or switch at once); the screens get their appearance calls in the phone platform's
// order. Its view fills the window.

#include <memory>
#include <vector>

#include "platform/ui/ViewController.h"

namespace platform::ui {

class NavigationController : public ViewController {
public:
    explicit NavigationController(std::shared_ptr<ViewController> root);
    ~NavigationController() override;

    // A controller already on a stack, or presented, is not pushed.
    void pushViewController(std::shared_ptr<ViewController> controller, bool animated);
    // The popped controller, or nullptr when only the root is left.
    std::shared_ptr<ViewController> popViewController(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
    // Replaces the whole stack; the new top is shown as by a push (or a pop when it was on the stack).
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated);
    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const;
    ViewController* topViewController() const;
    // The top controller, or the screen it presented.
    ViewController* visibleViewController() const;

    bool isNavigationBarHidden() const;
    void setNavigationBarHidden(bool hidden, bool animated);

    void loadView() override;
    void beginAppearance(bool appearing, bool animated) override;
    void endAppearance(bool animated) override;
    ViewController* visibleChild() override { return topViewController(); }

    struct NavImpl;

private:
    void show(std::shared_ptr<ViewController> from, std::shared_ptr<ViewController> to, bool animated, bool forward,
              std::vector<std::shared_ptr<ViewController>> released);
    void placeBar(bool animated);
    std::unique_ptr<NavImpl> nav_;
};

}  // namespace platform::ui
