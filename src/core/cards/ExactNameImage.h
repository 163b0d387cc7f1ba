#pragma once
// Pictures the menu and settings screens load under an exact file name: "@2x" goes into the name on
// a tablet or on a screen of scale 2. Such a picture measures its pixels divided by the screen's
// scale, so a tablet's (a "@2x" file on a scale-1 screen) is twice a phone's, and a phone at scale 2
// matches one at scale 1.

#include <memory>
#include <string>

#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

class ExactNameImage {
public:
    // "@2x" on a tablet or on a screen of scale 2, else empty.
    static std::string suffix();
    // The format with its "%@" replaced by suffix(): "shop/page_indicator_checked%@.png".
    static std::string nameFor(const std::string& format);
    // The bundle picture of nameFor(format), sized as sizeOf() says; nullptr when it is missing.
    static std::shared_ptr<platform::ui::Image> named(const std::string& format);
    // The picture's pixels divided by the screen's scale, in points.
    static platform::ui::Size sizeOf(const platform::ui::Image& image);
};
