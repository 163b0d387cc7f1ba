/*
 * Turns each request into a Visible record and hands it to one process-wide PanelQueue. The
 * queries and answer() read that same queue, so no other state is kept here.
 */
#include "platform/ui/Alert.h"

#include "platform/foundation/Log.h"
#include "platform/ui/internal/PanelQueue.h"

namespace platform::ui {

namespace {
PanelQueue<Alert::Visible>& queue() {
    // Allocated once and never deleted, so the queue still exists while static objects are
    // destroyed at exit.
    static auto* q = new PanelQueue<Alert::Visible>;
    return *q;
}
}  // namespace

void Alert::show(const std::string& title, const std::string& message, const std::string& cancelButton,
                 const std::vector<std::string>& otherButtons, Callback callback) {
    Visible content;
    content.title = title;
    content.message = message;
    // An empty cancel title adds no button, so with others "A" and "B" the list is A at 0, B at 1.
    if (!cancelButton.empty()) content.buttons.push_back(cancelButton);
    for (const auto& b : otherButtons) content.buttons.push_back(b);
    queue().request(std::move(content), std::move(callback), [](const Visible& a) {
        Log::printf("alert: %s: %s", a.title.c_str(), a.message.c_str());
    });
}

bool Alert::isVisible() { return queue().isVisible(); }
Alert::Visible Alert::visible() { return queue().visible(); }
size_t Alert::queuedCount() { return queue().count(); }

bool Alert::answer(int buttonIndex) {
    return queue().answer(buttonIndex, [](const Visible& a) { return a.buttons.size(); });
}

}  // namespace platform::ui
