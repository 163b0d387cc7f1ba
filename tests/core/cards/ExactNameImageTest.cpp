#include <gtest/gtest.h>

#include "CardsTestSupport.h"
#include "core/cards/ExactNameImage.h"
#include "platform/ui/Bitmap.h"

using namespace cards_test;
using platform::ui::Size;

TEST(ExactNameImage, NamesCarryTheSuffixOnATabletOrAtScale2AndSizeIsPixelsOverTheScale) {
    struct Case {
        const char* device;
        DeviceScope (*make)(double);
        double scale;
        const char* name;
        Size size;
        int pixels;
    };
    // The shipped popup background: 90 x 180 pixels, its "@2x" file 180 x 360.
    const std::vector<Case> cases = {
        {"phone", phone, 1, "popup_button/popup_background_3.png", {90, 180}, 90},
        {"phone at scale 2", phone, 2, "popup_button/popup_background_3@2x.png", {90, 180}, 180},
        {"tablet", tablet, 1, "popup_button/popup_background_3@2x.png", {180, 360}, 180},
    };
    for (const auto& c : cases) {
        auto device = c.make(c.scale);
        EXPECT_EQ(ExactNameImage::nameFor("popup_button/popup_background_3%@.png"), c.name) << c.device;
        auto image = ExactNameImage::named("popup_button/popup_background_3%@.png");
        ASSERT_TRUE(image) << c.device;
        EXPECT_EQ(image->pixelWidth(), c.pixels) << c.device;
        EXPECT_EQ(image->size(), c.size) << c.device;
        EXPECT_EQ(ExactNameImage::sizeOf(*image), c.size) << c.device;
    }

    auto device = tablet();
    EXPECT_EQ(ExactNameImage::suffix(), "@2x");
    EXPECT_EQ(ExactNameImage::nameFor("5stars.png"), "5stars.png");  // no place for the suffix
    EXPECT_FALSE(ExactNameImage::named("popup_button/popup_background_9%@.png"));
    // Any picture measures by its pixels: a 20 x 10 pixel one made at scale 2 measures 20 x 10 on a tablet.
    platform::ui::Bitmap bitmap(20, 10, 2);
    EXPECT_EQ(ExactNameImage::sizeOf(*bitmap.makeImage()), (Size{20, 10}));
}
