/*
 * A drag runs from touchesBegan, which notes the finger and the frame, through touchesMoved, which
 * shifts the view, to touchesEnded, which stores the result for the current orientation. A held
 * touch_ marks a drag in progress; without it the later handlers do nothing.
 */
#include "core/layout/DraggableView.h"

#include "core/cards/ImageHelpers.h"
#include "core/layout/ManualLayoutView.h"

using namespace platform::ui;

namespace {
constexpr double kAlpha = 0.3;
}

DraggableView::DraggableView(const std::string& imageName)
    : ImageView(ImageHelpers::imageWithResourceName(imageName)), imageName_(imageName) {
    setUserInteractionEnabled(true);
    setMultipleTouchEnabled(false);
    setAlpha(kAlpha);
    portraitFrame_ = landscapeFrame_ = frame();
}

void DraggableView::setCurrentOrientation(InterfaceOrientation orientation) {
    currentOrientation_ = orientation;
    setFrame(isPortrait(orientation) ? portraitFrame_ : landscapeFrame_);
}

void DraggableView::correctFrameForNewPosition(const Point& point) {
    // Works from the start of the drag, so rounding never adds up: a touch begun at (50, 60) on a
    // frame at (10, 20) and now at (70, 65) puts the origin at (30, 25).
    setFrame(Rect(point.x - initialTouch_.x + initialFrame_.x(), point.y - initialTouch_.y + initialFrame_.y(),
                  initialFrame_.width(), initialFrame_.height()));
}

platform::Value DraggableView::serialize() const {
    // Writes the stored frames, so an unfinished drag is not included.
    return platform::Value::dictionary({
        {kLayoutImageNameKey, imageName_},
        {kLayoutClassKey, "UIImageView"},
        {kLayoutUserInfoKey, ""},
        {kLayoutFramePortraitKey, toString(portraitFrame_)},
        {kLayoutFrameLandscapeKey, toString(landscapeFrame_)},
    });
}

// Measured in the superview, because the view's own coordinates move along with the drag.
Point DraggableView::locationOf(const Touch& touch) const { return touch.locationInView(superview()); }

void DraggableView::touchesBegan(const TouchSet& touches, const Event&) {
    if (touches.empty()) return;
    touch_ = touches.front();
    initialTouch_ = locationOf(*touch_);
    initialFrame_ = frame();
}

void DraggableView::touchesMoved(const TouchSet&, const Event&) {
    if (touch_) correctFrameForNewPosition(locationOf(*touch_));
}

void DraggableView::touchesEnded(const TouchSet&, const Event&) {
    if (!touch_) return;
    correctFrameForNewPosition(locationOf(*touch_));
    if (isPortrait(currentOrientation_)) portraitFrame_ = frame();
    else landscapeFrame_ = frame();
    touch_.reset();
}

void DraggableView::touchesCancelled(const TouchSet&, const Event&) {
    if (!touch_) return;
    // The stored frames were not touched yet, so restoring the view is enough.
    setFrame(initialFrame_);
    touch_.reset();
}
