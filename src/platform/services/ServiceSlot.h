#pragma once
// One replaceable shared instance of a service interface: the local implementation is made on
// first use; tests may put in another.

#include <functional>
#include <memory>
#include <mutex>

namespace platform::services {

template <class Interface>
class ServiceSlot {
public:
    explicit ServiceSlot(std::function<std::shared_ptr<Interface>()> makeDefault) : make_(std::move(makeDefault)) {}

    std::shared_ptr<Interface> get() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!instance_) instance_ = make_();
        return instance_;
    }

    // nullptr goes back to the local implementation on the next use. Answers the previous one.
    std::shared_ptr<Interface> replace(std::shared_ptr<Interface> instance) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto previous = std::move(instance_);
        instance_ = std::move(instance);
        return previous;
    }

private:
    std::mutex mutex_;
    std::function<std::shared_ptr<Interface>()> make_;
    std::shared_ptr<Interface> instance_;
};

}  // namespace platform::services
