/*
 * Runs the book view against a real GL context and checks its camera matrices, coordinate
 * conversions, drawn pixels, clean-up and error reports. Each test fixes the device kind and scale
 * before it makes a book, because the backing size and the camera follow from them. The data
 * source supplies the pictures, drawView renders them, and presentedFrame or presentedFrameCount
 * tells what came out. Tests that watch or disturb GL traffic lay CountingGL over the function
 * table; its counters and switches are static, so they are reached without the object.
 */
#include "book/EMEAGLBookView.h"

#include <gtest/gtest.h>

#include <thread>

#include "BookTestSupport.h"
#include "book/BookViewFunctions.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gl/GLContext.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

using namespace booktest;
using platform::gl::Functions;
using platform::gl::GLContext;
using platform::ui::Color;
using platform::ui::Rect;

namespace {
const Rect kTablet(0, 0, 1024, 768);
const Rect kPhone(0, 0, 480, 320);

// GL hands a matrix back column by column, so the translation sits at indices 12 to 14 and the
// scale factors at 0, 5 and 10. Callers rely on the book's creation having left its context
// current.
std::array<GLfloat, 16> matrix(GLenum which) {
    std::array<GLfloat, 16> m{};
    Functions::current().GetFloatv(which, m.data());
    return m;
}
}  // namespace

TEST(EMEAGLBookView, CreationAsksForTheNextPictureThenTheCurrentOne) {
    DeviceGlobals device(true, 1);
    RecordingDataSource pictures;
    BookHolder book(kTablet, &pictures);
    ASSERT_TRUE(book.book) << "no GL context: the book's tests need a display (xvfb-run)";
    // Comparing the whole list fixes the order and also rules out a second request for either
    // picture.
    EXPECT_EQ(pictures.calls, (std::vector<std::string>{"next", "current"}));
    EXPECT_FLOAT_EQ(book->scaledFrameWidth(), 1024);
    EXPECT_FLOAT_EQ(book->scaledFrameHeight(), 768);
    EXPECT_DOUBLE_EQ(book->contentScaleFactor(), 1);
    EXPECT_TRUE(book->isOpaque());
    EXPECT_TRUE(book->isMultipleTouchEnabled());
    EXPECT_TRUE(book->exclusiveTouch());
    // Asserted rather than expected, because the loop below dereferences both pages.
    ASSERT_TRUE(book->middlePage() && book->bottomPage());
    EXPECT_EQ(book->topPage(), nullptr);
    EXPECT_NE(book->middlePage(), book->bottomPage());
    for (EMEAGLPageView* page : {book->middlePage(), book->bottomPage()}) {
        EXPECT_EQ(page->pageRect(), (RectF{{0, 0}, {1024, 768}}));
        EXPECT_EQ(page->activeSide(), 0);
        EXPECT_NE(page->texture(), 0u);  // a nil picture is a white texture
        EXPECT_EQ(page->bookView(), book.book.get());
    }
}

TEST(EMEAGLBookView, CameraAndDepthByDevice) {
    struct Case {
        bool tablet;
        float scale;
        Rect frame;
        // The eye height is the page's pixel height over 1.1566: 768 gives 664.02, 1536 gives
        // 1328.03, 320 gives 276.67 and 640 gives 553.35.
        float eye, depth;
    } cases[] = {
        {true, 1, kTablet, 664.02f, 1000},
        {true, 2, kTablet, 1328.03f, 2000},  // only a scale-2 tablet keeps twice the depth
        {false, 1, kPhone, 276.67f, 1000},
        {false, 2, kPhone, 553.35f, 1000},
    };
    for (const Case& c : cases) {
        DeviceGlobals device(c.tablet, c.scale);
        RecordingDataSource pictures;
        BookHolder book(c.frame, &pictures);
        ASSERT_TRUE(book.book);
        // The book's space is counted in pixels. A 1024 x 768 point tablet at scale 2 gives w =
        // 2048 and h = 1536, so its view is shifted by -1024 and -768.
        const float w = float(c.frame.width()) * c.scale, h = float(c.frame.height()) * c.scale;
        // Looking straight down on the page's middle from H / 1.1566 above it.
        const auto view = matrix(GL_MODELVIEW_MATRIX);
        EXPECT_NEAR(view[12], -w / 2, 1e-3) << c.scale;
        EXPECT_NEAR(view[13], -h / 2, 1e-3) << c.scale;
        // The tolerance is wider than for x and y because the table gives the heights to two
        // decimals only.
        EXPECT_NEAR(view[14], -c.eye, 0.01) << c.tablet << c.scale;
        // Ones on the diagonal mean that the view neither turns nor scales the page; it only moves
        // it.
        EXPECT_FLOAT_EQ(view[0], 1);
        EXPECT_FLOAT_EQ(view[5], 1);
        EXPECT_FLOAT_EQ(view[10], 1);
        // Orthographic: (-W/2, W/2) x (-H/2, H/2), depth -d to d.
        const auto projection = matrix(GL_PROJECTION_MATRIX);
        // An orthographic projection has 2 / (right - left) here, so W = 1024 gives 2 / 1024. The
        // depth term is -2 / (far - near), which is -1 / d for a range from -d to d, and the
        // symmetric range makes the z offset 0.
        EXPECT_FLOAT_EQ(projection[0], 2 / w);
        EXPECT_FLOAT_EQ(projection[5], 2 / h);
        EXPECT_FLOAT_EQ(projection[10], -1 / c.depth) << c.tablet << c.scale;
        EXPECT_FLOAT_EQ(projection[14], 0);
    }
}

TEST(EMEAGLBookView, LookAtTurnsTheAxesOntoTheView) {
    DeviceGlobals device(true, 1);
    RecordingDataSource pictures;
    // The book serves only to provide a current GL context here; its own camera is overwritten
    // below.
    BookHolder book(kPhone, &pictures);
    ASSERT_TRUE(book.book);
    const auto& gl = Functions::current();
    // gluLookAt multiplies onto whichever matrix is current, so the mode has to be chosen and the
    // matrix reset first.
    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadIdentity();
    // Looking along +x with z up: x maps to -z, y to -x, z to y.
    gluLookAt(0, 0, 0, 1, 0, 0, 0, 0, 1);
    const auto m = matrix(GL_MODELVIEW_MATRIX);
    // Each group of four is one column, the image of one axis: x becomes (0, 0, -1), y becomes
    // (-1, 0, 0) and z becomes (0, 1, 0).
    const std::array<GLfloat, 16> want = {0, 0, -1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(m[size_t(k)], want[size_t(k)], 1e-6) << k;
    // Without this reset the first view would still be multiplied into the second.
    gl.LoadIdentity();
    gluLookAt(3, 4, 5, 3, 4, 0, 0, 1, 0);
    const auto t = matrix(GL_MODELVIEW_MATRIX);
    // An eye at (3, 4, 5) looking straight down with y up leaves the axes as they are, so only the
    // negated eye position remains.
    EXPECT_FLOAT_EQ(t[12], -3);
    EXPECT_FLOAT_EQ(t[13], -4);
    EXPECT_FLOAT_EQ(t[14], -5);
}

TEST(EMEAGLBookView, ConversionsAndThePageStack) {
    DeviceGlobals device(false, 1);
    RecordingDataSource pictures;
    BookHolder book(kPhone, &pictures);
    ASSERT_TRUE(book.book);
    // The y axis is flipped and the corner moves to the rectangle's other edge: 320 - 20 - 40 =
    // 260. x and the size stay.
    EXPECT_EQ(book->convertOpenGLRectToViewRect({{10, 20}, {30, 40}}), (RectF{{10, 260}, {30, 40}}));

    // The previous page lies at (-W, 0).
    EMEAGLPageView top(book.book.get(), RectF{{0, 0}, {480, 320}});
    // With the page shifted left by its own width, a view point at x 100 lies 100 + 480 = 580 from
    // the page's left edge. The four conversions below go there and back with that offset.
    top.setPageOrigin({-480, 0});
    EXPECT_EQ(top.pageRect(), (RectF{{-480, 0}, {480, 320}}));
    EXPECT_EQ(book->convertViewPointToPage({100, 50}, top), (PointF{580, 50}));
    EXPECT_EQ(book->convertPagePointFromPage({580, 50}, top), (PointF{100, 50}));
    EXPECT_EQ(book->convertViewRectToPage({{100, 50}, {10, 20}}, top), (RectF{{580, 50}, {10, 20}}));
    EXPECT_EQ(book->convertPageRectFromPage({{580, 50}, {10, 20}}, top), (RectF{{100, 50}, {10, 20}}));
    // A rectangle of the picture, origin top-left, in drawing coordinates.
    EXPECT_EQ(book->convertPageTextureRectFromPage({{10, 20}, {30, 40}}, *book->middlePage()),
              (RectF{{10, 260}, {30, 40}}));
    // This page is built by hand, so it has to be cleaned up by hand: destroying a page that was
    // not cleaned up stops the program.
    top.cleanGLContext();

    // While no page is turning, the middle page answers for points outside the view too, such as x
    // -100.
    for (PointF p : {PointF{10, 10}, PointF{470, 300}, PointF{-100, 5}})
        EXPECT_EQ(book->pageForPoint(p), book->middlePage());
    EXPECT_EQ(book->currentPage(), book->middlePage());
    EXPECT_FALSE(book->draggingInProgress());
    EXPECT_EQ(pointToPixel({10.5, 20}), (PointF{10.5f, 20}));
    // Takes over from the scale 1 set at the top until the test ends, so the same point now
    // doubles: 10.5 becomes 21.
    DeviceGlobals retina(false, 2);
    EXPECT_EQ(pointToPixel({10.5, 20}), (PointF{21, 40}));
}

TEST(EMEAGLBookView, AFlatBookShowsTheCurrentPicture) {
    DeviceGlobals device(true, 1);
    RecordingDataSource pictures;
    pictures.current = quadrantPicture(1024, 768);
    // Magenta occurs in none of the four quadrants, so a page beneath that shows through would
    // fail the checks.
    pictures.next = solidPicture(1024, 768, Color::rgb(1, 0, 1));
    // A standing book has a superview. Without one drawView draws nothing.
    StandingBook standing(kTablet, &pictures);
    ASSERT_TRUE(standing.holder.book);
    auto& book = *standing.holder.book;
    book.drawView();
    EXPECT_EQ(book.backingWidth(), 1024);
    EXPECT_EQ(book.backingHeight(), 768);
    const auto frame = book.presentedFrame();
    ASSERT_EQ(frame.width(), 1024);
    ASSERT_EQ(frame.height(), 768);
    // The picture upright, the page beneath covered.
    EXPECT_TRUE(pixelIs(frame, 256, 192, kRed));
    // The first four samples are the middles of the 512 x 384 quadrants; the two after them lie
    // close to opposite corners, so the picture has to reach the edges.
    EXPECT_TRUE(pixelIs(frame, 768, 192, kGreen));
    EXPECT_TRUE(pixelIs(frame, 256, 576, kBlue));
    EXPECT_TRUE(pixelIs(frame, 768, 576, kYellow));
    EXPECT_TRUE(pixelIs(frame, 5, 5, kRed));
    EXPECT_TRUE(pixelIs(frame, 1018, 762, kYellow));
    EXPECT_EQ(frame.pixel(512, 384).alpha, 255);
}

TEST(EMEAGLBookView, APictureOfAnotherSizeLandsInTheDevicesFrame) {
    for (float scale : {1.0f, 2.0f}) {
        DeviceGlobals device(true, scale);
        RecordingDataSource pictures;
        pictures.current = solidPicture(720, 540, Color::rgb(0, 0, 1));
        StandingBook standing(kTablet, &pictures);
        ASSERT_TRUE(standing.holder.book);
        auto& book = *standing.holder.book;
        book.drawView();
        // The backing has the view's pixels: twice as many each way at scale 2.
        EXPECT_EQ(book.backingWidth(), int(1024 * scale));
        EXPECT_EQ(book.backingHeight(), int(768 * scale));
        const auto frame = book.presentedFrame();
        ASSERT_EQ(frame.width(), int(1024 * scale));
        ASSERT_EQ(frame.height(), int(768 * scale));
        // The samples lie 4 points either side of the frame's edges. Across, the edges are 152 and
        // 872, so 156 and 868 are blue, 148 and 876 white; down, they are 114 and 654, so 118 and
        // 650 are blue, 110 and 658 white.
        const int s = int(scale);
        // At (152, 114) points, 720 x 540, white around it.
        EXPECT_TRUE(pixelIs(frame, 156 * s, 118 * s, kBlue)) << scale;
        EXPECT_TRUE(pixelIs(frame, 868 * s, 650 * s, kBlue)) << scale;
        EXPECT_TRUE(pixelIs(frame, 148 * s, 300 * s, kWhite)) << scale;
        EXPECT_TRUE(pixelIs(frame, 500 * s, 110 * s, kWhite)) << scale;
        EXPECT_TRUE(pixelIs(frame, 876 * s, 300 * s, kWhite)) << scale;
        EXPECT_TRUE(pixelIs(frame, 500 * s, 658 * s, kWhite)) << scale;
        EXPECT_TRUE(pixelIs(frame, 4 * s, 4 * s, kWhite)) << scale;
    }
}

namespace {
// Its black background matches none of the colours looked for, so a book that is not composited
// cannot pass.
class PlainScreen : public platform::ui::ViewController {
public:
    void viewDidLoad() override { view()->setBackgroundColor(Color::black()); }
};
}  // namespace

TEST(EMEAGLBookView, InAWindowTheBookIsCompositedUnderLaterViews) {
    platform::ui::TestDriver driver(platform::Device::Idiom::Pad, 1);
    DeviceGlobals device(true, 1);
    auto screen = std::make_shared<PlainScreen>();
    driver.show(screen);
    RecordingDataSource pictures;
    pictures.current = quadrantPicture(1024, 768);
    BookHolder book(kTablet, &pictures);
    ASSERT_TRUE(book.book);
    screen->view()->addSubview(book.book);
    // The window's frame draws the book once, however often it was asked for.
    book->setNeedsDisplay();
    book->setNeedsDisplay();
    auto shot = driver.render();
    EXPECT_EQ(book->presentedFrameCount(), 1);
    EXPECT_TRUE(pixelIs(shot, 256, 192, kRed));
    EXPECT_TRUE(pixelIs(shot, 768, 576, kYellow));
    // Nothing was marked for display since the last frame, so the window shows the book's earlier
    // frame again and the count stays at 1.
    shot = driver.render();
    EXPECT_EQ(book->presentedFrameCount(), 1);

    // Covers exactly the top-left quadrant. Added after the book, it hides the red there, while
    // (768, 192) lies outside it and stays green.
    auto cover = std::make_shared<platform::ui::View>(Rect(0, 0, 512, 384));
    cover->setBackgroundColor(Color::white());
    screen->view()->addSubview(cover);
    shot = driver.render();
    EXPECT_TRUE(pixelIs(shot, 256, 192, kWhite));
    EXPECT_TRUE(pixelIs(shot, 768, 192, kGreen));
}

TEST(EMEAGLBookView, NothingIsDrawnWhenTheBookCannotBeSeenOrIsCleanedUp) {
    platform::test::TempHome home;
    DeviceGlobals device(true, 1);
    RecordingDataSource pictures;
    pictures.current = quadrantPicture(1024, 768);
    StandingBook standing(kTablet, &pictures);
    ASSERT_TRUE(standing.holder.book);
    auto& book = *standing.holder.book;
    // One good frame first, to prove that the book can draw; otherwise the zero calls counted
    // below would mean nothing.
    book.drawView();
    ASSERT_EQ(book.presentedFrameCount(), 1);

    // Put in place only after that first frame, so its GL calls are not counted.
    CountingGL gl;
    book.setHidden(true);
    book.drawView();
    book.setHidden(false);
    // Drawing from another thread must do nothing. Joining at once keeps the two threads from
    // touching the book at the same time.
    std::thread([&] { book.drawView(); }).join();
    standing.root.reset();  // no superview
    book.drawView();
    EXPECT_EQ(CountingGL::calls, 0);
    EXPECT_EQ(book.presentedFrameCount(), 1);

    auto root = std::make_shared<platform::ui::View>(kTablet);
    root->addSubview(standing.holder.book);
    // The book hangs in a view again and is not hidden, so from here on only the clean-up can be
    // what stops it from drawing.
    const int contexts = GLContext::liveCount();
    book.cleanGLContext();
    EXPECT_TRUE(book.openGLFinalized());
    EXPECT_EQ(GLContext::liveCount(), contexts - 1);
    EXPECT_TRUE(book.middlePage()->openGLFinalized());
    EXPECT_TRUE(book.bottomPage()->openGLFinalized());
    // Clean-up may call GL itself, so the count is taken after it. A second clean-up, a layout, a
    // drawing and a new picture must then add nothing.
    const int cleanUpCalls = CountingGL::calls;
    book.cleanGLContext();
    book.setNeedsLayout();
    book.layoutIfNeeded();
    book.drawView();
    book.middlePage()->setImage(pictures.current);
    EXPECT_EQ(CountingGL::calls, cleanUpCalls) << CountingGL::names.back();
    EXPECT_EQ(book.presentedFrameCount(), 1);
    EXPECT_FALSE(platform::UserDefaults::standard().hasKey("crashAddInfo"));
}

TEST(EMEAGLBookView, ErrorsAfterAFrameGoIntoTheCrashDetail) {
    // Stands before the first use of the defaults, because the test relies on crashAddInfo being
    // absent at the start.
    platform::test::TempHome home;
    auto& defaults = platform::UserDefaults::standard();
    DeviceGlobals device(true, 1);
    RecordingDataSource pictures;
    StandingBook standing(kTablet, &pictures);
    ASSERT_TRUE(standing.holder.book);
    auto& book = *standing.holder.book;
    CountingGL gl;

    book.drawView();  // a sound frame reports nothing
    EXPECT_FALSE(defaults.hasKey("crashAddInfo"));

    // The detail is the number of errors, then each code in hexadecimal followed by a space, which
    // is why the expected text ends in one.
    CountingGL::injectedErrors = {0x500, 0x501, 0x502};
    book.drawView();
    EXPECT_EQ(defaults.stringForKey("crashAddInfo"), "3 opengl errors: 0x500 0x501 0x502 ");
    EXPECT_FALSE(defaults.hasKey("lastRanBlock"));  // the screen's breadcrumb stays as it was

    // A context that keeps reporting is read 32 times, then the frame goes on.
    CountingGL::endlessError = true;
    book.drawView();
    // The new detail replaces the earlier one, so the expected text holds only this frame's 32
    // codes.
    std::string codes;
    for (int i = 0; i < 32; ++i) codes += "0x502 ";
    EXPECT_EQ(defaults.stringForKey("crashAddInfo"), "32 opengl errors: " + codes);
    // Three drawings gave three frames: errors are reported but do not hold a frame back.
    EXPECT_EQ(book.presentedFrameCount(), 3);
}

TEST(EMEAGLBookView, AMissingColourBufferLeavesTheBreadcrumb) {
    platform::test::TempHome home;
    DeviceGlobals device(true, 1);
    CountingGL gl;
    // Switched on before the book is made, so it holds whether the buffer is set up at creation or
    // at the first drawing.
    CountingGL::noRenderbuffers = true;
    RecordingDataSource pictures;
    StandingBook standing(kTablet, &pictures);
    ASSERT_TRUE(standing.holder.book);
    standing.holder->drawView();
    EXPECT_EQ(platform::UserDefaults::standard().stringForKey("lastRanBlock"),
              "Pelkora: Book view - colorbuffer is empty!!!");
    // Only the key's presence is checked, since the value changes from run to run.
    EXPECT_TRUE(platform::UserDefaults::standard().hasKey("crashDate"));
}

TEST(EMEAGLBookView, NoContextGivesNoBook) {
    DeviceGlobals device(true, 1);
    platform::Log::Capture log;
    RecordingDataSource pictures;
    GLContext::setRefusesNewContexts(true);
    auto book = EMEAGLBookView::initWithFrame(kTablet, nullptr, &pictures, false, "EMEAGLButtons");
    // The refusal is shared by the whole process. It is lifted before any check, so that later
    // tests get their contexts again.
    GLContext::setRefusesNewContexts(false);
    EXPECT_EQ(book, nullptr);
    EXPECT_TRUE(log.contains("GL: no context"));
    // Creation gives up before it asks the data source for anything.
    EXPECT_TRUE(pictures.calls.empty());
}
