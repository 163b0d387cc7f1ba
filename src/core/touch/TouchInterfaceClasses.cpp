/*
 * Makes the two touch views available to interface files by name, with a factory for the tap view
 * and a reader for its image key.
 */
#include "core/touch/TouchInterfaceClasses.h"

#include "core/touch/SwipeRecognizingView.h"
#include "core/touch/TapRecognizingView.h"
#include "platform/ui/Image.h"
#include "platform/ui/InterfaceFile.h"

using platform::ui::InterfaceFile;

void TouchInterfaceClasses::registerAll() {
    InterfaceFile::registerClass<SwipeRecognizingView>("SwipeRecognizingView");
    // A tap view shows a picture only when it is made with one.
    InterfaceFile::registerClass(
        "TapRecognizingView", [](const platform::Value& object) -> std::shared_ptr<platform::ui::View> {
            // The choice must be made at creation: a view made without an image view ignores
            // setImage(), so the key below would have no effect on it.
            if (object.contains("image"))
                return TapRecognizingView::initWithImage(platform::ui::Image::named(object["image"].asString()));
            return std::make_shared<TapRecognizingView>();
        });
    InterfaceFile::registerKey<TapRecognizingView>("image", InterfaceFile::readImage, &TapRecognizingView::setImage);
}
