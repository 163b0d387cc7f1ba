/*
 * Shows a spinner image and turns it by a repeating timer. Starting, stopping and moving between
 * windows all end in updateTicking, which makes the timer exist exactly while the view animates
 * inside a window. Each tick calls step, which turns the image view and not the spinner itself.
 */
#include "platform/ui/ActivityIndicatorView.h"

#include <numbers>

#include "platform/foundation/Timer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/internal/ControlArt.h"

namespace platform::ui {

namespace {
constexpr int kSteps = 12;
// Twelve steps a second make one full turn a second.
constexpr double kStepInterval = 1.0 / kSteps;
}  // namespace

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorViewStyle style) : style_(style) {
    setOpaque(false);
    setUserInteractionEnabled(false);
    spokes_ = std::make_shared<ImageView>();
    addSubview(spokes_);
    setStyle(style);
    setHidden(true);
}

ActivityIndicatorView::~ActivityIndicatorView() {
    if (timer_) timer_->invalidate();
}

void ActivityIndicatorView::setStyle(ActivityIndicatorViewStyle style) {
    style_ = style;
    const bool large = style == ActivityIndicatorViewStyle::WhiteLarge;
    const Color color = style == ActivityIndicatorViewStyle::Gray ? Color::white(0.5) : Color::white();
    spokes_->setImage(art::spinner(large, color));
    const double size = large ? 37 : 20;
    // Read before the frame changes. A centre of (100, 100) with the large size gives an origin of
    // (81.5, 81.5).
    const Point c = center();
    setFrame(Rect(c.x - size / 2, c.y - size / 2, size, size));
    spokes_->setFrame(Rect(0, 0, size, size));
}

void ActivityIndicatorView::startAnimating() {
    animating_ = true;
    setHidden(false);
    updateTicking();
}

void ActivityIndicatorView::stopAnimating() {
    animating_ = false;
    if (hidesWhenStopped_) setHidden(true);
    updateTicking();
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides) {
    hidesWhenStopped_ = hides;
    // While it animates the spinner stays visible; the setting then takes effect at the next stop.
    if (!animating_) setHidden(hides);
}

void ActivityIndicatorView::didMoveToWindow() { updateTicking(); }

void ActivityIndicatorView::updateTicking() {
    const bool wanted = animating_ && window() != nullptr;
    // Nothing to do when the timer already matches, so a repeated start does not add a second one.
    if (wanted == (timer_ != nullptr)) return;
    if (!wanted) {
        timer_->invalidate();
        timer_.reset();
        return;
    }
    // A weak pointer, so that the timer does not keep the view alive.
    std::weak_ptr<View> weak = weak_from_this();
    timer_ = Timer::schedule(kStepInterval, true, [weak] {
        if (auto self = weak.lock()) static_cast<ActivityIndicatorView&>(*self).step();
    });
}

void ActivityIndicatorView::step() {
    step_ = (step_ + 1) % kSteps;
    // Set from the step count and not added to the last angle, so rounding errors do not build up.
    // Step 3 is a quarter turn.
    spokes_->setTransform(AffineTransform::rotation(step_ * 2 * std::numbers::pi / kSteps));
}

}  // namespace platform::ui
