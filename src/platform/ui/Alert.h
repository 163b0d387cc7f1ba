#pragma once
// Alerts: a title, a message, a cancel button and other buttons, and a callback with the pressed index
// (0 is the cancel button, then the other buttons in order). Safe to request from any thread: the alert
// is shown on the main thread, one at a time, in the order requested.

#include <functional>
#include <string>
#include <vector>

namespace platform::ui {

class Alert {
public:
    using Callback = std::function<void(int buttonIndex)>;

    static void show(const std::string& title, const std::string& message, const std::string& cancelButton,
                     const std::vector<std::string>& otherButtons = {}, Callback callback = nullptr);

    // What is on screen now (tests and the test driver).
    struct Visible {
        std::string title, message;
        std::vector<std::string> buttons;  // cancel first
    };
    static bool isVisible();
    static Visible visible();
    static size_t queuedCount();  // shown and waiting, the visible one included
    // Presses a button of the visible alert (main thread): the alert goes away, the next one shows,
    // then the callback runs. False when none is shown or the index names no button.
    static bool answer(int buttonIndex);
};

}  // namespace platform::ui
