/*
 * Renders small view trees and compares single pixels with the colours expected there, for
 * stretchable images, transforms, shifted bounds and layer borders. The transform tests also check
 * hit testing and coordinate conversion, which must agree with what is drawn. Most scenes lie on a
 * white background added straight to the window, so white means that nothing covers the point.
 * Views have to be in place before driver.render(), because the checks read the bitmap it
 * returned. The last test covers exclusive touch and uses the log instead of pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "UiTestUtil.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

using namespace platform;
using namespace platform::ui;
using uitest::Log;
using uitest::LoggingView;
using Px = Bitmap::Pixel;

namespace {
const Px kWhite{255, 255, 255, 255}, kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};
// In radians. The y axis points down, so a positive angle turns clockwise on screen.
constexpr double kQuarterTurn = std::numbers::pi / 2;

// Returns the background so that a test can add its views on top of it.
std::shared_ptr<View> whiteBackground(TestDriver& driver) {
    auto bg = std::make_shared<View>(driver.window().bounds());
    bg->setBackgroundColor(Color::white());
    driver.window().rootView()->addSubview(bg);
    return bg;
}

std::shared_ptr<View> colouredView(const Rect& frame, const Color& c) {
    auto v = std::make_shared<View>(frame);
    v->setBackgroundColor(c);
    return v;
}

// A 21 x 11 point picture of nine coloured parts around a stretchable middle at (10, 5): a left
// cap of 10 and a right one of 10, a top cap of 5 and a bottom one of 5.
Px partColour(int column, int row) { return {uint8_t(60 + 80 * column), uint8_t(60 + 80 * row), uint8_t(column == 1 && row == 1 ? 255 : 0), 255}; }
// At scale 2 the bitmap has 42 x 22 pixels, but it carries its scale, so the drawing below stays
// in points.
std::shared_ptr<Image> ninePartPicture(double scale) {
    Bitmap b(int(21 * scale), int(11 * scale), scale);
    Canvas c(b);
    // Four edges bound three spans: 10, 1 and 10 points across, 5, 1 and 5 down. The stretchable
    // middle is a single point.
    const double xs[4] = {0, 10, 11, 21}, ys[4] = {0, 5, 6, 11};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            // Red grows with the column and green with the row, while blue marks the middle: the
            // top right part is (220, 60, 0).
            Px p = partColour(column, row);
            c.fill(Rect(xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]),
                   Color::rgb255(p.red, p.green, p.blue));
        }
    // The left and top caps are given; the others are what remains after the one-point middle: 21
    // - 10 - 1 = 10 and 11 - 5 - 1 = 5.
    return b.makeImage()->stretchable(10, 5);
}
}  // namespace

TEST(Stretchable, KeepsItsCapsAtEverySizeInImageViewsButtonsAndCanvas) {
    for (double scale : {1.0, 2.0}) {
        TestDriver driver(Device::Idiom::Pad, scale);
        auto bg = whiteBackground(driver);
        auto picture = ninePartPicture(scale);
        EXPECT_EQ(picture->leftCapWidth(), 10);
        EXPECT_EQ(picture->topCapHeight(), 5);
        EXPECT_EQ(picture->size(), (Size{21, 11}));
        // The first frame has the picture's own size, so nothing stretches; the other two stretch
        // it in both directions.
        const Rect frames[] = {Rect(10, 10, 21, 11), Rect(10, 40, 60, 30), Rect(100, 10, 300, 120)};
        std::vector<std::shared_ptr<View>> views;
        for (const Rect& f : frames) {
            auto v = std::make_shared<ImageView>(f);
            v->setImage(picture);
            bg->addSubview(v);
            views.push_back(v);
        }
        // The same picture behind a button, and drawn by a canvas.
        auto button = std::make_shared<Button>(Rect(10, 200, 80, 40));
        button->setBackgroundImage(picture);
        bg->addSubview(button);
        Bitmap drawn(int(120 * scale), int(50 * scale), scale);
        Canvas(drawn).drawImage(*picture, Rect(0, 0, 120, 50));

        Bitmap b = driver.render();
        // Offsets are in points from the frame's corner, so the same numbers serve at both scales.
        auto at = [&](const Rect& f, double x, double y) { return b.pixelAtPoint({f.x() + x, f.y() + y}); };
        for (const Rect& f : {frames[0], frames[1], frames[2], Rect(10, 200, 80, 40)}) {
            const double w = f.width(), h = f.height();
            SCOPED_TRACE(toString(f) + " at scale " + std::to_string(scale));
            // Caps keep their size: the parts' edges sit 10 and 5 points in from the sides.
            EXPECT_EQ(at(f, 0.2, 0.2), partColour(0, 0));
            // Just inside the inner corner of the 10 x 5 cap. A cap that stretched or shrank would
            // move its edge, and one of the probes near the corners or the middle would change
            // colour.
            EXPECT_EQ(at(f, 9.7, 4.7), partColour(0, 0));
            EXPECT_EQ(at(f, w - 9.7, 4.7), partColour(2, 0));
            EXPECT_EQ(at(f, w - 0.3, h - 0.3), partColour(2, 2));
            EXPECT_EQ(at(f, 9.7, h - 4.7), partColour(0, 2));
            // The middle stretches over the rest.
            EXPECT_EQ(at(f, w / 2, h / 2), partColour(1, 1));
            EXPECT_EQ(at(f, w / 2, 0.2), partColour(1, 0));
            EXPECT_EQ(at(f, 0.2, h / 2), partColour(0, 1));
        }
        EXPECT_EQ(drawn.pixelAtPoint({9.7, 4.7}), partColour(0, 0));
        // The canvas counterpart of the inner corner check: 120 - 9.7 = 110.3 and 50 - 4.7 = 45.3.
        EXPECT_EQ(drawn.pixelAtPoint({110.3, 45.3}), partColour(2, 2));
        EXPECT_EQ(drawn.pixelAtPoint({60, 25}), partColour(1, 1));
    }
}

TEST(Stretchable, CapsShrinkInProportionInASmallerSpace) {
    TestDriver driver;
    auto bg = whiteBackground(driver);
    // The caps need 20 points and get 10, so each shrinks to 5: pixels 10 to 14 are left cap, 15
    // to 19 right cap, and no middle is left. Row 12 lies in the top cap.
    auto v = std::make_shared<ImageView>(Rect(10, 10, 10, 11));  // room for half of each side cap
    v->setImage(ninePartPicture(1));
    bg->addSubview(v);
    Bitmap b = driver.render();
    EXPECT_EQ(b.pixel(10, 12), partColour(0, 0));
    EXPECT_EQ(b.pixel(14, 12), partColour(0, 0));
    EXPECT_EQ(b.pixel(15, 12), partColour(2, 0));
    EXPECT_EQ(b.pixel(19, 12), partColour(2, 0));
}

TEST(Transform, AQuarterTurnRendersHitTestsAndConvertsTurned) {
    TestDriver driver;
    auto bg = whiteBackground(driver);
    Log log;
    // 100 x 50, red on the left half and blue on the right, turned a quarter clockwise about its centre.
    auto v = std::make_shared<View>(Rect(250, 275, 100, 50));
    auto red = std::make_shared<LoggingView>(log, "red", Rect(0, 0, 50, 50));
    red->setBackgroundColor(Color::rgb(1, 0, 0));
    auto blue = std::make_shared<LoggingView>(log, "blue", Rect(50, 0, 50, 50));
    blue->setBackgroundColor(Color::rgb(0, 0, 1));
    v->addSubview(red);
    v->addSubview(blue);
    bg->addSubview(v);
    // The turn is about the centre (300, 300), taking an offset (x, y) from it to (-y, x).
    v->setTransform(AffineTransform::rotation(kQuarterTurn));

    EXPECT_EQ(v->center(), (Point{300, 300}));
    const Rect box = v->frame();  // the box around it: 50 wide, 100 high
    // The box is compared with a tolerance because the cosine of a quarter turn is not exactly
    // zero in floating point.
    EXPECT_NEAR(box.x(), 275, 1e-9);
    EXPECT_NEAR(box.y(), 250, 1e-9);
    EXPECT_NEAR(box.width(), 50, 1e-9);
    EXPECT_NEAR(box.height(), 100, 1e-9);
    // A transform changes the frame but leaves the bounds alone.
    EXPECT_EQ(v->bounds(), Rect(0, 0, 100, 50));

    Bitmap b = driver.render();
    EXPECT_EQ(b.pixel(300, 260), kRed);  // the left half is now on top
    EXPECT_EQ(b.pixel(300, 340), kBlue);
    // The turned view spans 275 to 325 across; x = 330 was inside it before the turn.
    EXPECT_EQ(b.pixel(330, 300), kWhite);  // beyond the turned width
    EXPECT_EQ(b.pixel(240, 300), kWhite);

    driver.tap({310, 270});
    driver.tap({290, 340});
    EXPECT_EQ(log, (Log{"red:began:1", "red:ended:1", "blue:began:1", "blue:ended:1"}));
    // The offset (10, -30) from the centre turns back to (-30, -10), and from the local centre
    // (50, 25) that gives (20, 15).
    const Point inside = v->convertPointFromView({310, 270}, nullptr);
    EXPECT_NEAR(inside.x, 20, 1e-9);
    EXPECT_NEAR(inside.y, 15, 1e-9);
    // The red view starts at its parent's origin, so the same local point leads back to (310,
    // 270).
    const Point back = red->convertPointToView({20, 15}, nullptr);
    EXPECT_NEAR(back.x, 310, 1e-9);
    EXPECT_NEAR(back.y, 270, 1e-9);
    const Rect turned = red->convertRectToView(red->bounds(), nullptr);
    EXPECT_NEAR(turned.width(), 50, 1e-9);
    EXPECT_NEAR(turned.y(), 250, 1e-9);
}

TEST(Transform, HalfScaleRendersAtHalfSizeAndTheAnchorPointIsThePivot) {
    TestDriver driver;
    auto bg = whiteBackground(driver);
    auto half = colouredView(Rect(100, 100, 100, 100), Color::rgb(1, 0, 0));
    bg->addSubview(half);
    half->setTransform(AffineTransform::scale(0.5, 0.5));
    // Scaling about the centre (150, 150) takes 25 points off each side.
    EXPECT_EQ(half->frame(), Rect(125, 125, 50, 50));
    Bitmap b = driver.render();
    EXPECT_EQ(b.pixel(126, 126), kRed);
    EXPECT_EQ(b.pixel(173, 173), kRed);
    EXPECT_EQ(b.pixel(123, 150), kWhite);
    EXPECT_EQ(b.pixel(176, 150), kWhite);
    // A frame set on a scaled view keeps the scale: the bounds take twice the size.
    half->setFrame(Rect(0, 0, 40, 20));
    // The bounds are the frame divided by the scale: 40 / 0.5 = 80 and 20 / 0.5 = 40.
    EXPECT_EQ(half->bounds().size, (Size{80, 40}));
    EXPECT_EQ(half->center(), (Point{20, 10}));

    // Turned about its top-left corner: a new anchor moves the view and keeps its centre.
    auto pivot = colouredView(Rect(400, 400, 100, 50), Color::rgb(0, 0, 1));
    bg->addSubview(pivot);
    pivot->layer().setAnchorPoint({0, 0});
    EXPECT_EQ(pivot->center(), (Point{450, 425}));
    // The centre is where the anchor point sits. With the anchor at the top left corner, that
    // corner moves to (450, 425).
    EXPECT_EQ(pivot->frame(), Rect(450, 425, 100, 50));
    // Puts the corner, and with it the pivot, back at (400, 400) before the turn.
    pivot->setFrame(Rect(400, 400, 100, 50));
    EXPECT_EQ(pivot->center(), (Point{400, 400}));
    pivot->setTransform(AffineTransform::rotation(kQuarterTurn));
    const Rect f = pivot->frame();
    // Turned clockwise about its corner, the view reaches 50 points to the left and 100 down: 350
    // to 400 across, 400 to 500 down. So (410, 410), covered before, is now white.
    EXPECT_NEAR(f.x(), 350, 1e-9);
    EXPECT_NEAR(f.y(), 400, 1e-9);
    b = driver.render();
    EXPECT_EQ(b.pixel(360, 490), kBlue);
    EXPECT_EQ(b.pixel(410, 410), kWhite);
}

TEST(Transform, ABoundsOriginShiftsTheSubviewsOfAPlainAndATurnedView) {
    TestDriver driver;
    auto bg = whiteBackground(driver);
    for (bool turned : {false, true}) {
        auto scrolled = colouredView(Rect(turned ? 300 : 100, 100, 100, 100), Color::rgb(1, 0, 0));
        // An origin of (20, 0) makes x = 20 inside the view fall on its left edge, so the subview
        // placed there shows at the corner.
        scrolled->setBounds(Rect(20, 0, 100, 100));
        scrolled->addSubview(colouredView(Rect(20, 0, 10, 10), Color::rgb(0, 0, 1)));
        if (turned) scrolled->setTransform(AffineTransform::rotation(std::numbers::pi));  // half a turn
        bg->addSubview(scrolled);
    }
    Bitmap b = driver.render();
    EXPECT_EQ(b.pixel(101, 101), kBlue);  // the subview at the view's corner
    // 15 points in, past the subview's width of 10, so the view's own colour shows.
    EXPECT_EQ(b.pixel(115, 101), kRed);
    EXPECT_EQ(b.pixel(198, 198), kRed);  // the background keeps to the frame
    EXPECT_EQ(b.pixel(201, 150), kWhite);
    // Half a turn about (350, 150) carries the subview from the top left corner to 390 to 400
    // across and 190 to 200 down.
    EXPECT_EQ(b.pixel(398, 198), kBlue);  // turned: at the opposite corner
    EXPECT_EQ(b.pixel(301, 101), kRed);
}

TEST(Layer, BorderAndRoundedCornersDrawInsideTheBounds) {
    TestDriver driver;
    auto bg = whiteBackground(driver);
    auto box = colouredView(Rect(100, 100, 200, 100), Color::rgb(0, 0, 1));
    box->layer().setCornerRadius(20);
    box->layer().setBorderWidth(2);
    box->layer().setBorderColor(Color::rgb(1, 0, 0));
    box->layer().setEdgeAntialiasingMask(EdgeAntialiasingLeft | EdgeAntialiasingTop);
    // The mask is checked by reading it back; no pixel below depends on it.
    EXPECT_EQ(box->layer().edgeAntialiasingMask(), unsigned(EdgeAntialiasingLeft | EdgeAntialiasingTop));
    auto child = colouredView(Rect(0, 0, 30, 30), Color::rgb(0, 1, 0));  // in the clipped corner
    box->addSubview(child);
    // Clipping follows the rounded corner, so the child is cut as well.
    box->setClipsToBounds(true);
    bg->addSubview(box);
    Bitmap b = driver.render();
    // About 26 points from the curve's centre at (120, 120), beyond the radius of 20.
    EXPECT_EQ(b.pixel(101, 101), kWhite);  // outside the rounded corner: clipped away
    EXPECT_EQ(b.pixel(100, 150), kRed);    // the border, over the content
    EXPECT_EQ(b.pixel(200, 198), kRed);
    EXPECT_EQ(b.pixel(200, 150), kBlue);
    // Inside the curve and within the child's 30 points, so its green is still there.
    EXPECT_EQ(b.pixel(125, 125).green, 255);
}

TEST(Touch, AnExclusiveTouchViewKeepsASecondFingerOut) {
    TestDriver driver;
    Log log;
    auto controller = std::make_shared<ViewController>();
    auto root = std::make_shared<View>(Rect(0, 0, 1024, 768));
    controller->setView(root);
    auto exclusive = std::make_shared<LoggingView>(log, "book", Rect(0, 0, 400, 400));
    exclusive->setExclusiveTouch(true);
    // Lets the book take a second finger of its own, so that exclusivity is what keeps the other
    // view out.
    exclusive->setMultipleTouchEnabled(true);
    EXPECT_TRUE(exclusive->exclusiveTouch());
    auto other = std::make_shared<LoggingView>(log, "other", Rect(500, 0, 400, 400));
    root->addSubview(exclusive);
    root->addSubview(other);
    driver.show(controller);

    int a = driver.press({100, 100});
    int b = driver.press({600, 100});  // kept out while the book tracks
    int c = driver.press({200, 200});  // the book itself takes more
    driver.release(b);
    driver.release(a);
    driver.release(c);
    // The fingers landed one after the other, so the book gets two events of one touch each. The
    // finger kept out leaves no entry, not even on release.
    EXPECT_EQ(log, (Log{"book:began:1", "book:began:1", "book:ended:1", "book:ended:1"}));
    log.clear();
    int d = driver.press({600, 100});
    int e = driver.press({100, 100});  // another view tracks: the book gets nothing
    driver.release(e);
    driver.release(d);
    EXPECT_EQ(log, (Log{"other:began:1", "other:ended:1"}));
    log.clear();
    driver.pressTogether({{100, 100}, {600, 100}});  // landing together: the first one wins
    EXPECT_EQ(log, (Log{"book:began:1"}));
}
