/*
 * Recognises taps through a touch tracker and optionally shows an image in a subview that follows
 * the view's size. Moves may disqualify the touch; if it is still followed when it lifts, the
 * target and the prepared call are run.
 */
#include "core/touch/TapRecognizingView.h"

#include "platform/ui/Image.h"

using namespace platform::ui;

TapRecognizingView::TapRecognizingView(const Rect& frame) : View(frame) { setUserInteractionEnabled(true); }

std::shared_ptr<TapRecognizingView> TapRecognizingView::initWithImage(std::shared_ptr<Image> image) {
    // A null image gives a view of zero size that still has an image view, so setImage() works on
    // it later.
    const Size size = image ? image->size() : Size{};
    auto view = std::make_shared<TapRecognizingView>(Rect(0, 0, size.width, size.height));
    view->imageView_ = std::make_shared<ImageView>(Rect(0, 0, size.width, size.height));
    view->imageView_->setImage(std::move(image));
    view->addSubview(view->imageView_);
    return view;
}

std::shared_ptr<Image> TapRecognizingView::image() const { return imageView_ ? imageView_->image() : nullptr; }

void TapRecognizingView::setImage(std::shared_ptr<Image> image) {
    if (imageView_) imageView_->setImage(std::move(image));
}

void TapRecognizingView::setFrame(const Rect& frame) {
    View::setFrame(frame);
    // The image view sits in this view's own coordinates, so its origin stays 0, 0 wherever the
    // frame moves.
    if (imageView_) imageView_->setFrame(Rect(0, 0, frame.width(), frame.height()));
}

void TapRecognizingView::touchesBegan(const TouchSet& touches, const Event& event) {
    View::touchesBegan(touches, event);
    tracker_.began(touches, this);
}

void TapRecognizingView::touchesMoved(const TouchSet& touches, const Event& event) {
    View::touchesMoved(touches, event);
    if (!tracker_.isAmong(touches)) return;
    // May drop the touch, after which isAmong() fails and the lift is ignored.
    tracker_.addTapStep(this);
}

void TapRecognizingView::touchesEnded(const TouchSet& touches, const Event& event) {
    View::touchesEnded(touches, event);
    if (!tracker_.isAmong(touches)) return;
    tracker_.drop();
    auto keep = weak_from_this().lock();  // the action may take the view away
    // Copied first, so the call in place at the time of the tap runs even if the action replaces
    // it.
    auto command = tapCommand_;
    targetAction_.send(this);
    if (command) command();
}

void TapRecognizingView::touchesCancelled(const TouchSet& touches, const Event& event) {
    View::touchesCancelled(touches, event);
    if (tracker_.isAmong(touches)) tracker_.drop();
}
