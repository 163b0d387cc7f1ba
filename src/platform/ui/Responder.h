#pragma once
// Something that takes touches. The default handlers pass the touches to the next responder:
// a view's superview, or the controller whose root view it is; a controller's next responder is
// the superview of its view.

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
};

}  // namespace platform::ui
