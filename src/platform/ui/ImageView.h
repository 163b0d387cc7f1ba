#pragma once
// A view that shows a picture stretched over its bounds. Takes no touches unless enabled.

#include <memory>

#include "platform/ui/View.h"

namespace platform::ui {

class Image;

class ImageView : public View {
public:
    explicit ImageView(const Rect& frame = {});
    // Framed (0, 0, image width, image height).
    explicit ImageView(std::shared_ptr<Image> image);

    const std::shared_ptr<Image>& image() const { return image_; }
    void setImage(std::shared_ptr<Image> image);

private:
    std::shared_ptr<Image> image_;
};

}  // namespace platform::ui
