#pragma once
// Action sheets: a title and a column of buttons, the cancel button (when there is one) last, and a
// callback with the pressed index. Shown over everything, at the foot of the window, one at a time in
// the order requested (apart from alerts, which show over them); safe to request from any thread.

#include <functional>
#include <string>
#include <vector>

namespace platform::ui {

class ActionSheet {
public:
    using Callback = std::function<void(int buttonIndex)>;

    static void show(const std::string& title, const std::vector<std::string>& buttons, const std::string& cancelButton,
                     Callback callback = nullptr);

    // What is on screen now (tests and the test driver).
    struct Visible {
        std::string title;
        std::vector<std::string> buttons;  // the cancel button last
        int cancelButtonIndex = -1;        // -1: none
    };
    static bool isVisible();
    static Visible visible();
    static size_t queuedCount();  // shown and waiting, the visible one included
    // Presses a button of the visible sheet (main thread): the sheet goes away, the next one shows,
    // then the callback runs. False when none is shown or the index names no button.
    static bool answer(int buttonIndex);
};

}  // namespace platform::ui
