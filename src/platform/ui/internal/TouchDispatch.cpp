#include "platform/ui/internal/TouchDispatch.h"

#include <algorithm>

#include "platform/foundation/Clock.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace platform::ui {

std::shared_ptr<Touch> TouchDispatch::touch(int finger) const {
    auto it = active_.find(finger);
    return it == active_.end() ? nullptr : it->second;
}

void TouchDispatch::began(const std::vector<Input>& inputs) {
    const double now = Clock::now();
    // A finger that lands again without having lifted ends its old touch first.
    std::vector<int> stale;
    for (const auto& in : inputs)
        if (active_.count(in.finger)) stale.push_back(in.finger);
    if (!stale.empty()) cancelled(stale);

    std::vector<std::shared_ptr<Touch>> changed;
    std::vector<View*> takenNow;
    for (const auto& in : inputs) {
        auto touch = std::make_shared<Touch>(window_, in.location, std::max(1, in.tapCount), now);
        active_[in.finger] = touch;
        View* hit = window_->rootView()->hitTest(in.location);
        if (!hit) continue;
        if (!hit->isMultipleTouchEnabled()) {
            // A view that takes one touch gets only the first finger on it.
            bool busy = std::find(takenNow.begin(), takenNow.end(), hit) != takenNow.end();
            for (const auto& [finger, t] : active_)
                if (t != touch && t->view().get() == hit) busy = true;
            if (busy) continue;
        }
        takenNow.push_back(hit);
        touch->view_ = hit->weak_from_this();
        changed.push_back(touch);
    }
    deliver(TouchPhase::Began, changed);
}

void TouchDispatch::update(const std::vector<Input>& inputs, TouchPhase phase) {
    const double now = Clock::now();
    std::vector<std::shared_ptr<Touch>> changed;
    std::vector<int> fingers;
    for (const auto& in : inputs) {
        auto it = active_.find(in.finger);
        if (it == active_.end()) continue;
        auto& t = it->second;
        t->previous_ = t->location_;
        t->location_ = in.location;
        t->timestamp_ = now;
        t->phase_ = phase;
        fingers.push_back(in.finger);
        if (t->view()) changed.push_back(t);
    }
    deliver(phase, changed);
    if (phase == TouchPhase::Ended)
        for (int f : fingers) active_.erase(f);
}

void TouchDispatch::moved(const std::vector<Input>& inputs) { update(inputs, TouchPhase::Moved); }
void TouchDispatch::ended(const std::vector<Input>& inputs) { update(inputs, TouchPhase::Ended); }

void TouchDispatch::cancelled(const std::vector<int>& fingers) {
    const double now = Clock::now();
    std::vector<std::shared_ptr<Touch>> changed;
    for (int f : fingers) {
        auto it = active_.find(f);
        if (it == active_.end()) continue;
        it->second->phase_ = TouchPhase::Cancelled;
        it->second->timestamp_ = now;
        if (it->second->view()) changed.push_back(it->second);
    }
    deliver(TouchPhase::Cancelled, changed);
    for (int f : fingers) active_.erase(f);
}

void TouchDispatch::cancelAll() {
    std::vector<int> fingers;
    for (const auto& [f, t] : active_) fingers.push_back(f);
    cancelled(fingers);
}

void TouchDispatch::clear() {
    for (auto& [f, t] : active_) {
        t->view_.reset();
        t->window_ = nullptr;
    }
    active_.clear();
}

void TouchDispatch::cancelInView(View* view) {
    std::vector<int> fingers;
    for (const auto& [f, t] : active_) {
        // A touch whose end is being delivered (its handler removed the view) stays ended.
        if (t->phase_ == TouchPhase::Ended || t->phase_ == TouchPhase::Cancelled) continue;
        auto v = t->view();
        if (v && v->isDescendantOf(view)) fingers.push_back(f);
    }
    if (fingers.empty()) return;
    cancelled(fingers);
}

void TouchDispatch::deliver(TouchPhase phase, const std::vector<std::shared_ptr<Touch>>& changed) {
    if (changed.empty()) return;
    TouchSet all;
    for (const auto& [f, t] : active_) {
        if (std::find(changed.begin(), changed.end(), t) == changed.end() &&
            (t->phase_ == TouchPhase::Began || t->phase_ == TouchPhase::Moved))
            t->phase_ = TouchPhase::Stationary;
        all.push_back(t);
    }
    Event event(Clock::now(), all);
    // One call per view, with the view's touches of this change, in the order the views were met.
    std::vector<std::pair<std::shared_ptr<View>, TouchSet>> groups;
    for (const auto& t : changed) {
        auto v = t->view();
        if (!v) continue;
        auto g = std::find_if(groups.begin(), groups.end(), [&](const auto& p) { return p.first == v; });
        if (g == groups.end()) groups.push_back({v, {t}});
        else g->second.push_back(t);
    }
    for (auto& [view, touches] : groups) {
        switch (phase) {
            case TouchPhase::Began: view->touchesBegan(touches, event); break;
            case TouchPhase::Moved: view->touchesMoved(touches, event); break;
            case TouchPhase::Ended: view->touchesEnded(touches, event); break;
            case TouchPhase::Cancelled: view->touchesCancelled(touches, event); break;
            case TouchPhase::Stationary: break;
        }
    }
    if (phase == TouchPhase::Cancelled)
        for (const auto& t : changed) t->view_.reset();
}

}  // namespace platform::ui
