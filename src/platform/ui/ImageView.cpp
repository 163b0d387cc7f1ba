/*
 * Keeps the picture it shows and passes it on as the view's contents.
 */
#include "platform/ui/ImageView.h"

#include "platform/ui/Image.h"

namespace platform::ui {

ImageView::ImageView(const Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
    setOpaque(false);
}

// No picture gives an empty frame. The size is read before the pointer is moved.
ImageView::ImageView(std::shared_ptr<Image> image)
    : ImageView(image ? Rect(0, 0, image->size().width, image->size().height) : Rect()) {
    setImage(std::move(image));
}

void ImageView::setImage(std::shared_ptr<Image> image) {
    image_ = std::move(image);
    setContents(image_);
}

}  // namespace platform::ui
