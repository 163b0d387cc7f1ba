/*
 * Keeps a wanted size and an actual size apart and lets correctFrame start the animation that
 * brings them together. Touch handlers change only the wish; while isAnimating_ is set nothing new
 * starts, and the end of an animation compares the two again. A press can finish through
 * touchesEnded, touchesCancelled, the end of the growing animation or the poll, and each clears
 * touch_, so one press reports at most one tap.
 */
#include "core/layout/MLCardView.h"

#include <algorithm>

#include "core/layout/MLCardsViewContainer.h"
#include "platform/foundation/Clock.h"

using namespace platform::ui;

MLCardView::MLCardView(const platform::Value& entry) : ManualLayoutView(entry) {
    setUserInteractionEnabled(true);
    setOpaque(false);
}

MLCardView::~MLCardView() {
    if (hackTimer_) hackTimer_->invalidate();
}

void MLCardView::draw(Canvas& canvas) { drawImage(canvas); }

void MLCardView::didMoveToSuperview() {
    View* parent = superview();
    // The index is taken once, since bringing cards to the front later changes their places;
    // reorderCards sorts by it to restore the order.
    if (!parent || subviewIndexSet_) return;
    const auto& list = parent->subviews();
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& v) { return v.get() == this; });
    subviewIndex_ = int(it - list.begin());
    subviewIndexSet_ = true;
}

Rect MLCardView::enlargedFrame() const {
    const Rect f = storedFrame();
    // The origin moves back by one growth and the size gains two, so the centre stays: (100, 50,
    // 80, 120) becomes (85, 35, 110, 150).
    return Rect(f.x() - kGrowth, f.y() - kGrowth, f.width() + 2 * kGrowth, f.height() + 2 * kGrowth);
}

void MLCardView::setIsAnimating(bool animating) {
    isAnimating_ = animating;
    // Catches up with a wish that changed during the animation.
    if (!animating) correctFrame();
}

void MLCardView::setSizeShouldBeIncreased(bool increase) {
    sizeShouldBeIncreased_ = increase;
    correctFrame();
}

void MLCardView::correctFrame() {
    if (isAnimating_) return;
    if (sizeShouldBeIncreased_ && !sizeIsIncreased_) increaseSize();
    else if (!sizeShouldBeIncreased_ && sizeIsIncreased_) decreaseSize();
}

void MLCardView::increaseSize() {
    setIsAnimating(true);
    if (View* parent = superview()) parent->bringSubviewToFront(this);
    // The completion holds the card weakly, so a card removed meanwhile is left alone.
    std::weak_ptr<View> weak = weak_from_this();
    View::animate(
        View::kDefaultAnimationDuration, [this] { setFrame(enlargedFrame()); },
        [weak](bool) {
            if (auto self = std::static_pointer_cast<MLCardView>(weak.lock())) self->growAnimationDidStop();
        });
}

void MLCardView::decreaseSize() {
    setIsAnimating(true);
    std::weak_ptr<View> weak = weak_from_this();
    View::animate(
        View::kDefaultAnimationDuration, [this] { setFrame(storedFrame()); },
        [weak](bool) {
            if (auto self = std::static_pointer_cast<MLCardView>(weak.lock())) self->shrinkAnimationDidStop();
        });
}

bool MLCardView::touchIsOver() const {
    return touch_ && (touch_->phase() == TouchPhase::Ended || touch_->phase() == TouchPhase::Cancelled);
}

bool MLCardView::tapTestHolds() const {
    // A touch begun at 10.0 and lifted at 10.9 is a tap; at 11.0 it no longer is. Without a held
    // touch the answer is false.
    return touch_ && platform::Clock::wallTime() - touchStartTime_ < kTapDuration;
}

void MLCardView::reportTap() { targetAction_.send(this); }

void MLCardView::releaseTouch() { touch_.reset(); }

void MLCardView::stopPoll() {
    if (hackTimer_) hackTimer_->invalidate();
    hackTimer_.reset();
}

void MLCardView::growAnimationDidStop() {
    sizeIsIncreased_ = true;
    if (!touchIsOver()) {
        // If touchesEnded already came during the growth, the wish is false and this starts the
        // shrinking at once; the poll set up below then finds no touch on its first tick and
        // stops.
        setIsAnimating(false);
        stopPoll();
        std::weak_ptr<View> weak = weak_from_this();
        hackTimer_ = platform::Timer::schedule(kPollInterval, true, [weak](platform::Timer& timer) {
            auto self = std::static_pointer_cast<MLCardView>(weak.lock());
            if (self) self->checkTouch();
            else timer.invalidate();
        });
        return;
    }
    // The press ended while the card grew, and nobody told the card.
    auto keep = weak_from_this().lock();  // the tap may take the card away
    // Must be worked out before releaseTouch, as both tests read touch_.
    const bool tap = touch_->phase() == TouchPhase::Ended && tapTestHolds();
    releaseTouch();
    if (tap) reportTap();
    setSizeShouldBeIncreased(false);  // nothing yet: the card still counts as animating
    // Started directly because correctFrame does nothing while isAnimating_ is set.
    decreaseSize();
}

// A touch already cleared means a handler has dealt with the press, so only the timer is left to
// stop.
void MLCardView::checkTouch() {
    if (!touch_) {
        stopPoll();
        return;
    }
    if (!touchIsOver()) return;
    auto keep = weak_from_this().lock();
    const bool tap = touch_->phase() == TouchPhase::Ended && tapTestHolds();
    releaseTouch();
    stopPoll();
    if (tap) reportTap();
    setSizeShouldBeIncreased(false);
}

void MLCardView::shrinkAnimationDidStop() {
    // Must precede setIsAnimating(false): with the flag still set, correctFrame would start
    // another shrink of a card already at its stored size.
    sizeIsIncreased_ = false;
    auto keep = weak_from_this().lock();
    setIsAnimating(false);
    // Comes after the flag is cleared, because sortCards puts animating cards last; a card pressed
    // again meanwhile is already growing and stays in front.
    if (auto* cards = dynamic_cast<MLCardsViewContainer*>(superview())) cards->reorderCards();
}

void MLCardView::touchesBegan(const TouchSet& touches, const Event& event) {
    stopPoll();
    ManualLayoutView::touchesBegan(touches, event);
    // Several fingers landing together start no press.
    if (touches.size() != 1) return;
    touch_ = touches.front();
    touchStartTime_ = platform::Clock::wallTime();
    setSizeShouldBeIncreased(true);
}

void MLCardView::touchesMoved(const TouchSet& touches, const Event& event) {
    ManualLayoutView::touchesMoved(touches, event);
}

void MLCardView::touchesEnded(const TouchSet& touches, const Event& event) {
    // The tap's target may drop the last other reference to the card, and members are still used
    // after it.
    auto keep = weak_from_this().lock();
    ManualLayoutView::touchesEnded(touches, event);
    const bool tap = tapTestHolds();
    releaseTouch();
    if (tap) reportTap();
    setSizeShouldBeIncreased(false);
}

void MLCardView::touchesCancelled(const TouchSet& touches, const Event& event) {
    ManualLayoutView::touchesCancelled(touches, event);
    // A cancelled press shrinks the card without a tap.
    releaseTouch();
    setSizeShouldBeIncreased(false);
}
