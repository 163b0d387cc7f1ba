#pragma once
// Named notifications, delivered synchronously on the posting thread.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace platform {

struct Notification {
    std::string name;
    const void* object = nullptr;  // the sender, compared by address only
    Value userInfo;
};

class NotificationCenter;

// Removes its observer when destroyed or reset, after any delivery in flight to it on another thread
// has returned. Keep it as a member of the observing object.
class ObserverToken {
public:
    ObserverToken() = default;
    ObserverToken(ObserverToken&& other) noexcept;
    ObserverToken& operator=(ObserverToken&& other) noexcept;
    ObserverToken(const ObserverToken&) = delete;
    ObserverToken& operator=(const ObserverToken&) = delete;
    ~ObserverToken();
    void reset();
    explicit operator bool() const { return id_ != 0; }

private:
    friend class NotificationCenter;
    ObserverToken(NotificationCenter* center, uint64_t id) : center_(center), id_(id) {}
    NotificationCenter* center_ = nullptr;
    uint64_t id_ = 0;
};

class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // sender nullptr observes every sender; an empty name observes every notification.
    [[nodiscard]] ObserverToken addObserver(const std::string& name, const void* sender, Handler handler);
    // Owner-keyed form: removeObserver(owner) removes all that the owner added.
    void addObserver(const void* owner, const std::string& name, const void* sender, Handler handler);
    void removeObserver(const void* owner);
    void removeObserver(const void* owner, const std::string& name);

    void post(const std::string& name, const void* object = nullptr, const Value& userInfo = Value());

    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;

private:
    friend class ObserverToken;
    struct Entry;
    uint64_t add(const void* owner, const std::string& name, const void* sender, Handler handler);
    void removeIf(const std::function<bool(const Entry&)>& match);

    std::mutex mutex_;
    uint64_t nextId_ = 1;
    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace platform
