#pragma once
// Something that takes touches. The default handlers pass the touches to the next responder:
// a view's superview, or the controller whose root view it is; a controller's next responder is
// the superview of its view.
//
// A window has at most one first responder, which gets the keys; views that take text can be one.
// Only a view in a window becomes first responder; one that leaves its window resigns.

#include <memory>
#include <vector>

namespace platform::ui {

class Touch;
class Event;
using TouchSet = std::vector<std::shared_ptr<Touch>>;

class Responder {
public:
    virtual ~Responder() = default;
    virtual Responder* nextResponder() const { return nullptr; }

    virtual void touchesBegan(const TouchSet& touches, const Event& event);
    virtual void touchesMoved(const TouchSet& touches, const Event& event);
    virtual void touchesEnded(const TouchSet& touches, const Event& event);
    virtual void touchesCancelled(const TouchSet& touches, const Event& event);

    virtual bool canBecomeFirstResponder() const { return false; }
    // Answers whether it is the first responder afterwards; the one before resigns first.
    virtual bool becomeFirstResponder() { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    // Answers whether it is no longer the first responder.
    virtual bool resignFirstResponder() { return true; }
    virtual bool isFirstResponder() const { return false; }
};

}  // namespace platform::ui
