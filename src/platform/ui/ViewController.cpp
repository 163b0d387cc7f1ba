/*
 * Ties a screen's logic to a view that is made when view() is first asked for, from an interface
 * file or as a plain one of screen size. The view points back at its controller, a link that
 * setView() and the destructor keep in step. Presenting and dismissing are passed to a window; the
 * refusals and the choice of window are made here. Appearance changes run through
 * beginAppearance() and then endAppearance(), with a stored state that drops repeated calls.
 */
#include "platform/ui/ViewController.h"

#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/internal/ViewControllerInternal.h"
#include "platform/ui/internal/ViewInternal.h"
#include "platform/ui/internal/WindowImpl.h"

namespace platform::ui {

ViewController::ViewController() : impl_(std::make_unique<Impl>()) {}

ViewController::ViewController(std::string interfaceFileName) : ViewController() {
    impl_->interfaceFileName = std::move(interfaceFileName);
}

const std::string& ViewController::interfaceFileName() const { return impl_->interfaceFileName; }

ViewController::~ViewController() {
    // The view may belong to another controller by now, whose link must stay.
    if (impl_->view && impl_->view->impl().controller == this) impl_->view->impl().controller = nullptr;
    if (impl_->presented && impl_->presented->impl_->presenting == this) impl_->presented->impl_->presenting = nullptr;
}

const std::shared_ptr<View>& ViewController::view() {
    // While loading, a call to view() from inside loadView() returns what is there so far,
    // possibly null, instead of starting again. A view given to setView() beforehand skips both
    // loadView() and viewDidLoad().
    if (!impl_->view && !impl_->loading) {
        impl_->loading = true;
        loadView();
        if (!impl_->view) {
            Log::line("ViewController: loadView made no view; using a plain one");
            // The qualified call goes past the override that made no view.
            ViewController::loadView();
        }
        impl_->loading = false;
        viewDidLoad();
    }
    return impl_->view;
}

bool ViewController::isViewLoaded() const { return impl_->view != nullptr; }

void ViewController::setView(std::shared_ptr<View> view) {
    if (impl_->view && impl_->view->impl().controller == this) impl_->view->impl().controller = nullptr;
    impl_->view = std::move(view);
    if (impl_->view) impl_->view->impl().controller = this;
}

void ViewController::loadView() {
    if (!impl_->interfaceFileName.empty()) {
        // lock() gives null for a controller that no shared pointer owns; the loader then gets a
        // plain reference.
        if (auto self = weak_from_this().lock())
            InterfaceFile::load(impl_->interfaceFileName, std::static_pointer_cast<InterfaceConnectable>(self));
        else
            InterfaceFile::load(impl_->interfaceFileName, *this);
        if (impl_->view) return;
        Log::line("ViewController: interface file \"" + impl_->interfaceFileName +
                  "\" gave no view; using a plain one");
    }
    const Device& d = Device::current();
    auto v = std::make_shared<View>(Rect(0, 0, d.screenWidth(), d.screenHeight()));
    v->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    setView(std::move(v));
}

bool ViewController::setOutlet(const std::string& name, const Reference& object) {
    // An override with outlets of its own must pass "view" on to here, or the file's view is never
    // set and loadView() falls back to a plain one.
    if (name != "view") return false;
    setView(object.as<View>());
    return true;
}

bool ViewController::shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) {
    return isLandscape(orientation);
}

InterfaceOrientation ViewController::interfaceOrientation() const {
    // Reads the stored view and not view(), so asking for the orientation does not load it.
    Window* w = impl_->view ? impl_->view->window() : nullptr;
    if (!w) w = impl_->presentedIn;
    if (!w) w = Window::keyWindow();
    return w ? w->interfaceOrientation() : kOrientationLandscapeRight;
}

const std::string& ViewController::title() const { return impl_->item.title(); }
void ViewController::setTitle(const std::string& title) { impl_->item.setTitle(title); }
NavigationItem& ViewController::navigationItem() { return impl_->item; }

NavigationController* ViewController::navigationController() const { return impl_->navigation; }

ViewController* ViewController::parentViewController() const { return impl_->navigation; }

void ViewController::presentModalViewController(std::shared_ptr<ViewController> controller, bool animated) {
    if (!controller || controller.get() == this) return;
    // One screen at a time; a further one has to be presented by the screen on top.
    if (impl_->presented) {
        Log::line("ViewController: already presenting a screen; the new one is not shown");
        return;
    }
    if (controller->impl_->presenting || controller->impl_->navigation) {
        Log::line("ViewController: the screen to present is shown elsewhere already");
        return;
    }
    Window* w = impl_->view ? impl_->view->window() : nullptr;
    if (!w) w = impl_->presentedIn;
    if (!w) w = Window::keyWindow();
    if (!w) {
        Log::line("ViewController: no window to present a screen in");
        return;
    }
    w->impl().present(this, std::move(controller), animated);
}

void ViewController::dismissModalViewController(bool animated) {
    // What this controller presents goes first, otherwise its presenter is asked. If A presents B,
    // both A and B dismiss B; once B presents C, a call on B dismisses C.
    if (impl_->presented) {
        if (Window* w = impl_->presented->impl_->presentedIn) w->impl().dismiss(this, animated);
        return;
    }
    if (impl_->presenting) impl_->presenting->dismissModalViewController(animated);
}

ViewController* ViewController::modalViewController() const { return impl_->presented.get(); }
ViewController* ViewController::presentingViewController() const { return impl_->presenting; }

// The view already passes events to this controller, so the chain goes on at the superview;
// answering the view itself would loop.
Responder* ViewController::nextResponder() const { return impl_->view ? impl_->view->superview() : nullptr; }

void ViewController::beginAppearance(bool appearing, bool animated) {
    Appearance& a = impl_->appearance;
    if (appearing) {
        if (a == Appearance::Appearing || a == Appearance::Appeared) return;
        // Loads the view first, so viewDidLoad() comes before viewWillAppear().
        view();
        // Stored before the hook runs, so a repeated call from inside it returns at once. A screen
        // still disappearing may turn back here, and then gets no viewDidDisappear() for the
        // broken-off change.
        a = Appearance::Appearing;
        viewWillAppear(animated);
    } else {
        if (a == Appearance::Disappearing || a == Appearance::Disappeared) return;
        a = Appearance::Disappearing;
        viewWillDisappear(animated);
    }
}

void ViewController::endAppearance(bool animated) {
    Appearance& a = impl_->appearance;
    // Finishes whichever change is under way; in a settled state neither branch is taken, so an
    // extra call does nothing.
    if (a == Appearance::Appearing) {
        a = Appearance::Appeared;
        viewDidAppear(animated);
    } else if (a == Appearance::Disappearing) {
        a = Appearance::Disappeared;
        viewDidDisappear(animated);
    }
}

bool ViewController::isAppearingOrAppeared() const {
    return impl_->appearance == Appearance::Appearing || impl_->appearance == Appearance::Appeared;
}

}  // namespace platform::ui
