/*
 * Drives a whole book, in a test window whose clock is moved by hand, through touches, turns by
 * code and the mouse, and checks what its delegate and data source were told. Each test builds a
 * Turning, which shows a screen, adds the book and renders once. The test then touches, advances
 * the clock and reads the delegate's log, the data source's moves, the page slots or rendered
 * pixels. An animation runs only as far as the clock is advanced, so its end must be reached
 * before the result is read.
 */
#include <gtest/gtest.h>

#include <functional>

#include "BookTestSupport.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/ViewController.h"

using namespace booktest;
using platform::Device;
using platform::ui::Color;
using platform::ui::Rect;
using platform::ui::TestDriver;

namespace {
// In points; at scale 1 these are pixels too, so drag distances are plain differences of x.
const Rect kTablet(0, 0, 1024, 768);

class PlainScreen : public platform::ui::ViewController {
public:
    // Black is none of the picture colours, so a pixel check cannot take bare screen for a page.
    void viewDidLoad() override { view()->setBackgroundColor(Color::black()); }
};

// Red now, green next, blue before.
RecordingDataSource threePictures(const Rect& frame) {
    // The pictures stay fixed, since moveForward and moveBack only record: after two turns forward
    // the page on show is still green.
    RecordingDataSource pictures;
    pictures.current = solidPicture(frame.width(), frame.height(), Color::rgb(1, 0, 0));
    pictures.next = solidPicture(frame.width(), frame.height(), Color::rgb(0, 1, 0));
    pictures.previous = solidPicture(frame.width(), frame.height(), Color::rgb(0, 0, 1));
    return pictures;
}

// Tests fill this by position, so the field order counts: {s.kidMode} sets the first and leaves a
// tablet at scale 1.
struct TurningOptions {
    bool kidMode = false;
    Device::Idiom idiom = Device::Idiom::Pad;
    double scale = 1;
    Rect frame = kTablet;
};

// A book over the fixture's buttons in a plain screen of a TestDriver window (manual clock), its
// delegate's and data source's calls recorded. Touches are at window points.
struct Turning {
    explicit Turning(const TurningOptions& o = TurningOptions())
        : driver(o.idiom, o.scale), device(o.idiom == Device::Idiom::Pad, float(o.scale)),
          pictures(threePictures(o.frame)), holder(o.frame, &pictures, delegate.get(), "TestButtons", o.kidMode) {
        driver.show(screen);
        // A constructor cannot use ASSERT, so without a book it just stops; tests check
        // holder.book before they call book(), which dereferences it.
        if (!holder.book) return;
        screen->view()->addSubview(holder.book);
        driver.render();
        // Drops the requests made up to the first frame, so a test sees only what its own gestures
        // ask for.
        pictures.calls.clear();
    }
    // The order of the members matters. The bundle comes before the book that takes its buttons,
    // and the delegate and data source before the book that gets their raw pointers; destruction
    // runs backwards, so the holder cleans the book while both still live.
    FixtureBundle bundle;
    TestDriver driver;
    DeviceGlobals device;
    RecordingDataSource pictures;
    std::shared_ptr<ButtonDelegate> delegate = std::make_shared<ButtonDelegate>();
    std::shared_ptr<PlainScreen> screen = std::make_shared<PlainScreen>();
    BookHolder holder;

    EMEAGLBookView& book() { return *holder.book; }
    std::vector<std::string>& calls() { return delegate->calls; }
    // Filters a log that also holds picture requests: {"next", "moveForward"} gives
    // {"moveForward"}.
    std::vector<std::string> moves() const {
        std::vector<std::string> moves;
        for (const auto& call : pictures.calls)
            if (call == "moveForward" || call == "moveBack") moves.push_back(call);
        return moves;
    }
    void tap(double x, double y) { driver.tap({x, y}); }
    // A finger that lands, moves to each point at once, and lifts at the last.
    void stroke(std::vector<platform::ui::Point> points) {
        // The clock is not advanced between press and release, so a stroke never fails as a swipe
        // by lasting too long. The list must not be empty; a single point gives a press and a
        // release.
        const int finger = driver.press(points.front());
        for (size_t i = 1; i < points.size(); ++i) driver.move(finger, points[i]);
        driver.release(finger, points.back());
    }
};
}  // namespace

// Each row runs on a fresh Turning, so no log or page carries over. Both lists are complete logs,
// compared in order, so an unexpected extra call fails too. No turn may be under way at the end:
// an act that starts an animation has to advance past it.
TEST(BookTurning, TouchScenarios) {
    struct Scenario {
        const char* what;
        bool kidMode;
        std::function<void(Turning&)> act;
        std::vector<std::string> calls;  // the delegate's
        std::vector<std::string> moves;  // the data source's
    } scenarios[] = {
        {"a tap on a page button in the strip runs its operation, drags nothing, hands on only the end", false,
         [](Turning& t) {
             // The press alone is silent although x 982 lies in the strip: the operation waits for
             // the release, and "began" is never reported.
             const int finger = t.driver.press({982, 78});
             EXPECT_TRUE(t.calls().empty());
             EXPECT_TRUE(t.pictures.calls.empty());  // no turn prepared
             t.driver.release(finger, {982, 78});
             t.driver.advance(1);
         },
         {"goSettings:", "ended"}, {}},
        {"a tap in the right strip turns forward in 0.75 s", false,
         [](Turning& t) {
             // 0.72 + 0.03 = 0.75: the checks stand one clock step apart, on either side of the
             // turn's end.
             t.tap(1000, 400);
             t.driver.advance(0.72);
             EXPECT_EQ(t.calls(), (std::vector<std::string>{"start", "ended"}));
             EXPECT_TRUE(t.book().draggingInProgress());
             t.driver.advance(0.03);
             EXPECT_FALSE(t.book().draggingInProgress());
         },
         {"start", "ended", "stop"}, {"moveForward"}},
        {"a tap in the left strip turns back", false,
         [](Turning& t) {
             // Unlike the right strip, the left one reports "began" before the tap turns the page.
             t.tap(60, 400);
             t.driver.advance(0.75);
         },
         {"began", "start", "ended", "stop"}, {"moveBack"}},
        {"a tap elsewhere goes to the delegate", false, [](Turning& t) { t.tap(512, 384); },
         {"began", "tap 512,384", "ended"}, {}},
        {"a drag released 199 pixels from its start springs back in 0.5 s", false,
         [](Turning& t) {
             // 1024 - 825 = 199, one short of turning, though the finger itself moved only 175.
             t.stroke({{1000, 400}, {825, 400}});  // the start is the page's edge, x 1024
             t.driver.advance(0.48);
             // The clock steps are 0.03 s: 16 make 0.48, short of 0.5, and the 17th makes 0.51,
             // hence the 0.51 after other drags.
             EXPECT_EQ(t.calls().back(), "start");
             t.driver.advance(0.03);
         },
         {"dragging", "start", "stop"}, {}},
        {"a drag released 200 pixels from its start finishes in 0.5 s", false,
         [](Turning& t) {
             t.stroke({{1000, 400}, {824, 400}});
             t.driver.advance(0.51);
         },
         {"dragging", "start", "stop"}, {"moveForward"}},
        {"a quick move from the strip drags the page", false,
         [](Turning& t) {
             // 150 pixels left at once would be a swipe from mid-page; from the strip it bends the
             // page instead.
             const int finger = t.driver.press({1000, 400});
             t.driver.move(finger, {850, 405});
             EXPECT_TRUE(t.book().middlePage()->bended());
             EXPECT_EQ(t.book().currentPage(), t.book().middlePage());
             t.driver.cancel(finger);  // springs back, announcing nothing
             // A cancelled drag yields "stop" with no "start" before it.
             t.driver.advance(0.51);
             EXPECT_FALSE(t.book().middlePage()->bended());
         },
         {"dragging", "stop"}, {}},
        {"a swipe of -150 pixels with 40 of drift in 1.5 s turns forward", false,
         [](Turning& t) {
             // This row and the next two bracket the limits: 40 of drift passes and 60 fails, 1.5
             // s passes and 2.5 s fails. An accepted swipe keeps its move from the delegate; a
             // refused one reports "moved".
             const int finger = t.driver.press({600, 400});
             t.driver.advance(1.5);
             t.driver.move(finger, {450, 440});
             t.driver.release(finger, {450, 440});
             t.driver.advance(0.75);
         },
         {"began", "start", "ended", "stop"}, {"moveForward"}},
        {"with 60 of drift it is handed on", false,
         [](Turning& t) {
             const int finger = t.driver.press({600, 400});
             t.driver.advance(1.5);
             t.driver.move(finger, {450, 460});
             t.driver.release(finger, {450, 460});
             t.driver.advance(1);
         },
         {"began", "moved", "ended"}, {}},
        {"lasting 2.5 s it is handed on", false,
         [](Turning& t) {
             const int finger = t.driver.press({600, 400});
             t.driver.advance(2.5);
             t.driver.move(finger, {450, 440});
             t.driver.release(finger, {450, 440});
             t.driver.advance(1);
         },
         {"began", "moved", "ended"}, {}},
        {"a swipe of +150 pixels turns back", false,
         [](Turning& t) {
             t.stroke({{400, 400}, {550, 400}});
             t.driver.advance(0.75);
         },
         {"began", "start", "ended", "stop"}, {"moveBack"}},
        {"kid mode: a tap in the middle is reported once", true, [](Turning& t) { t.tap(512, 384); },
         {"began", "tap 512,384", "ended"}, {}},
        {"kid mode: a tap in a strip is reported once and turns nothing", true,
         [](Turning& t) {
             // Outside kid mode both points would turn a page. Here not even a picture is
             // requested, so no turn is prepared and dropped.
             t.tap(1000, 400);
             t.tap(20, 400);
             t.driver.advance(1);
             EXPECT_TRUE(t.pictures.calls.empty());
         },
         {"began", "tap 1000,400", "ended", "began", "tap 20,400", "ended"}, {}},
        {"kid mode: no drag, no swipe", true,
         [](Turning& t) {
             // The first would otherwise be a drag of 1024 - 700 = 324 pixels, the second a swipe
             // of -200.
             t.stroke({{1000, 400}, {700, 400}});
             t.stroke({{600, 400}, {400, 400}});
             t.driver.advance(1);
         },
         {"began", "moved", "ended", "began", "moved", "ended"}, {}},
        {"kid mode: the owner still turns", true,
         [](Turning& t) {
             // Kid mode shuts out turns by touch, not the owner's calls.
             t.book().swipeLeft();
             t.driver.advance(0.75);
         },
         {"start", "stop"}, {"moveForward"}},
        {"a second turn during the spring-back after a tap ended a drag is ignored", false,
         [](Turning& t) {
             // Begun in the strip, ended as a tap just outside it: the prepared drag springs back.
             const int finger = t.driver.press({940, 400});
             // 25 pixels from the press still counts as a tap, but x 915 is left of the strip, so
             // it is reported instead of turning the page.
             t.driver.release(finger, {915, 400});
             EXPECT_TRUE(t.book().draggingInProgress());
             // None of these three attempts is queued. The tap leaves just the second "ended", and
             // the single moveForward comes from the swipeLeft made after "stop".
             t.book().swipeLeft();
             t.book().swipeRight();
             t.tap(1000, 400);  // its beginning is ignored, its end handed on
             t.driver.advance(0.51);
             EXPECT_FALSE(t.book().draggingInProgress());
             t.book().swipeLeft();
             t.driver.advance(0.75);
         },
         {"tap 915,400", "ended", "ended", "stop", "start", "stop"}, {"moveForward"}},
        {"paused, taps and swipes do nothing and drags still work", false,
         [](Turning& t) {
             t.book().pauseGestureRecognizers();
             t.tap(1000, 400);  // the drag it prepared springs back
             t.driver.advance(0.51);
             // This swipe reports "began" and "ended" but neither "moved" nor a turn, and the
             // swipeLeft after it is ignored. Only the drag, 1024 - 500 = 524 pixels, moves the
             // book forward.
             t.stroke({{600, 400}, {450, 400}});
             t.book().swipeLeft();
             t.stroke({{1000, 400}, {500, 400}});
             t.driver.advance(0.51);
             t.book().unpauseGestureRecognizers();
         },
         {"ended", "stop", "began", "ended", "dragging", "start", "stop"}, {"moveForward"}},
    };
    for (const auto& s : scenarios) {
        SCOPED_TRACE(s.what);
        Turning t({s.kidMode});
        // ASSERT returns from the test function, so a missing book ends the remaining rows too.
        ASSERT_TRUE(t.holder.book);
        s.act(t);
        EXPECT_EQ(t.calls(), s.calls);
        EXPECT_EQ(t.moves(), s.moves);
        EXPECT_FALSE(t.book().draggingInProgress());
    }
}

// Touches are in points, the strips and reported taps in pixels: 440.5 * 2 = 881 is inside the
// right strip, while 439.5 * 2 = 879 is outside and reported with y 160 * 2 = 320. Each pair
// straddles its bound by one pixel.
TEST(BookTurning, TheStripsOfAScale2PhoneBook) {
    // 480 points wide: W is 960 pixels, the right strip begins at 880 and the left one ends at 80.
    struct Tap {
        double x;  // points
        std::vector<std::string> calls;
    } taps[] = {
        {440.5, {"start", "ended", "stop"}},
        {439.5, {"began", "tap 879,320", "ended"}},
        {39.5, {"began", "start", "ended", "stop"}},
        {40.5, {"began", "tap 81,320", "ended"}},
    };
    for (const auto& tap : taps) {
        Turning t({false, Device::Idiom::Phone, 2, Rect(0, 0, 480, 320)});
        ASSERT_TRUE(t.holder.book);
        EXPECT_FLOAT_EQ(t.book().scaledFrameWidth(), 960);
        t.tap(tap.x, 160);
        t.driver.advance(1);
        EXPECT_EQ(t.calls(), tap.calls) << tap.x;
    }
}

// Two page views go round three slots. Written as top, middle, bottom, the four turns leave:
// first, second, none; second, first, none; none, second, first; none, first, second.
TEST(BookTurning, TheSlotsAfterEachKindOfTurn) {
    Turning t;
    ASSERT_TRUE(t.holder.book);
    EMEAGLBookView& book = t.book();
    EMEAGLPageView* first = book.middlePage();
    EMEAGLPageView* second = book.bottomPage();
    const float w = 1024;
    auto expectSlots = [&](EMEAGLPageView* top, EMEAGLPageView* middle, EMEAGLPageView* bottom) {
        EXPECT_EQ(book.topPage(), top);
        EXPECT_EQ(book.middlePage(), middle);
        EXPECT_EQ(book.bottomPage(), bottom);
        // A page in the top slot lies one width to the left with side 1 active; an empty slot has
        // only its pointer compared.
        if (top) EXPECT_EQ(top->pageOrigin(), (PointF{-w, 0}));
        if (top) EXPECT_EQ(top->activeSide(), 1);
        for (EMEAGLPageView* page : {middle, bottom}) {
            if (!page) continue;
            EXPECT_EQ(page->pageOrigin(), (PointF{0, 0}));
            EXPECT_EQ(page->activeSide(), 0);
        }
    };
    // Forward: the turned page lies left of the spine, the page beneath is the current one.
    book.swipeLeft();
    EXPECT_EQ(book.currentPage(), first);
    t.driver.advance(0.75);
    expectSlots(first, second, nullptr);
    // Forward again: the turned page comes round beneath with the next picture.
    const size_t asked = t.pictures.calls.size();
    // Only requests after the mark are compared: starting the turn asks for the next picture and
    // nothing else.
    book.swipeLeft();
    EXPECT_EQ(book.bottomPage(), first);
    EXPECT_EQ(std::vector<std::string>(t.pictures.calls.begin() + long(asked), t.pictures.calls.end()),
              (std::vector<std::string>{"next"}));
    t.driver.advance(0.75);
    expectSlots(second, first, nullptr);
    // Back: the previous page comes to rest over the current one; the top slot is empty.
    book.swipeRight();
    // A turn back moves the page from the top slot, so that one is current, not the middle page as
    // in a turn forward.
    EXPECT_EQ(book.currentPage(), second);
    t.driver.advance(0.75);
    expectSlots(nullptr, second, first);
    EXPECT_EQ(t.moves(), (std::vector<std::string>{"moveForward", "moveForward", "moveBack"}));
    // Back again with the top slot empty: the page beneath moves up first.
    book.swipeRight();
    EXPECT_EQ(book.currentPage(), first);
    t.driver.advance(0.75);
    expectSlots(nullptr, first, second);
    EXPECT_EQ(t.calls(), (std::vector<std::string>{"start", "stop", "start", "stop", "start", "stop", "start", "stop"}));
}

TEST(BookTurning, ATurnBackAtTheFirstPageDoesNothing) {
    Turning t;
    ASSERT_TRUE(t.holder.book);
    // With no previous picture the turn back ends after one request, without an animation, yet the
    // pages have already changed slots.
    t.pictures.previous = nullptr;
    EMEAGLBookView& book = t.book();
    book.swipeRight();
    EXPECT_EQ(t.pictures.calls, (std::vector<std::string>{"previous"}));
    EXPECT_FALSE(book.draggingInProgress());
    EXPECT_EQ(book.currentPage(), book.middlePage());
    // The page that moved into the top slot lies turned over, out of sight: the current picture shows.
    ASSERT_TRUE(book.topPage());
    EXPECT_EQ(book.topPage()->activeSide(), 1);
    EXPECT_TRUE(pixelIs(t.driver.render(), 512, 384, kRed));
    // A swipe from the left edge changes nothing either.
    t.stroke({{100, 400}, {300, 400}});
    t.driver.advance(1);
    EXPECT_TRUE(pixelIs(t.driver.render(), 512, 384, kRed));
    // Both entries come from the stroke; the swipeRight before it told the delegate nothing.
    EXPECT_EQ(t.calls(), (std::vector<std::string>{"began", "ended"}));
    // Forward still works: the page comes back beneath with the next picture.
    book.swipeLeft();
    t.driver.advance(0.75);
    EXPECT_TRUE(pixelIs(t.driver.render(), 512, 384, kGreen));
    EXPECT_EQ(t.moves(), (std::vector<std::string>{"moveForward"}));
}

TEST(BookTurning, ByCodeAndByTheMouseUnderXvfb) {
    Turning t;
    ASSERT_TRUE(t.holder.book);
    EMEAGLBookView& book = t.book();
    EXPECT_TRUE(pixelIs(t.driver.render(), 512, 384, kRed));

    // The owner's turn: each 0.03 s step draws the book once; after 25 the next picture lies open.
    book.swipeLeft();
    // Takes any frame due from swipeLeft itself before the count is read, so each step below must
    // add exactly one; 25 * 0.03 = 0.75 s.
    t.driver.render();
    const int frames = book.presentedFrameCount();
    for (int step = 1; step <= 25; ++step) {
        t.driver.advance(0.03);
        t.driver.render();
        EXPECT_EQ(book.presentedFrameCount(), frames + step);
    }
    EXPECT_TRUE(pixelIs(t.driver.render(), 512, 384, kGreen));
    EXPECT_EQ(t.moves(), (std::vector<std::string>{"moveForward"}));
    EXPECT_EQ(t.calls(), (std::vector<std::string>{"start", "stop"}));

    // The mouse through the window's widget (one pixel a point): pressed at the right edge, dragged far
    // left, let go.
    t.driver.resizeWidget(1024, 768);
    t.driver.mouse(TestDriver::Mouse::Press, 1000, 400);
    // Each move reports "dragging" again, so four moves give four entries in the log.
    for (double x : {900.0, 700.0, 500.0, 300.0}) t.driver.mouse(TestDriver::Mouse::Move, x, 420);
    EXPECT_TRUE(book.middlePage()->bended());
    t.driver.mouse(TestDriver::Mouse::Release, 300, 420);
    t.driver.advance(0.51);
    EXPECT_TRUE(pixelIs(t.driver.render(), 512, 384, kGreen));  // the data source's next picture
    // Green was on show before this drag as well, so the second moveForward is what proves the
    // turn.
    EXPECT_EQ(t.moves(), (std::vector<std::string>{"moveForward", "moveForward"}));
    EXPECT_EQ(t.calls(), (std::vector<std::string>{"start", "stop", "dragging", "dragging", "dragging", "dragging",
                                                   "start", "stop"}));
}
