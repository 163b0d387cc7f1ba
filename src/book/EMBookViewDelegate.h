#pragma once
// Hears from the book: its page animations, the taps no page button took, and the touches it does not
// use. The optional calls do nothing unless overridden. Called on the main thread.

#include "book/BookTypes.h"
#include "platform/ui/Responder.h"

namespace platform::ui {
class Event;
}

class EMEAGLBookView;

class EMBookViewDelegate {
public:
    virtual ~EMBookViewDelegate();

    virtual void flipAnimationDidStart() = 0;
    // After the page stack has been updated.
    virtual void flipAnimationDidStop() = 0;
    // A tap no page button took, at view pixels.
    virtual void proceedTap(EMEAGLBookView& book, PointF point) = 0;

    // While a page is dragged, on every move.
    virtual void draggingBegan(EMEAGLBookView& book);
    virtual void touchesBegan(const platform::ui::TouchSet& touches, const platform::ui::Event& event,
                              EMEAGLBookView& book);
    virtual void touchesMoved(const platform::ui::TouchSet& touches, const platform::ui::Event& event,
                              EMEAGLBookView& book);
    virtual void touchesCancelled(const platform::ui::TouchSet& touches, const platform::ui::Event& event,
                                  EMEAGLBookView& book);
    virtual void touchesEnded(const platform::ui::TouchSet& touches, const platform::ui::Event& event,
                              EMEAGLBookView& book);
};
