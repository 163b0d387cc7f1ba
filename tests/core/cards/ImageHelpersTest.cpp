/*
 * Checks how picture names are chosen for a device and a system version, that the random
 * background stays within its four files, and that the highlighted copy of an image is darker. The
 * last check draws into small bitmaps and reads a pixel back.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "CardsTestSupport.h"
#include "core/cards/ImageHelpers.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Canvas.h"

using namespace cards_test;

TEST(ImageHelpers, NamesFollowTheDeviceAndTheSystemVersion) {
    // The desktop's version numbers are all above the old phone systems'.
    EXPECT_TRUE(ImageHelpers::systemVersionAtLeast("4.0"));
    EXPECT_FALSE(ImageHelpers::systemVersionAtLeast("100000.0"));
    EXPECT_EQ(ImageHelpers::resourceNamesFor("main_menu/logo"), std::vector<std::string>{"main_menu/logo"});
    {
        auto t = tablet();
        // A tablet gets the "@2x" file even at its default scale, while the phone below keeps the
        // bare name at scale 2.
        EXPECT_EQ(ImageHelpers::bestQualityNameFor("cat"), "cat@2x.png");
    }
    auto p = phone(2);
    EXPECT_EQ(ImageHelpers::bestQualityNameFor("cat"), "cat");

    std::regex background("backgrounds/background[1-4]\\.png");
    std::set<std::string> seen;
    // Forty draws make it very unlikely that a working random choice shows one name throughout.
    for (int i = 0; i < 40; ++i) {
        std::string name = ImageHelpers::nextBackgroundName();
        EXPECT_TRUE(std::regex_match(name, background)) << name;
        seen.insert(name);
    }
    EXPECT_GT(seen.size(), 1u);
}

TEST(ImageHelpers, HighlitedImageIsADarkenedCopy) {
    platform::ui::Bitmap white(2, 2);
    platform::ui::Canvas(white).fill(platform::ui::Rect(0, 0, 2, 2), platform::ui::Color::white());
    auto image = white.makeImage();
    auto dark = ImageHelpers::highlitedImage(image);
    ASSERT_TRUE(dark);
    platform::ui::Bitmap out(2, 2);
    platform::ui::Canvas(out).drawImage(*dark, platform::ui::Rect(0, 0, 2, 2));
    // White goes in at 255 and comes out at 139, about 55 percent of it.
    EXPECT_EQ(out.pixel(1, 1).red, 139);
    // A null image gives null back, so a missing picture needs no check before the call.
    EXPECT_FALSE(ImageHelpers::highlitedImage(nullptr));
}
