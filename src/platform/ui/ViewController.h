#pragma once
// A screen: it owns a root view, made on first use (loadView, then viewDidLoad), and is told when
// the view comes on and goes off screen, as the phone platform tells it: when one screen replaces
// another, the old one's viewWillDisappear and the new one's viewWillAppear come first, then, after
// the transition, the old one's viewDidDisappear and the new one's viewDidAppear.
// A controller made with an interface file's name loads its view from that file (InterfaceFile.h),
// itself the owner: the file's owner outlet "view" is the root view.
// Make controllers with std::make_shared. Main thread only.

#include <memory>
#include <string>

#include "platform/ui/InterfaceConnectable.h"
#include "platform/ui/InterfaceOrientation.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Responder.h"

namespace platform::ui {

class NavigationController;
class View;
class Window;

class ViewController : public Responder,
                       public InterfaceConnectable,
                       public std::enable_shared_from_this<ViewController> {
public:
    ViewController();
    // initWithNibName: the view comes from the named interface file.
    explicit ViewController(std::string interfaceFileName);
    ~ViewController() override;
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // The root view, loaded on first use.
    const std::shared_ptr<View>& view();
    bool isViewLoaded() const;
    void setView(std::shared_ptr<View> view);

    const std::string& interfaceFileName() const;

    // Builds the root view with setView(). The default loads the interface file, if the controller
    // has one; else (or when the file gives no view) the view is a plain one as large as the window,
    // following its size.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}

    // Turning: asked of the visible controller; by default it accepts the landscape orientations.
    virtual bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation);
    virtual void willRotateToInterfaceOrientation(InterfaceOrientation /*orientation*/, double /*duration*/) {}
    virtual void didRotateFromInterfaceOrientation(InterfaceOrientation /*from*/) {}
    InterfaceOrientation interfaceOrientation() const;

    // The navigation item's title.
    const std::string& title() const;
    void setTitle(const std::string& title);
    NavigationItem& navigationItem();

    // The navigation controller whose stack holds this controller.
    NavigationController* navigationController() const;
    // The container holding this controller (its navigation controller), if any.
    virtual ViewController* parentViewController() const;

    // Modal screens cover the whole window. Dismissing from either side closes the screen that this
    // controller presented (and any above it), or, on the presented screen, itself.
    void presentModalViewController(std::shared_ptr<ViewController> controller, bool animated);
    void dismissModalViewController(bool animated);
    ViewController* modalViewController() const;       // the screen this one presented
    ViewController* presentingViewController() const;  // the screen that presented this one

    Responder* nextResponder() const override;

    // The outlet "view"; subclasses add theirs and pass the others on.
    bool setOutlet(const std::string& name, const Reference& object) override;

    // Inside the layer: appearance and rotation delivery (a container passes them on to the screen
    // it shows). Each appearance change reaches a controller once.
    virtual void beginAppearance(bool appearing, bool animated);
    virtual void endAppearance(bool animated);
    virtual ViewController* visibleChild() { return nullptr; }
    bool isAppearingOrAppeared() const;

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::ui
