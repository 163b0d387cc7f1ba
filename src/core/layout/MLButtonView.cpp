/*
 * Places a button at the origin of the entry's view, sized from its portrait frame, with a picture
 * only if the entry names one.
 */
#include "core/layout/MLButtonView.h"

#include "core/cards/ImageHelpers.h"

using namespace platform::ui;

MLButtonView::MLButtonView(const platform::Value& entry) : ManualLayoutView(entry) {
    setOpaque(false);
    const Rect portrait = portraitFrame();
    button_ = std::make_shared<Button>(Rect(0, 0, portrait.width(), portrait.height()));
    if (!imageName().empty()) button_->setImage(ImageHelpers::imageWithResourceName(imageName()), ControlStateNormal);
    addSubview(button_);
}
