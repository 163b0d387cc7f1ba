#pragma once
// A shown window on one device class for the menu's views, solid pictures, and a log of calls.

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Device.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace menu_test {

using platform::Device;
using namespace platform::ui;

// A window-sized white root view on the device, with the manual clock.
struct MenuScreen {
    TestDriver driver;
    std::shared_ptr<ViewController> controller = std::make_shared<ViewController>();
    std::shared_ptr<View> root = std::make_shared<View>();

    explicit MenuScreen(Device::Idiom idiom = Device::Idiom::Pad, double scale = 1) : driver(idiom, scale) {
        root->setBackgroundColor(Color::white());
        controller->setView(root);
        driver.show(controller);
    }
};

inline std::shared_ptr<Image> solid(const Color& color, int width = 4, int height = 4) {
    Bitmap bitmap(width, height, 1);
    Canvas(bitmap).fill(Rect(0, 0, width, height), color);
    return bitmap.makeImage();
}

inline bool near(const Bitmap::Pixel& p, const Color& c) {
    auto close = [](int a, double b) { return std::abs(a - int(b * 255)) < 8; };
    return close(p.red, c.red) && close(p.green, c.green) && close(p.blue, c.blue);
}

// Calls made, in order.
struct CallLog {
    std::vector<std::string> calls;
    std::function<void()> call(const std::string& name) {
        return [this, name] { calls.push_back(name); };
    }
};

}  // namespace menu_test
