#pragma once
// Pictures by name for the screens: the device's variant of a resource picture, the largest picture
// of a name, one of the four backgrounds, and the darkened copy of a pressed button's picture.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Image.h"

class ImageHelpers {
public:
    // The platform's named look-up, which picks the device and scale variant; on a system older than
    // 4.0 the explicit "~ipad.png" / "~iphone.png" name first, then ".png".
    static std::shared_ptr<platform::ui::Image> imageWithResourceName(const std::string& name);
    static std::vector<std::string> resourceNamesFor(const std::string& name);
    // "@2x.png" on a tablet; otherwise the name as imageWithResourceName takes it.
    static std::shared_ptr<platform::ui::Image> bestQualityImageWithName(const std::string& name);
    static std::string bestQualityNameFor(const std::string& name);
    // "backgrounds/background<n>.png", n from 1 to 4 by the never-seeded generator, so every run shows
    // the same sequence. The orientation plays no part.
    static std::shared_ptr<platform::ui::Image> backgroundImageForOrientation(int orientation);
    static std::string nextBackgroundName();
    static std::shared_ptr<platform::ui::Image> highlitedImage(const std::shared_ptr<platform::ui::Image>& image);

    // Compares the system's version with a dotted version number by number.
    static bool systemVersionAtLeast(const std::string& version);
};
