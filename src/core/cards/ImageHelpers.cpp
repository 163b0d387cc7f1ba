/*
 * Chooses the file name under which a picture is loaded, from the kind of device and the system
 * version, and hands it to the platform's image look-up. The name functions are separate from the
 * loading ones, so the choice can be had without loading a picture. Version texts are compared as
 * lists of numbers.
 */
#include "core/cards/ImageHelpers.h"

#include <cstdlib>
#include <sstream>

#include "core/base/RandomGenerators.h"
#include "platform/foundation/Device.h"

using platform::ui::Image;

namespace {

// Reads "4.3.1" as 4, 3, 1. A part with no leading number ends the list, so a text without numbers
// gives an empty one.
std::vector<long> versionNumbers(const std::string& text) {
    std::vector<long> numbers;
    std::istringstream in(text);
    std::string part;
    while (std::getline(in, part, '.')) {
        char* end = nullptr;
        long n = std::strtol(part.c_str(), &end, 10);
        if (end == part.c_str()) break;
        numbers.push_back(n);
        if (*end != '\0') break;  // "0-18-amd64": the number ends here
    }
    return numbers;
}

}  // namespace

bool ImageHelpers::systemVersionAtLeast(const std::string& version) {
    std::vector<long> system = versionNumbers(platform::Device::current().systemVersion());
    std::vector<long> wanted = versionNumbers(version);
    size_t n = std::max(system.size(), wanted.size());
    // Missing parts count as zero. Without the padding, "4" would compare as older than "4.0",
    // because a shorter list that is a prefix of the other sorts first.
    system.resize(n, 0);
    wanted.resize(n, 0);
    return system >= wanted;
}

std::vector<std::string> ImageHelpers::resourceNamesFor(const std::string& name) {
    if (systemVersionAtLeast("4.0")) return {name};
    bool tablet = platform::Device::current().isTablet();
    return {name + (tablet ? "~ipad.png" : "~iphone.png"), name + ".png"};
}

std::shared_ptr<Image> ImageHelpers::imageWithResourceName(const std::string& name) {
    // The names are tried in order, so the device's own variant wins over the plain ".png".
    for (const auto& candidate : resourceNamesFor(name))
        if (auto image = Image::named(candidate)) return image;
    return nullptr;
}

std::string ImageHelpers::bestQualityNameFor(const std::string& name) {
    if (platform::Device::current().isTablet()) return name + "@2x.png";
    return systemVersionAtLeast("4.0") ? name : name + ".png";
}

std::shared_ptr<Image> ImageHelpers::bestQualityImageWithName(const std::string& name) {
    return Image::named(bestQualityNameFor(name));
}

std::string ImageHelpers::nextBackgroundName() {
    return "backgrounds/background" + std::to_string(RandomGenerators::rand() % 4 + 1) + ".png";
}

std::shared_ptr<Image> ImageHelpers::backgroundImageForOrientation(int /*orientation*/) {
    return Image::named(nextBackgroundName());
}

std::shared_ptr<Image> ImageHelpers::highlitedImage(const std::shared_ptr<Image>& image) {
    return image ? image->darkened() : nullptr;
}
