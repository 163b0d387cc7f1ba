#pragma once
// The device the application pretends to run on: tablet or phone, screen scale, identity.

#include <string>

namespace platform {

class Device {
public:
    enum class Idiom { Phone = 0, Pad = 1 };

    static Device& current();

    // "--device tablet|phone|phone2x" on the command line, else ALPHABET_CARDS_DEVICE, else tablet.
    static void configureFromArguments(int argc, char** argv);
    static void configure(Idiom idiom, double scale);

    Idiom idiom() const { return idiom_; }
    bool isTablet() const { return idiom_ == Idiom::Pad; }
    double scale() const { return scale_; }
    // Landscape screen size in points: 1024x768 on a tablet, 480x320 on a phone.
    double screenWidth() const { return isTablet() ? 1024 : 480; }
    double screenHeight() const { return isTablet() ? 768 : 320; }

    // A random identifier made once per installation and kept in the user defaults; never a hardware serial.
    std::string uniqueIdentifier() const;
    std::string machineModel() const;   // uname's machine ("x86_64")
    std::string systemName() const;     // uname's system ("Linux")
    std::string systemVersion() const;  // uname's release

private:
    Device() = default;
    Idiom idiom_ = Idiom::Pad;
    double scale_ = 1;
};

}  // namespace platform
