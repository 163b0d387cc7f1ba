#pragma once
// The device's screen. Its bounds are portrait-native, as the phone platform reports them:
// (0, 0, 768, 1024) on a tablet and (0, 0, 320, 480) on a phone; windows are landscape.

#include "platform/ui/Geometry.h"

namespace platform::ui {

class Screen {
public:
    static Screen& main();
    Rect bounds() const;
    // The room the application has: the whole screen, as no status bar is shown.
    Rect applicationFrame() const;
    double scale() const;
};

}  // namespace platform::ui
