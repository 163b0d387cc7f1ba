#pragma once
// What the games' tests share: a window of a device class with the start-up's globals, a plain
// screen to put views on, a card from the bundle's pictures, and pixel comparisons.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/base/Globals.h"
#include "core/cards/Card.h"
#include "games/GamesInterfaceClasses.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace games_test {

using platform::Device;

// A test driver's window (on the manual clock) for a device class, with isIpad and displayScale set
// as the start-up sets them, and restored afterwards.
class GameDevice {
public:
    explicit GameDevice(Device::Idiom idiom, double scale = 1)
        : wasTablet_(isIpad), wasScale_(displayScale), driver(idiom, scale) {
        isIpad = idiom == Device::Idiom::Pad;
        displayScale = float(scale);
        GamesInterfaceClasses::registerAll();
    }
    ~GameDevice() {
        isIpad = wasTablet_;
        displayScale = wasScale_;
    }

    // A plain white screen shown in the window; views added to it are on screen.
    std::shared_ptr<platform::ui::View> showPlainScreen() {
        screen_ = std::make_shared<platform::ui::ViewController>();
        driver.show(screen_);
        screen_->view()->setBackgroundColor(platform::ui::Color::white());
        return screen_->view();
    }

private:
    bool wasTablet_;
    float wasScale_;

public:
    platform::ui::TestDriver driver;

private:
    std::shared_ptr<platform::ui::ViewController> screen_;
};


// A card whose game picture and sound are the bundle's ("cat": "gamecat.png", "cat.caf").
inline std::shared_ptr<Card> bundleCard(const std::string& id, const std::string& image, const std::string& letter) {
    return Card::initWithDictionary(platform::Value::dictionary(
        {{"id", id}, {"letter", letter}, {"name", image}, {"image", image}}));
}

inline bool near(const platform::ui::Bitmap::Pixel& a, const platform::ui::Bitmap::Pixel& b, int tolerance = 6) {
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance && std::abs(a.alpha - b.alpha) <= tolerance;
}

}  // namespace games_test
