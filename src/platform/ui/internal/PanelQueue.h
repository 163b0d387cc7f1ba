#pragma once
// Inside the UI layer only: the queue behind alerts and action sheets. Requests may come from any
// thread; they are queued on the main thread and shown one at a time, in order.

#include <deque>
#include <functional>
#include <mutex>
#include <utility>

#include "platform/foundation/MainThread.h"
#include "platform/ui/internal/WindowInternal.h"

namespace platform::ui {

template <typename Content>
class PanelQueue {
public:
    using Callback = std::function<void(int buttonIndex)>;

    // Queues the request on the main thread; `queued` runs there first (it logs what is shown).
    void request(Content content, Callback callback, std::function<void(const Content&)> queued) {
        MainThread::post([this, content = std::move(content), callback = std::move(callback), queued]() mutable {
            if (queued) queued(content);
            bool first;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                queue_.push_back({std::move(content), std::move(callback)});
                first = queue_.size() == 1;
            }
            if (first) alertQueueChanged();
        });
    }

    bool isVisible() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return !queue_.empty();
    }
    Content visible() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return queue_.empty() ? Content{} : queue_.front().content;
    }
    size_t count() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return queue_.size();
    }

    // Main thread: presses a button of the visible request among `buttons` (a request without
    // buttons takes any index): it goes away, the next one shows, then its callback runs.
    template <typename ButtonCount>
    bool answer(int buttonIndex, ButtonCount buttons) {
        Request r;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (queue_.empty()) return false;
            const size_t n = buttons(queue_.front().content);
            if (n > 0 && (buttonIndex < 0 || size_t(buttonIndex) >= n)) return false;
            r = std::move(queue_.front());
            queue_.pop_front();
        }
        alertQueueChanged();
        if (r.callback) r.callback(buttonIndex);
        return true;
    }

private:
    struct Request {
        Content content;
        Callback callback;
    };
    mutable std::mutex mutex_;
    std::deque<Request> queue_;
};

}  // namespace platform::ui
