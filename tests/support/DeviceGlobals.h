#pragma once
// The start-up's device globals (isIpad, displayScale) for one device, and the platform's device to
// match, restored afterwards. The book reads the globals; screens read the platform's device.

#include "core/base/Globals.h"
#include "platform/foundation/Device.h"

namespace testsupport {

class DeviceGlobals {
public:
    DeviceGlobals(bool tablet, float scale)
        : tablet_(isIpad), scale_(displayScale), idiom_(platform::Device::current().idiom()),
          deviceScale_(platform::Device::current().scale()) {
        isIpad = tablet;
        displayScale = scale;
        platform::Device::configure(tablet ? platform::Device::Idiom::Pad : platform::Device::Idiom::Phone, scale);
    }
    ~DeviceGlobals() {
        isIpad = tablet_;
        displayScale = scale_;
        platform::Device::configure(idiom_, deviceScale_);
    }
    DeviceGlobals(const DeviceGlobals&) = delete;
    DeviceGlobals& operator=(const DeviceGlobals&) = delete;

private:
    bool tablet_;
    float scale_;
    platform::Device::Idiom idiom_;
    double deviceScale_;
};

}  // namespace testsupport
