#pragma once
// Inside the UI layer only: turns the fingers of a window into touch objects and delivers their
// phases to the views they began in. A touch that begins inside a scroll view is shown to it first
// (ScrollInterceptor), which may hold back the view's began or take the touch from the view.

#include <map>
#include <memory>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/Touch.h"

namespace platform::ui {

class ScrollInterceptor;
class View;
class Window;

class TouchDispatch {
public:
    struct Input {
        int finger = 0;
        Point location;  // window points
        int tapCount = 1;
    };

    explicit TouchDispatch(Window* window) : window_(window) {}

    void began(const std::vector<Input>& inputs);
    void moved(const std::vector<Input>& inputs);
    void ended(const std::vector<Input>& inputs);
    void cancelled(const std::vector<int>& fingers);
    void cancelAll();
    // Forgets every touch without telling anyone (the window is going away).
    void clear();
    // Cancels the touches delivered to the view or its subviews; they are not delivered again.
    void cancelInView(View* view);
    std::shared_ptr<Touch> touch(int finger) const;
    bool isDown(int finger) const { return active_.count(finger) != 0; }

    // The mouse wheel at a window point: the innermost scroll view under it that can scroll takes it.
    void wheel(const Point& location, double notchesX, double notchesY);

    // For interceptors. A held touch: its view has not heard its began yet.
    bool isHeld(const Touch& touch) const;
    // The view hears the held began now.
    void releaseHeld(const std::shared_ptr<Touch>& touch);
    // The view hears no more of the touch: a held began is dropped, a touch in progress cancelled.
    // The touch stays down for its interceptor.
    void takeFromContent(const std::shared_ptr<Touch>& touch);

private:
    struct Intercept {
        std::weak_ptr<View> view;  // the interceptor's view; the interceptor lives as long
        ScrollInterceptor* interceptor = nullptr;
        bool held = true;
    };
    void update(const std::vector<Input>& inputs, TouchPhase phase);
    void deliver(TouchPhase phase, const std::vector<std::shared_ptr<Touch>>& changed);
    bool intercept(const std::shared_ptr<Touch>& touch, View& hit);
    Intercept* interceptOf(const Touch& touch);
    // Delivers a phase to the touch's view alone, the touch showing that phase meanwhile.
    void deliverOne(const std::shared_ptr<Touch>& touch, TouchPhase phase);
    Window* window_;
    std::map<int, std::shared_ptr<Touch>> active_;
    std::map<const Touch*, Intercept> intercepts_;
};

}  // namespace platform::ui
