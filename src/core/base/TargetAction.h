#pragma once
// A target and one of its operations, sent on an event (a tap, a swipe, a pressed button). The
// target is not kept alive: once it is gone nothing is sent.

#include <functional>
#include <memory>

template <class... Args>
class TargetAction {
public:
    TargetAction() = default;

    template <class T>
    TargetAction(const std::shared_ptr<T>& target, void (T::*action)(Args...)) {
        if (!target || !action) return;
        target_ = target;
        call_ = [action](void* t, Args... args) { (static_cast<T*>(t)->*action)(args...); };
    }

    // A target that still lives and an operation.
    bool isSet() const { return call_ && !target_.expired(); }

    // Answers whether it was sent.
    bool send(Args... args) const {
        auto target = target_.lock();
        if (!target || !call_) return false;
        auto call = call_;  // the operation may replace this pair
        call(target.get(), args...);
        return true;
    }

    void reset() {
        target_.reset();
        call_ = nullptr;
    }

private:
    std::weak_ptr<void> target_;
    std::function<void(void*, Args...)> call_;
};
