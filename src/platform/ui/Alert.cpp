#include "platform/ui/Alert.h"

#include <deque>
#include <mutex>

#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/ui/internal/WindowInternal.h"

namespace platform::ui {

namespace {
struct Request {
    Alert::Visible content;
    Alert::Callback callback;
};
std::mutex gMutex;
std::deque<Request> gQueue;
}  // namespace

void Alert::show(const std::string& title, const std::string& message, const std::string& cancelButton,
                 const std::vector<std::string>& otherButtons, Callback callback) {
    Request r;
    r.content.title = title;
    r.content.message = message;
    if (!cancelButton.empty()) r.content.buttons.push_back(cancelButton);
    for (const auto& b : otherButtons) r.content.buttons.push_back(b);
    r.callback = std::move(callback);
    MainThread::post([r = std::move(r)]() mutable {
        Log::printf("alert: %s: %s", r.content.title.c_str(), r.content.message.c_str());
        bool first;
        {
            std::lock_guard<std::mutex> lock(gMutex);
            gQueue.push_back(std::move(r));
            first = gQueue.size() == 1;
        }
        if (first) alertQueueChanged();
    });
}

bool Alert::isVisible() {
    std::lock_guard<std::mutex> lock(gMutex);
    return !gQueue.empty();
}

Alert::Visible Alert::visible() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gQueue.empty() ? Visible{} : gQueue.front().content;
}

size_t Alert::queuedCount() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gQueue.size();
}

bool Alert::answer(int buttonIndex) {
    Request r;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        if (gQueue.empty()) return false;
        const auto& buttons = gQueue.front().content.buttons;
        // An index that names no button leaves the alert up; an alert without buttons takes any.
        if (!buttons.empty() && (buttonIndex < 0 || size_t(buttonIndex) >= buttons.size())) return false;
        r = std::move(gQueue.front());
        gQueue.pop_front();
    }
    alertQueueChanged();
    if (r.callback) r.callback(buttonIndex);
    return true;
}

}  // namespace platform::ui
