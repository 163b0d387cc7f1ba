/*
 * Renders small view trees through a TestDriver and compares single pixels with the expected
 * colours, then follows a button through presses, moves and releases. The tests lay a white view
 * over the whole window first, so a pixel that nothing else covers reads as white. Views are
 * placed in points, while a rendered bitmap is indexed in pixels unless pixelAtPoint is used, and
 * the two differ at scale 2. Changes to a view show up in the next rendering, which the driver
 * does on request.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

using namespace platform;
using namespace platform::ui;

namespace {
using Px = Bitmap::Pixel;
// Fully opaque colours involve no blending, so the tests compare them exactly.
const Px kWhite{255, 255, 255, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

// The view covers the window from its origin, so the frame of a child added to it can be read as
// window coordinates.
std::shared_ptr<View> whiteBackground(TestDriver& driver) {
    auto bg = std::make_shared<View>(driver.window().bounds());
    bg->setBackgroundColor(Color::white());
    driver.window().rootView()->addSubview(bg);
    return bg;
}

// Width and height are in pixels, while the canvas works in points, hence the division: 8 by 4
// pixels at scale 2 are filled as 4 by 2 points.
std::shared_ptr<Image> solid(int w, int h, const Color& c, double scale = 1) {
    Bitmap b(w, h, scale);
    // The canvas is a temporary and is gone before the image is made from the bitmap.
    Canvas(b).fill(Rect(0, 0, w / scale, h / scale), c);
    return b.makeImage();
}

// Counts how often it is asked to draw and fills itself green, so a test can tell kept content
// from content drawn again.
struct CountingView : View {
    using View::View;
    void draw(Canvas& c) override {
        ++draws;
        c.fill(c.bounds(), Color::rgb(0, 1, 0));
    }
    int draws = 0;
};
}  // namespace

// The view spans x 10 to 40 and y 20 to 60 in points. Its first and last pixels must be red and
// the neighbours beyond its edges white, which catches an offset of a single pixel at either
// scale.
TEST(Render, AColouredViewLandsOnItsPixelsAtScaleOneAndTwo) {
    for (double scale : {1.0, 2.0}) {
        TestDriver driver(Device::Idiom::Phone, scale);
        auto bg = whiteBackground(driver);
        auto v = std::make_shared<View>(Rect(10, 20, 30, 40));
        v->setBackgroundColor(Color::rgb(1, 0, 0));
        bg->addSubview(v);
        // The screen reports itself portrait, as the phone platform does; the window is landscape.
        EXPECT_EQ(Screen::main().bounds(), Rect(0, 0, 320, 480));
        EXPECT_EQ(Screen::main().scale(), scale);
        EXPECT_EQ(driver.window().bounds(), Rect(0, 0, 480, 320));
        Bitmap b = driver.render();
        // Asserted, so that the pixel reads below stay inside the bitmap.
        ASSERT_EQ(b.width(), int(480 * scale));
        ASSERT_EQ(b.height(), int(320 * scale));
        const int s = int(scale);
        EXPECT_EQ(b.pixel(10 * s, 20 * s), kRed) << scale;
        // At scale 2 this is pixel (79, 119), the last one inside; at scale 1 it is (39, 59).
        EXPECT_EQ(b.pixel(40 * s - 1, 60 * s - 1), kRed) << scale;
        EXPECT_EQ(b.pixel(10 * s - 1, 20 * s), kWhite) << scale;
        EXPECT_EQ(b.pixel(40 * s, 30 * s), kWhite) << scale;
        EXPECT_EQ(b.pixel(20 * s, 60 * s), kWhite) << scale;
    }
}

TEST(Render, AlphaHiddenAndClippingCompose) {
    TestDriver driver;
    auto bg = whiteBackground(driver);
    auto half = std::make_shared<View>(Rect(0, 0, 10, 10));
    half->setBackgroundColor(Color::rgb(0, 0, 1));
    half->setAlpha(0.5);
    bg->addSubview(half);
    auto hidden = std::make_shared<View>(Rect(20, 0, 10, 10));
    hidden->setBackgroundColor(Color::rgb(1, 0, 0));
    hidden->setHidden(true);
    bg->addSubview(hidden);
    auto clip = std::make_shared<View>(Rect(40, 0, 10, 10));
    clip->setClipsToBounds(true);
    bg->addSubview(clip);
    auto free = std::make_shared<View>(Rect(40, 20, 10, 10));
    bg->addSubview(free);
    // Both parents get the same oversized child, so clipping is what makes the difference. The
    // child spans x 45 to 65 in the window and its parent ends at 50: x = 47 lies inside both, x =
    // 52 in the child alone.
    for (auto& parent : {clip, free}) {
        auto child = std::make_shared<View>(Rect(5, 5, 20, 20));  // reaches past its parent
        child->setBackgroundColor(Color::rgb(0, 1, 0));
        parent->addSubview(child);
    }
    Bitmap b = driver.render();
    Px p = b.pixel(5, 5);
    // Blue at half alpha over white leaves 255 * 0.5 = 127.5 of the red, which may round either
    // way.
    EXPECT_NEAR(p.red, 127, 2);
    EXPECT_EQ(p.blue, 255);
    EXPECT_EQ(b.pixel(25, 5), kWhite);
    EXPECT_EQ(b.pixel(47, 7), kGreen);
    EXPECT_EQ(b.pixel(52, 7), kWhite);   // clipped
    EXPECT_EQ(b.pixel(52, 27), kGreen);  // not clipped
}

// Content once drawn is kept between frames, and a change of size alone does not renew it. The
// counter shows when draw() really ran.
TEST(Render, ADrawingViewIsRedrawnOnlyWhenMarked) {
    TestDriver driver;
    auto bg = whiteBackground(driver);
    auto v = std::make_shared<CountingView>(Rect(0, 0, 10, 10));
    bg->addSubview(v);
    driver.render();
    driver.render();
    EXPECT_EQ(v->draws, 1);
    v->setFrame(Rect(0, 0, 40, 20));  // stretched, not redrawn
    // The point lies outside the old 10 by 10 frame, so green here proves that the kept content
    // was stretched.
    EXPECT_EQ(driver.pixel({35, 15}), kGreen);
    EXPECT_EQ(v->draws, 1);
    // This just marks the view; the drawing happens in the next rendering.
    v->setNeedsDisplay();
    driver.render();
    EXPECT_EQ(v->draws, 2);
    // A view with no area draws once it has one.
    auto empty = std::make_shared<CountingView>(Rect(100, 100, 0, 0));
    bg->addSubview(empty);
    driver.render();
    EXPECT_EQ(empty->draws, 0);
    empty->setFrame(Rect(100, 100, 5, 5));
    // Reading a pixel through the driver renders first, which is why the count has gone up without
    // a call to render().
    EXPECT_EQ(driver.pixel({102, 102}), kGreen);
    EXPECT_EQ(empty->draws, 1);
}

TEST(Render, ImageViewsAndLabelsShowTheirContent) {
    TestDriver driver(Device::Idiom::Pad, 2);
    auto bg = whiteBackground(driver);
    auto image = std::make_shared<ImageView>(solid(8, 4, Color::rgb(0, 0, 1), 2));  // 4 x 2 points
    // The view takes its size from the image in points: 8 by 4 pixels at scale 2.
    EXPECT_EQ(image->frame(), Rect(0, 0, 4, 2));
    image->setFrame(Rect(10, 10, 40, 20));  // stretched
    bg->addSubview(image);
    auto label = std::make_shared<Label>(Rect(100, 100, 200, 40));
    label->setText("Alphabet");
    label->setFont(Font::named("PTSans-Bold", 30));
    bg->addSubview(label);
    Bitmap b = driver.render();
    // The frame ends at x = 50, so 49 is the last point inside and 50 the first outside.
    EXPECT_EQ(b.pixelAtPoint({49, 29}), kBlue);
    EXPECT_EQ(b.pixelAtPoint({50, 29}), kWhite);
    int dark = 0;
    // The label's frame in pixels: its points are doubled at scale 2, so x runs from 200 to 600
    // and y from 200 to 280.
    for (int y = 200; y < 280; ++y)
        for (int x = 200; x < 600; ++x) dark += b.pixel(x, y).red < 100;
    EXPECT_GT(dark, 200);
    // Clearing the text has to make the label draw again, or the old letters would stay in the
    // picture.
    label->setText("");
    b = driver.render();
    dark = 0;
    for (int y = 200; y < 280; ++y)
        for (int x = 200; x < 600; ++x) dark += b.pixel(x, y).red < 100;
    EXPECT_EQ(dark, 0);
}

// Follows one button through its whole life. The counters run on from step to step, so adding or
// removing a press shifts the later expectations.
TEST(Button, HighlightsWhilePressedAndActsOnTouchUpInside) {
    TestDriver driver;
    auto bg = whiteBackground(driver);
    auto button = std::make_shared<Button>(Rect(100, 100, 50, 50));
    // A single white pixel stretched over the button gives the plain area around the image, where
    // darkening can be read.
    button->setBackgroundImage(solid(1, 1, Color::white()));
    button->setImage(solid(2, 2, Color::rgb(0, 1, 0)), ControlStateNormal);
    bg->addSubview(button);
    int ups = 0, downs = 0;
    // The counter's address serves as the key of the target, so that removeTarget(&ups) below
    // drops this callback and leaves the other.
    button->addTarget(&ups, [&](Control& sender) {
        EXPECT_EQ(&sender, button.get());
        ++ups;
    }, ControlEventTouchUpInside);
    button->addTarget(&downs, [&](Control&) { ++downs; }, ControlEventTouchDown);

    // The button spans 100 to 150, so the 2-point image lies at 124 to 126 and covers this point.
    EXPECT_EQ(driver.pixel({125, 125}), kGreen);  // the 2 x 2 image, centred
    EXPECT_EQ(driver.pixel({105, 105}), kWhite);
    int f = driver.press({110, 110});
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(driver.pixel({105, 105}), (Px{139, 139, 139, 255}));  // darkened while pressed
    // Leaving the button drops the highlight but not the touch. Coming back restores it, and the
    // release then still counts as inside.
    driver.move(f, {300, 300});
    EXPECT_FALSE(button->isHighlighted());
    driver.move(f, {120, 120});
    EXPECT_TRUE(button->isHighlighted());
    driver.release(f);
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(downs, 1);

    f = driver.press({110, 110});
    // The press itself was counted in downs; just the action on release is missing.
    driver.release(f, {400, 400});  // up outside
    EXPECT_EQ(ups, 1);

    button->setImage(solid(2, 2, Color::rgb(0, 0, 1)), ControlStateHighlighted);
    f = driver.press({110, 110});
    EXPECT_EQ(driver.pixel({125, 125}), kBlue);
    driver.release(f);

    EXPECT_EQ(ups, 2);
    button->removeTarget(&ups);
    driver.tap({110, 110});
    EXPECT_EQ(ups, 2);
    // Four presses reached the button so far, three by hand and one tap, including the one
    // released outside.
    EXPECT_EQ(downs, 4);
    button->setEnabled(false);
    driver.tap({110, 110});
    EXPECT_EQ(downs, 4);

    // Disabled, the picture shows lighter, unless it has a disabled picture of its own or is told not to.
    auto near = [](Px a, Px b) { return std::abs(a.red - b.red) <= 2 && std::abs(a.green - b.green) <= 2 && std::abs(a.blue - b.blue) <= 2; };
    // Equals green at 40 percent over the white background: 255 * 0.6 = 153 for red and blue.
    EXPECT_TRUE(near(driver.pixel({125, 125}), Px{153, 255, 153, 255}));
    button->setAdjustsImageWhenDisabled(false);
    EXPECT_EQ(driver.pixel({125, 125}), kGreen);
    // Switched on again so that the next check shows the disabled picture itself is left
    // unlightened, and not because of this setting.
    button->setAdjustsImageWhenDisabled(true);
    button->setImage(solid(2, 2, Color::rgb(0, 0, 1)), ControlStateDisabled);
    EXPECT_EQ(driver.pixel({125, 125}), kBlue);
    button->setEnabled(true);
    EXPECT_EQ(driver.pixel({125, 125}), kGreen);
}
