#pragma once
// Hears from the book: its page animations, the taps no page button took, and the touches it does not
// use; names the operations its page buttons run. The optional calls do nothing unless overridden.
// Called on the main thread.

#include <string>

#include "book/BookTypes.h"
#include "core/base/TargetAction.h"
#include "platform/ui/Responder.h"

namespace platform::ui {
class Event;
}

class EMEAGLBookView;
class EMEAGLPageView;

class EMBookViewDelegate {
public:
    virtual ~EMBookViewDelegate();

    virtual void flipAnimationDidStart() = 0;
    // After the page stack has been updated.
    virtual void flipAnimationDidStop() = 0;
    // A tap no page button took, at view pixels.
    virtual void proceedTap(EMEAGLBookView& book, PointF point) = 0;

    // The operation a page button's layout entry names ("goNext:"), bound to this delegate with the page
    // as sender; an unset one when the delegate has none of that name (the button is then inert). Asked
    // when a page builds its buttons. Owners answer from a fixed table of their own, a
    // SelectorTable<Owner, EMEAGLPageView*>. None by default.
    virtual TargetAction<EMEAGLPageView*> pageButtonAction(const std::string& name);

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
