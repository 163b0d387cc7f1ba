/*
 * Reports the current device's screen size and scale, read anew on each call.
 */
#include "platform/ui/Screen.h"

#include "platform/foundation/Device.h"

namespace platform::ui {

Screen& Screen::main() {
    static Screen* screen = new Screen();
    return *screen;
}

Rect Screen::bounds() const {
    const Device& d = Device::current();
    // Width and height swap: a 1024 by 768 device gives 768 by 1024.
    return {0, 0, d.screenHeight(), d.screenWidth()};
}

Rect Screen::applicationFrame() const { return bounds(); }

double Screen::scale() const { return Device::current().scale(); }

}  // namespace platform::ui
