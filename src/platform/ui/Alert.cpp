#include "platform/ui/Alert.h"

#include <deque>
#include <mutex>

#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"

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
        std::lock_guard<std::mutex> lock(gMutex);
        gQueue.push_back(std::move(r));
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
        r = std::move(gQueue.front());
        gQueue.pop_front();
    }
    if (r.callback) r.callback(buttonIndex);
    return true;
}

}  // namespace platform::ui
