#pragma once
// The way from the alphabet tables to the settings hub, a screen of a library above this one: the
// start-up gives the hub's factory here. Until it does, opening logs and does nothing.
// Main thread only.

#include <functional>
#include <memory>

namespace platform::ui {
class ViewController;
}

class SettingsLink {
public:
    using Factory = std::function<std::shared_ptr<platform::ui::ViewController>()>;

    // An empty factory unsets the link.
    static void setFactory(Factory factory);
    static bool isSet();

    // A new hub titled with the text of "SETTINGS", pushed animated onto the screen's navigation
    // controller; nullptr when the link is unset or the screen is in no navigation controller.
    static std::shared_ptr<platform::ui::ViewController> openFrom(platform::ui::ViewController& screen);
};
