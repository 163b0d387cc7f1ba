/*
 * Switches a small view pair between a docked and an expanded layout and decides what a tap means
 * in each. Taps on the tap area and on the button both end in tapButton(), which expands a docked
 * button and starts the re-dock timer, or sends the action when already expanded. The flag inDock_
 * drives that choice and also the layout used when the surrounding area changes width.
 */
#include "core/touch/HomeButton.h"

#include "platform/foundation/Device.h"
#include "platform/foundation/MainThread.h"
#include "platform/ui/Control.h"
#include "platform/ui/Image.h"

using namespace platform::ui;

namespace {
constexpr double kDockedAlpha = 0.3;
constexpr double kWidth = 70, kHeight = 46;

// The callers' lambdas capture locals by reference, so the changes must run before this returns.
void maybeAnimated(bool animated, const std::function<void()>& changes) {
    if (animated) View::animate(HomeButton::kMoveDuration, 0, AnimationCurve::EaseOut, changes);
    else changes();
}
}  // namespace

std::shared_ptr<HomeButton> HomeButton::initWithSuperView(View& superView) {
    std::shared_ptr<HomeButton> home(new HomeButton());
    home->container_ = std::make_shared<TapRecognizingView>();
    home->container_->setBackgroundColor(Color::clear());
    home->container_->setTarget(home, &HomeButton::tapButton);
    superView.addSubview(home->container_);

    home->button_ = std::make_shared<Button>();
    home->button_->setBackgroundImage(Image::named("backButton.png"), ControlStateNormal);
    // The button is owned by this object, so a strong pointer in its handler would form a cycle
    // and keep both alive.
    std::weak_ptr<HomeButton> weak = home;
    home->button_->addTarget(
        home.get(),
        [weak](Control& sender) {
            if (auto h = weak.lock()) h->tapButton(&sender);
        },
        ControlEventTouchUpInside);
    home->container_->addSubview(home->button_);
    home->moveToDock(false);
    return home;
}

HomeButton::~HomeButton() {
    if (redock_) redock_->invalidate();
}

double HomeButton::scale() const { return platform::Device::current().isTablet() ? 2.0 : 1.0; }

void HomeButton::applyDocked() {
    const double s = scale();
    container_->setFrame(Rect(0, 0, kWidth * s, kHeight * s));
}

void HomeButton::applyExpanded(double areaWidth) {
    const double s = scale();
    // Centred across the area: with a width of 320 and scale 1, x is 160 - 35 = 125 and y is 10.
    container_->setFrame(Rect(areaWidth / 2 - kWidth / 2 * s, 10 * s, kWidth * s, kHeight * s));
}

void HomeButton::moveToDock(bool animated) {
    // Set before the views move, so a tap during the animation is already judged by the new state.
    inDock_ = true;
    const double s = scale();
    maybeAnimated(animated, [&] {
        applyDocked();
        button_->setFrame(Rect(5 * s, 5 * s, 20 * s, 20 * s));
        button_->setAlpha(kDockedAlpha);
    });
}

void HomeButton::resizeFromDock(bool animated) {
    inDock_ = false;
    const double s = scale();
    View* area = container_->superview();
    // Without a superview the width counts as 0.
    const double width = area ? area->frame().width() : 0;
    maybeAnimated(animated, [&] {
        applyExpanded(width);
        button_->setFrame(Rect(15 * s, 0, 40 * s, 40 * s));
        button_->setAlpha(1.0);
    });
}

void HomeButton::setContainerRect(const Rect& rect) {
    if (inDock_) applyDocked();
    else applyExpanded(rect.width());
}

void HomeButton::tapButton(View*) {
    if (!inDock_) {
        // The running re-dock timer is left as it is, so using the button does not extend its
        // stay.
        targetAction_.send(this);
        return;
    }
    resizeFromDock(true);
    // One re-dock per expansion: an older one would close this expansion early.
    if (redock_) redock_->invalidate();
    // The timer holds only a weak pointer and so does not keep the button alive until it fires.
    std::weak_ptr<HomeButton> weak = weak_from_this();
    redock_ = platform::MainThread::after(kRedockDelay, [weak] {
        if (auto h = weak.lock()) h->moveToDock(true);
    });
}
