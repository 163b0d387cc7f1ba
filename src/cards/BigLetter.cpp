/*
 * Runs a lifted letter through grow, shrink and removal, with flags that keep the two animations
 * from overlapping. A shrink requested too early is remembered and started by the grow's
 * completion.
 */
#include "cards/BigLetter.h"

#include "core/layout/MLCardView.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

using namespace platform::ui;

std::shared_ptr<BigLetter> BigLetter::initWithCardView(std::shared_ptr<MLCardView> cardView, const Rect& rect,
                                                       std::shared_ptr<Touch> touch) {
    // Key is private, so outside code must come through here, which gives the shared ownership
    // weak_from_this needs.
    return std::make_shared<BigLetter>(Key{}, std::move(cardView), rect, std::move(touch));
}

BigLetter::BigLetter(Key, std::shared_ptr<MLCardView> cardView, const Rect& rect, std::shared_ptr<Touch> touch)
    : touch_(std::move(touch)), cardView_(std::move(cardView)), rect_(rect) {}

BigLetter::~BigLetter() {
    if (cardView_) cardView_->removeFromSuperview();
}

Rect BigLetter::layoutFrame() const {
    // Needs a letter view; grow and shrink check for one first.
    return cardView_->frameForOrientation(orientation_);
}

void BigLetter::grow() {
    if (!cardView_) return;
    animationActive_ = true;
    const Rect frame = layoutFrame();
    const double g = MLCardView::kGrowth;
    // A weak reference keeps a pending animation from prolonging the letter's life.
    std::weak_ptr<BigLetter> weak = weak_from_this();
    View::animate(
        View::kDefaultAnimationDuration,
        [&] { cardView_->setFrame(Rect(frame.x() - g, frame.y() - g, frame.width() + 2 * g, frame.height() + 2 * g)); },
        [weak](bool) {
            if (auto self = weak.lock()) self->growAnimationDidStop();
        });
}

void BigLetter::growAnimationDidStop() {
    // Cleared first, or shrink would see a running animation and postpone itself again.
    animationActive_ = false;
    if (needsShrink_ && !shrinkBegan_) shrink();
}

void BigLetter::shrink() {
    if (shrinkBegan_ || animationActive_ || !cardView_) {
        needsShrink_ = true;
        return;
    }
    shrinkBegan_ = animationActive_ = true;
    // Computed anew, so an orientation set since the grow decides where the letter lands.
    const Rect frame = layoutFrame();
    std::weak_ptr<BigLetter> weak = weak_from_this();
    View::animate(
        View::kDefaultAnimationDuration, [&] { cardView_->setFrame(frame); },
        [weak](bool) {
            if (auto self = weak.lock()) self->shrinkAnimationDidStop();
        });
}

void BigLetter::shrinkAnimationDidStop() {
    animationActive_ = false;
    if (cardView_) cardView_->removeFromSuperview();
    // Without its view, later grow and shrink calls start no animation, and the destructor has
    // nothing left to remove.
    cardView_.reset();
    finalized_ = true;
}
