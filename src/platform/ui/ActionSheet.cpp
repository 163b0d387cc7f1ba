/*
 * Puts action sheets into one process-wide PanelQueue and passes questions and answers on to it.
 * show builds the content with the cancel button appended, and the queue keeps it together with
 * its callback until answer.
 */
#include "platform/ui/ActionSheet.h"

#include "platform/foundation/Log.h"
#include "platform/ui/internal/PanelQueue.h"

namespace platform::ui {

namespace {
PanelQueue<ActionSheet::Visible>& queue() {
    static auto* q = new PanelQueue<ActionSheet::Visible>;
    return *q;
}
}  // namespace

void ActionSheet::show(const std::string& title, const std::vector<std::string>& buttons,
                       const std::string& cancelButton, Callback callback) {
    Visible content;
    content.title = title;
    content.buttons = buttons;
    if (!cancelButton.empty()) {
        // The index is taken before the push: two buttons and a cancel button give index 2. An
        // empty cancel text leaves it at -1.
        content.cancelButtonIndex = int(content.buttons.size());
        content.buttons.push_back(cancelButton);
    }
    queue().request(std::move(content), std::move(callback), [](const Visible& s) {
        Log::printf("action sheet: %s", s.title.c_str());
    });
}

bool ActionSheet::isVisible() { return queue().isVisible(); }
ActionSheet::Visible ActionSheet::visible() { return queue().visible(); }
size_t ActionSheet::queuedCount() { return queue().count(); }

bool ActionSheet::answer(int buttonIndex) {
    // The queue gets the button count as a function of the sheet, to check the index against.
    return queue().answer(buttonIndex, [](const Visible& s) { return s.buttons.size(); });
}

}  // namespace platform::ui
