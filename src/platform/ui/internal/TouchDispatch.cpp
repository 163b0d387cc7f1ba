/*
 * Follows each finger from landing to lifting or cancelling as one Touch in active_, and delivers
 * its phases to the view hit when it landed. A touch accepted by a scroll interceptor also has an
 * entry in intercepts_ and starts held: the interceptor sees its changes first, and the view hears
 * nothing until the touch is released or lifted. Handlers and interceptors may call back in and
 * change both maps, so entries are looked up again after calling out. The keys of intercepts_ are
 * bare addresses of touches that active_ keeps alive, so an intercept is erased before its touch.
 */
#include "platform/ui/internal/TouchDispatch.h"

#include <algorithm>

#include "platform/foundation/Clock.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/internal/ScrollInterceptor.h"
#include "platform/ui/internal/ViewInternal.h"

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
        // The touch is recorded even if no view takes it; it then has no view and its later phases
        // go to nobody, but the finger still counts as down.
        auto touch = std::make_shared<Touch>(window_, in.location, std::max(1, in.tapCount), now);
        active_[in.finger] = touch;
        View* hit = window_->rootView()->hitTest(in.location);
        if (!hit) continue;
        // An exclusive-touch view tracking a touch keeps new ones from every other view, and gets
        // none while another view tracks one.
        bool shut = false;
        // The rule works both ways: either view being exclusive shuts the new touch out. Touches
        // on the same view pass here and are left to the multiple-touch check.
        for (const auto& [finger, t] : active_) {
            auto other = t->view();
            if (t != touch && other && other.get() != hit && (other->exclusiveTouch() || hit->exclusiveTouch())) shut = true;
        }
        if (shut) continue;
        if (!hit->isMultipleTouchEnabled()) {
            // A view that takes one touch gets only the first finger on it.
            bool busy = std::find(takenNow.begin(), takenNow.end(), hit) != takenNow.end();
            for (const auto& [finger, t] : active_)
                if (t != touch && t->view().get() == hit) busy = true;
            if (busy) continue;
        }
        takenNow.push_back(hit);
        // A weak reference: a touch does not keep its view alive.
        touch->view_ = hit->weak_from_this();
        // A held touch is left out of this delivery; its began comes from releaseHeld() or when
        // the finger lifts.
        if (intercept(touch, *hit)) continue;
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
        auto t = it->second;  // a copy: handlers may change the map
        // Saved before the new location overwrites it, so handlers can compute the distance moved.
        t->previous_ = t->location_;
        t->location_ = in.location;
        t->timestamp_ = now;
        t->phase_ = phase;
        // Noted even when the touch has no view, so that a lifted finger is forgotten below in
        // every case.
        fingers.push_back(in.finger);
        if (Intercept* ic = interceptOf(*t)) {
            // Keeps the scroll view, and with it the interceptor, alive should the callback let go
            // of it.
            auto keep = ic->view.lock();
            if (phase == TouchPhase::Ended) ic->interceptor->touchEnded(t);
            else ic->interceptor->touchMoved(t);
        }
        // The interceptor may just have taken the touch from its view.
        if (!t->view()) continue;
        if (Intercept* ic = interceptOf(*t); ic && ic->held) {
            // While held, moves reach only the interceptor. A quick tap that was never released
            // gets its began here and its ended in the common delivery below.
            if (phase != TouchPhase::Ended) continue;
            // Lifted before its view heard of it: the began comes first.
            ic->held = false;
            deliverOne(t, TouchPhase::Began);
            // The began handler may have removed the view, which cancels the touch.
            if (!t->view()) continue;
        }
        changed.push_back(t);
    }
    deliver(phase, changed);
    // Forgotten only after delivery, so the event still lists the lifted touches. A handler may
    // have removed an entry already, hence the new lookup.
    if (phase == TouchPhase::Ended)
        for (int f : fingers) {
            auto it = active_.find(f);
            if (it == active_.end()) continue;
            intercepts_.erase(it->second.get());
            active_.erase(it);
        }
}

void TouchDispatch::moved(const std::vector<Input>& inputs) { update(inputs, TouchPhase::Moved); }
void TouchDispatch::ended(const std::vector<Input>& inputs) { update(inputs, TouchPhase::Ended); }

void TouchDispatch::cancelled(const std::vector<int>& fingers) {
    const double now = Clock::now();
    std::vector<std::shared_ptr<Touch>> changed;
    for (int f : fingers) {
        auto it = active_.find(f);
        if (it == active_.end()) continue;
        auto t = it->second;
        // Set before anyone is told, so that cancelInView(), called from a handler, passes over
        // this touch.
        t->phase_ = TouchPhase::Cancelled;
        t->timestamp_ = now;
        if (Intercept* ic = interceptOf(*t)) {
            auto keep = ic->view.lock();
            ic->interceptor->touchCancelled(t);
        }
        // A view that never heard the began hears nothing.
        if (Intercept* ic = interceptOf(*t); ic && ic->held) t->view_.reset();
        if (t->view()) changed.push_back(t);
    }
    deliver(TouchPhase::Cancelled, changed);
    for (int f : fingers) {
        auto it = active_.find(f);
        if (it == active_.end()) continue;
        intercepts_.erase(it->second.get());
        active_.erase(it);
    }
}

void TouchDispatch::cancelAll() {
    // Collected first, as cancelled() erases from the map being walked.
    std::vector<int> fingers;
    for (const auto& [f, t] : active_) fingers.push_back(f);
    cancelled(fingers);
}

void TouchDispatch::clear() {
    // Others may still hold these touches, so each is cut off from its view and from the window
    // that is going away.
    for (auto& [f, t] : active_) {
        t->view_.reset();
        t->window_ = nullptr;
    }
    active_.clear();
    intercepts_.clear();
}

void TouchDispatch::cancelInView(View* view) {
    // Only sorted here and acted on after the loop, as the handlers called may change active_. If
    // a row inside a scroll view goes, the row loses the touch and scrolling goes on; if the
    // scroll view goes too, the whole touch is cancelled.
    std::vector<int> fingers;
    std::vector<std::shared_ptr<Touch>> fromContent;
    for (const auto& [f, t] : active_) {
        // A touch whose end is being delivered (its handler removed the view) stays ended.
        if (t->phase_ == TouchPhase::Ended || t->phase_ == TouchPhase::Cancelled) continue;
        auto v = t->view();
        const bool contentGoes = v && v->isDescendantOf(view);
        if (Intercept* ic = interceptOf(*t)) {
            // The content may go while the scroll view around it keeps following the finger.
            auto scroller = ic->view.lock();
            if (scroller && scroller->isDescendantOf(view)) fingers.push_back(f);
            else if (contentGoes) fromContent.push_back(t);
        } else if (contentGoes) {
            fingers.push_back(f);
        }
    }
    for (const auto& t : fromContent) takeFromContent(t);
    if (!fingers.empty()) cancelled(fingers);
}

void TouchDispatch::wheel(const Point& location, double notchesX, double notchesY) {
    View* hit = window_->rootView()->hitTest(location);
    // Goes outwards from the view hit: an interceptor that returns false leaves the notches to the
    // next one around it.
    for (View* v = hit; v; v = v->superview()) {
        ScrollInterceptor* i = v->impl().interceptor;
        if (!i) continue;
        auto keep = v->weak_from_this().lock();
        if (i->wheel(notchesX, notchesY)) return;
    }
}

bool TouchDispatch::intercept(const std::shared_ptr<Touch>& touch, View& hit) {
    // The innermost interceptor that accepts the touch gets it, and those further out are not
    // asked.
    for (View* v = &hit; v; v = v->superview()) {
        ScrollInterceptor* i = v->impl().interceptor;
        if (!i) continue;
        std::weak_ptr<View> weak = v->weak_from_this();
        if (weak.expired()) continue;  // not owned by a shared_ptr: its lifetime cannot be followed
        if (!i->touchBegan(touch, hit)) continue;
        intercepts_[touch.get()] = {weak, i, true};
        return true;
    }
    return false;
}

TouchDispatch::Intercept* TouchDispatch::interceptOf(const Touch& touch) {
    auto it = intercepts_.find(&touch);
    if (it == intercepts_.end()) return nullptr;
    // An entry whose view is gone is dropped here, as its interceptor pointer is no longer valid.
    // The pointer returned holds only until the entry is erased, so callers fetch it again after a
    // callback.
    if (it->second.view.expired()) {
        intercepts_.erase(it);
        return nullptr;
    }
    return &it->second;
}

bool TouchDispatch::isHeld(const Touch& touch) const {
    auto it = intercepts_.find(&touch);
    // Being const, this cannot drop a dead entry as interceptOf() does, so it tests for one
    // itself.
    return it != intercepts_.end() && it->second.held && !it->second.view.expired();
}

void TouchDispatch::releaseHeld(const std::shared_ptr<Touch>& touch) {
    Intercept* ic = interceptOf(*touch);
    if (!ic || !ic->held) return;
    // Cleared before delivery, so a handler that calls back in cannot cause a second began.
    ic->held = false;
    if (touch->view()) deliverOne(touch, TouchPhase::Began);
}

void TouchDispatch::takeFromContent(const std::shared_ptr<Touch>& touch) {
    Intercept* ic = interceptOf(*touch);
    if (!ic) return;
    if (ic->held) {
        ic->held = false;
        // The view never heard a began, so it gets no cancel. The intercept stays, and the
        // interceptor goes on following the finger.
        touch->view_.reset();
        return;
    }
    if (touch->view()) deliverOne(touch, TouchPhase::Cancelled);  // which forgets the view
}

void TouchDispatch::deliverOne(const std::shared_ptr<Touch>& touch, TouchPhase phase) {
    // Restored afterwards because the touch may be in the middle of another phase: a held touch
    // being lifted goes from Ended to Began and back, and then its ended is delivered.
    const TouchPhase was = touch->phase_;
    touch->phase_ = phase;
    deliver(phase, {touch});
    touch->phase_ = was;
}

void TouchDispatch::deliver(TouchPhase phase, const std::vector<std::shared_ptr<Touch>>& changed) {
    if (changed.empty()) return;
    TouchSet all;
    // Touches outside this change become stationary: if fingers 1 and 2 moved and now only 2
    // moves, 1 turns Stationary. Ended and cancelled touches keep their phase.
    for (const auto& [f, t] : active_) {
        if (std::find(changed.begin(), changed.end(), t) == changed.end() &&
            (t->phase_ == TouchPhase::Began || t->phase_ == TouchPhase::Moved))
            t->phase_ = TouchPhase::Stationary;
        all.push_back(t);
    }
    Event event(Clock::now(), all);
    // One call per view, with the view's touches of this change, in the order the views were met.
    std::vector<std::pair<std::shared_ptr<View>, TouchSet>> groups;
    // The groups hold their views strongly, so a view lives through the calls even if a handler
    // removes it. Two fingers on one view make one call with both touches.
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
    // After a cancel the touch has no view, so later phases cannot reach it, even if an
    // interceptor still follows the finger.
    if (phase == TouchPhase::Cancelled)
        for (const auto& t : changed) t->view_.reset();
}

}  // namespace platform::ui
