/*
 * Fills the device's suffix into a picture name, loads the picture under that name and gives it
 * the screen's scale, so that its size in points follows from its pixels.
 */
#include "core/cards/ExactNameImage.h"

#include "platform/foundation/Device.h"

using platform::Device;
using platform::ui::Image;
using platform::ui::Size;

std::string ExactNameImage::suffix() {
    const Device& device = Device::current();
    return device.isTablet() || device.scale() == 2.0 ? "@2x" : "";
}

std::string ExactNameImage::nameFor(const std::string& format) {
    std::string name = format;
    // Only the first "%@" is replaced; a format without one is used unchanged.
    const size_t at = name.find("%@");
    if (at != std::string::npos) name.replace(at, 2, suffix());
    return name;
}

std::shared_ptr<Image> ExactNameImage::named(const std::string& format) {
    auto image = Image::named(nameFor(format));
    if (!image) return nullptr;
    const double scale = Device::current().scale();
    return image->scale() == scale ? image : image->withScale(scale);
}

Size ExactNameImage::sizeOf(const Image& image) {
    const double scale = Device::current().scale();
    return {image.pixelWidth() / scale, image.pixelHeight() / scale};
}
