#pragma once
// Inside the UI layer only: a view that sees the touches beginning on it or inside it before the view
// they began in does (a scroll view), and takes the mouse wheel. The touch dispatch finds it through
// View::Impl::interceptor, walking up from the hit view.

#include <memory>

namespace platform::ui {

class Touch;
class View;

class ScrollInterceptor {
public:
    virtual ~ScrollInterceptor() = default;
    // A touch began on `hit`, this view or one inside it. Answers whether to watch it; a watched
    // touch is held: its view hears the began only when TouchDispatch::releaseHeld() is called or
    // when the touch ends first, unless TouchDispatch::takeFromContent() drops it.
    virtual bool touchBegan(const std::shared_ptr<Touch>& touch, View& hit) = 0;
    // Each before the touch's view hears of the change.
    virtual void touchMoved(const std::shared_ptr<Touch>& touch) = 0;
    virtual void touchEnded(const std::shared_ptr<Touch>& touch) = 0;
    virtual void touchCancelled(const std::shared_ptr<Touch>& touch) = 0;
    // Wheel notches, positive toward the content's end; answers whether it scrolled (or could have).
    virtual bool wheel(double notchesX, double notchesY) = 0;
};

}  // namespace platform::ui
