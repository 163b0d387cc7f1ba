/*
 * Reads the frames, picture name, text and tag of a layout entry once, at construction.
 * setOrientation then picks one of the two stored frames and applies it through setFrame;
 * subclasses that show the picture call drawImage.
 */
#include "core/layout/ManualLayoutView.h"

#include "core/cards/ImageHelpers.h"
#include "platform/ui/Canvas.h"

using namespace platform::ui;

namespace {
Rect frameOf(const platform::Value& entry, const char* key) {
    const auto& v = entry[key];
    // A value that is not text gives the default rectangle instead of an error.
    return v.isString() ? rectFromString(v.asString()) : Rect();
}
}  // namespace

ManualLayoutView::ManualLayoutView(const platform::Value& entry)
    : View(frameOf(entry, kLayoutFramePortraitKey)),
      userInfo_(entry[kLayoutUserInfoKey].asString()),
      portraitFrame_(frameOf(entry, kLayoutFramePortraitKey)),
      landscapeFrame_(frameOf(entry, kLayoutFrameLandscapeKey)),
      imageName_(entry[kLayoutImageNameKey].asString()),
      mlTag_(int(entry[kLayoutTagKey].intValue(0))) {}

const Rect& ManualLayoutView::frameForOrientation(InterfaceOrientation orientation) const {
    return isPortrait(orientation) ? portraitFrame_ : landscapeFrame_;
}

void ManualLayoutView::setOrientation(InterfaceOrientation orientation) {
    orientation_ = orientation;
    setFrame(frameForOrientation(orientation));
}

void ManualLayoutView::drawImage(Canvas& canvas) const {
    if (imageName_.empty()) return;
    // A name that resolves to no picture draws nothing; otherwise the picture fills the canvas
    // without keeping its proportions.
    if (auto image = ImageHelpers::imageWithResourceName(imageName_)) canvas.drawImage(*image, canvas.bounds());
}
