#pragma once
// One finger on the screen, the same object from the moment it lands until it ends or is cancelled.
// The mouse is one touch.

#include <memory>

#include "platform/ui/Event.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Responder.h"

namespace platform::ui {

class View;
class Window;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

class Touch {
public:
    TouchPhase phase() const { return phase_; }
    double timestamp() const { return timestamp_; }  // Clock::now() of the last change
    int tapCount() const { return tapCount_; }
    // In the view's coordinates; nullptr gives window coordinates.
    Point locationInView(const View* view) const;
    Point previousLocationInView(const View* view) const;
    // The view the touch began in; it receives every later phase. Null once the touch is no
    // longer delivered (its view was removed or destroyed).
    std::shared_ptr<View> view() const { return view_.lock(); }
    Window* window() const { return window_; }  // null once the window is gone

    Touch(Window* window, const Point& location, int tapCount, double timestamp)
        : window_(window), location_(location), previous_(location), tapCount_(tapCount), timestamp_(timestamp) {}

private:
    friend class TouchDispatch;
    Window* window_;
    std::weak_ptr<View> view_;
    Point location_, previous_;  // window coordinates
    int tapCount_ = 1;
    double timestamp_ = 0;
    TouchPhase phase_ = TouchPhase::Began;
};

}  // namespace platform::ui
