#pragma once
// Inside the UI layer only: turns the fingers of a window into touch objects and delivers their
// phases to the views they began in.

#include <map>
#include <memory>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/Touch.h"

namespace platform::ui {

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

private:
    void update(const std::vector<Input>& inputs, TouchPhase phase);
    void deliver(TouchPhase phase, const std::vector<std::shared_ptr<Touch>>& changed);
    Window* window_;
    std::map<int, std::shared_ptr<Touch>> active_;
};

}  // namespace platform::ui
