/*
 * Keeps a stack of screens and shows the top one's view in a content area that makes room for the
 * navigation bar. Push, pop and replace end a slide still running before they alter the stack,
 * then show() swaps the views, makes the appearance calls and slides if it can. The closing step
 * of a slide waits in pendingFinish and runs once, from the animation's completion or earlier from
 * the next change. Screens point back here through a raw pointer, set when they enter the stack
 * and cleared when they are released or this controller is destroyed.
 */
#include "platform/ui/NavigationController.h"

#include <algorithm>

#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/ui/View.h"
#include "platform/ui/internal/NavigationBar.h"
#include "platform/ui/internal/ViewControllerInternal.h"

namespace platform::ui {

namespace {
constexpr double kSlideDuration = 0.35;
constexpr double kBarDuration = 0.2;
}  // namespace

struct NavigationController::NavImpl {
    std::vector<std::shared_ptr<ViewController>> stack;
    bool barHidden = false;
    // The bar and content are null until loadView() has run, so code that may come earlier checks
    // for that.
    std::shared_ptr<NavigationBar> bar;
    std::shared_ptr<View> content;  // holds the top screen's view
    std::function<void()> pendingFinish;
    // Number of the current slide; a completion carrying an older number does nothing.
    uint64_t seq = 0;

    void finishPending() {
        if (!pendingFinish) return;
        // Emptied before the call, because the step calls into screens, which may change the stack
        // again and come back here; they then find nothing pending. The raised seq disarms the
        // slide's own completion.
        auto f = std::move(pendingFinish);
        pendingFinish = nullptr;
        ++seq;
        f();
    }
    bool contains(const ViewController* c) const {
        return std::any_of(stack.begin(), stack.end(), [&](const auto& s) { return s.get() == c; });
    }
};

NavigationController::NavigationController(std::shared_ptr<ViewController> root) : nav_(std::make_unique<NavImpl>()) {
    if (root) {
        root->impl().navigation = this;
        nav_->stack.push_back(std::move(root));
    }
}

NavigationController::~NavigationController() {
    // The waiting step is dropped, not run, since it would use this object. Screens may outlive
    // the controller, so their pointers back to it are cleared.
    nav_->pendingFinish = nullptr;
    for (auto& c : nav_->stack)
        if (c->impl().navigation == this) c->impl().navigation = nullptr;
}

void NavigationController::loadView() {
    const Device& d = Device::current();
    auto root = std::make_shared<View>(Rect(0, 0, d.screenWidth(), d.screenHeight()));
    root->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    root->setClipsToBounds(true);
    nav_->content = std::make_shared<View>(root->bounds());
    nav_->content->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    root->addSubview(nav_->content);
    nav_->bar = std::make_shared<NavigationBar>(this);
    nav_->bar->setAutoresizingMask(AutoresizingFlexibleWidth);
    // Added after the content, so the bar lies above it.
    root->addSubview(nav_->bar);
    setView(root);
    // Comes after setView(), as it reads the view's bounds, and before the top screen is placed,
    // as it sets the content frame that screen fills.
    placeBar(false);
    if (!nav_->stack.empty()) {
        auto top = nav_->stack.back()->view();
        top->setFrame(nav_->content->bounds());
        top->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        nav_->content->addSubview(top);
    }
}

const std::vector<std::shared_ptr<ViewController>>& NavigationController::viewControllers() const {
    return nav_->stack;
}

ViewController* NavigationController::topViewController() const {
    return nav_->stack.empty() ? nullptr : nav_->stack.back().get();
}

ViewController* NavigationController::visibleViewController() const {
    ViewController* top = topViewController();
    if (top && top->modalViewController()) return top->modalViewController();
    return top;
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller, bool animated) {
    if (!controller) return;
    // A screen belongs to one navigation controller at a time, so one already on this stack is
    // refused too.
    if (controller->impl().navigation || controller->presentingViewController() || controller.get() == this) {
        Log::line("NavigationController: the controller to push is shown elsewhere already");
        return;
    }
    nav_->finishPending();
    auto from = nav_->stack.empty() ? nullptr : nav_->stack.back();
    controller->impl().navigation = this;
    nav_->stack.push_back(controller);
    show(from, controller, animated, true, {});
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
    nav_->finishPending();
    // The root stays: with one screen or none, nothing is popped and the result is null.
    if (nav_->stack.size() <= 1) return nullptr;
    auto popped = nav_->stack.back();
    nav_->stack.pop_back();
    show(popped, nav_->stack.back(), animated, false, {popped});
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated) {
    nav_->finishPending();
    if (nav_->stack.size() <= 1) return {};
    // With A, B, C on the stack, B and C are removed and C slides out to show A. B's view takes no
    // part; B just loses its link to this controller.
    std::vector<std::shared_ptr<ViewController>> removed(nav_->stack.begin() + 1, nav_->stack.end());
    auto from = nav_->stack.back();
    nav_->stack.resize(1);
    show(from, nav_->stack.front(), animated, false, removed);
    return removed;
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated) {
    nav_->finishPending();
    std::vector<std::shared_ptr<ViewController>> next;
    for (auto& c : controllers) {
        // Nulls, this controller itself and repeats are dropped without a log line; the first of
        // several equal entries keeps its place.
        if (!c || c.get() == this || std::find(next.begin(), next.end(), c) != next.end()) continue;
        if ((c->impl().navigation && c->impl().navigation != this) || c->presentingViewController()) {
            Log::line("NavigationController: a controller shown elsewhere is left out of the stack");
            continue;
        }
        next.push_back(c);
    }
    auto from = nav_->stack.empty() ? nullptr : nav_->stack.back();
    std::vector<std::shared_ptr<ViewController>> removed;
    for (auto& c : nav_->stack)
        if (std::find(next.begin(), next.end(), c) == next.end()) removed.push_back(c);
    for (auto& c : next) c->impl().navigation = this;
    // Compared with the old stack, so this must come before the new one is moved in. From A, B, C,
    // a new stack A, B moves backwards, as B was there already; A, D moves forwards.
    const bool forward = next.empty() || !nav_->contains(next.back().get());
    nav_->stack = std::move(next);
    auto to = nav_->stack.empty() ? nullptr : nav_->stack.back();
    // The same screen stays on top, so no view or appearance changes; only the links of the
    // removed screens go and the bar is laid out again.
    if (to == from) {
        for (auto& c : removed) c->impl().navigation = nullptr;
        if (nav_->bar) nav_->bar->setNeedsLayout();
        return;
    }
    show(from, to, animated, forward, removed);
}

void NavigationController::show(std::shared_ptr<ViewController> from, std::shared_ptr<ViewController> to,
                                bool animated, bool forward, std::vector<std::shared_ptr<ViewController>> released) {
    NavigationController* self = this;
    auto release = [self, released] {
        // The link is cleared only if it still points here and the screen has not come back onto
        // the stack in the meantime.
        for (auto& c : released)
            if (c->impl().navigation == self && !self->nav_->contains(c.get())) c->impl().navigation = nullptr;
    };
    // Without a view the change of stack is enough; loadView() puts in whichever screen is on top
    // by then.
    if (!isViewLoaded()) {
        release();
        return;
    }
    nav_->bar->setNeedsLayout();
    const bool onScreen = isAppearingOrAppeared();
    const Rect area = nav_->content->bounds();
    std::shared_ptr<View> toView;
    if (to) {
        toView = to->view();
        toView->setFrame(area);
        toView->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        nav_->content->addSubview(toView);
    }
    if (onScreen) {
        if (from) from->beginAppearance(false, animated);
        if (to) to->beginAppearance(true, animated);
    }
    // A bar shown or hidden by those calls changed the room. The new screen takes the room's new size
    // now, outside the slide, so that the slide only moves the screens: nothing inside them resizes
    // in its group, whose end (which gives touches back) a subview that goes away meanwhile would
    // otherwise cancel.
    const Rect room = nav_->content->bounds();
    if (toView) toView->setFrame(room);
    // Holds shared pointers to both screens, so a popped one lives until its slide has ended even
    // if the caller drops it.
    auto finish = [self, from, to, animated, onScreen, release] {
        // The old view is taken out only while it still sits in our content, so one moved to
        // another superview is left there.
        if (from && from != to && from->isViewLoaded() && from->view()->superview() == self->nav_->content.get())
            from->view()->removeFromSuperview();
        self->nav_->content->setUserInteractionEnabled(true);
        if (onScreen) {
            if (from) from->endAppearance(animated);
            if (to) to->endAppearance(animated);
        }
        // Last, so a leaving screen can still reach this controller during its endAppearance().
        release();
    };
    if (!animated || !onScreen || !from || !to) {
        finish();
        return;
    }
    // Slide: the new screen comes in from the right on a push, from the left on a pop.
    const double w = room.width();
    auto fromView = from->view();
    fromView->setFrame(room);
    // In a room 320 wide, a push starts the new view at x 320 and sends the old one to -320; a pop
    // starts it at -320 and sends the old one to 320.
    toView->setFrame(room.offsetBy(forward ? w : -w, 0));
    // No touches reach the screens during the slide; finish turns them on again.
    nav_->content->setUserInteractionEnabled(false);
    nav_->pendingFinish = finish;
    const uint64_t seq = ++nav_->seq;
    View::animate(kSlideDuration, 0, AnimationCurve::EaseInOut,
                  [&] {
                      toView->setFrame(room);
                      fromView->setFrame(room.offsetBy(forward ? -w : w, 0));
                  },
                  [weak = weak_from_this(), self, seq](bool) {
                      // The weak pointer is tested first, because self may no longer exist when
                      // the completion runs.
                      if (!weak.expired() && seq == self->nav_->seq) self->nav_->finishPending();
                  });
}

bool NavigationController::isNavigationBarHidden() const { return nav_->barHidden; }

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    if (nav_->barHidden == hidden) return;
    nav_->barHidden = hidden;
    // Before the view is loaded the flag alone is kept; loadView() applies it through placeBar().
    if (isViewLoaded()) placeBar(animated);
}

void NavigationController::placeBar(bool animated) {
    const Rect b = view()->bounds();
    const double h = NavigationBar::barHeight();
    const bool hidden = nav_->barHidden;
    auto bar = nav_->bar;
    auto content = nav_->content;
    // A bar about to slide in must be visible from the start; one sliding out is hidden only at
    // the end.
    if (!hidden) bar->setHidden(false);
    auto changes = [&] {
        // A hidden bar waits just above the top edge. For a height of 40 in a view 400 high, the
        // content is 360 high from y 40 with the bar and 400 high from y 0 without.
        bar->setFrame(Rect(0, hidden ? -h : 0, b.width(), h));
        content->setFrame(hidden ? Rect(0, 0, b.width(), b.height()) : Rect(0, h, b.width(), b.height() - h));
    };
    std::weak_ptr<NavigationBar> weakBar = bar;
    auto done = [weakBar, weak = weak_from_this(), self = this](bool) {
        auto bar = weakBar.lock();
        // Reads the flag as it is now, not as it was at the start, so a hide reversed during its
        // slide does not leave the bar hidden.
        if (bar && !weak.expired()) bar->setHidden(self->nav_->barHidden);
    };
    if (animated) {
        View::animate(kBarDuration, 0, AnimationCurve::EaseInOut, changes, done);
    } else {
        changes();
        bar->setHidden(hidden);
    }
}

void NavigationController::beginAppearance(bool appearing, bool animated) {
    // Gives the screens of a running slide their endAppearance() before a new appearance starts;
    // the call is then passed on to the top screen alone.
    nav_->finishPending();
    ViewController::beginAppearance(appearing, animated);
    if (ViewController* top = topViewController()) top->beginAppearance(appearing, animated);
}

void NavigationController::endAppearance(bool animated) {
    ViewController::endAppearance(animated);
    if (ViewController* top = topViewController()) top->endAppearance(animated);
}

}  // namespace platform::ui
