#pragma once
// What an interface file connects (see InterfaceFile.h): its owner, and the classes it makes that have
// outlets, actions or work to do once made. The defaults know no outlet and no operation and do
// nothing once made. Main thread only.

#include <memory>
#include <string>

namespace platform::ui {

class Control;
class View;

class InterfaceConnectable {
public:
    // An object of the file given to an outlet: one of the views it made, or its owner.
    class Reference {
    public:
        explicit Reference(std::shared_ptr<View> view) : view_(std::move(view)) {}
        explicit Reference(std::shared_ptr<InterfaceConnectable> owner) : owner_(std::move(owner)) {}

        // The object as a T (a view class, a delegate or target interface); nullptr when it is none,
        // or when it is an owner that was not given as shared (see InterfaceFile::load).
        template <class T>
        std::shared_ptr<T> as() const {
            if (view_) return std::dynamic_pointer_cast<T>(view_);
            return std::dynamic_pointer_cast<T>(owner_);
        }
        const std::shared_ptr<View>& view() const { return view_; }

    private:
        std::shared_ptr<View> view_;
        std::shared_ptr<InterfaceConnectable> owner_;
    };

    virtual ~InterfaceConnectable() = default;

    // Sets the named outlet (not owning, unless the receiver says otherwise). Answers whether the
    // name is an outlet of this receiver; an object of another class than the outlet's leaves it empty.
    virtual bool setOutlet(const std::string& /*name*/, const Reference& /*object*/) { return false; }
    // Makes the control send the named operation of this receiver on the events (a SelectorTable's
    // connect); answers whether the receiver has that operation.
    virtual bool connectAction(Control& /*control*/, const std::string& /*operation*/, unsigned /*events*/) {
        return false;
    }
    // Runs once for every object a file made, after all its subviews and every connection of the
    // file are in place.
    virtual void awakeFromInterfaceFile() {}
};

}  // namespace platform::ui
