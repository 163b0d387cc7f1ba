/*
 * Plain data for a view controller: it shares ownership of its view and of the controller it
 * presents, while the navigation controller, the presenter and the window are bare pointers that
 * keep nothing alive.
 */
#pragma once
// Inside the UI layer only: a controller's state.

#include <memory>
#include <string>

#include "platform/ui/NavigationItem.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {

enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

struct ViewController::Impl {
    std::shared_ptr<View> view;
    std::string interfaceFileName;
    bool loading = false;
    NavigationItem item;
    NavigationController* navigation = nullptr;
    ViewController* presenting = nullptr;
    std::shared_ptr<ViewController> presented;
    Window* presentedIn = nullptr;
    Appearance appearance = Appearance::Disappeared;
};

}  // namespace platform::ui
