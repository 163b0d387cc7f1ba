#include <gtest/gtest.h>

#include <cmath>

#include "BookTestSupport.h"
#include "book/EMPageDelegate.h"
#include "book/PageGrid.h"
#include "platform/foundation/Timer.h"
#include "platform/testing/TestSupport.h"

using namespace booktest;

namespace {
const platform::ui::Rect kTablet(0, 0, 1024, 768);

struct FlipReports : EMPageDelegate {
    std::vector<std::string> calls;
    void pageWillBeginAnimatingFlip(EMEAGLPageView&, int fromFront) override {
        calls.push_back("begin " + std::to_string(fromFront));
    }
    void pageDidEndAnimatingFlip(EMEAGLPageView&, int onFront) override {
        calls.push_back("end " + std::to_string(onFront));
    }
};

// The current page of a tablet book (1024 x 768 at scale 1) on the manual clock, its reports recorded.
struct FlipBook {
    FlipBook() { page().setDelegate(&reports); }
    platform::test::ManualClockScope clock;
    DeviceGlobals device{true, 1};
    RecordingDataSource pictures;
    BookHolder holder{kTablet, &pictures};
    FlipReports reports;
    EMEAGLPageView& page() { return *holder->middlePage(); }
    // Steps of the 0.03 s timer.
    void steps(int count) {
        for (int i = 0; i < count; ++i) clock.advance(0.03);
    }
    PointF node(int i, int j) { return convert3dTo2d(gridElement(page().vertexCoordinates(), i, j)); }
};

::testing::AssertionResult near(PointF got, PointF want, float tolerance) {
    if (std::fabs(got.x - want.x) <= tolerance && std::fabs(got.y - want.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ") instead of (" << want.x << ", "
                                         << want.y << ")";
}
}  // namespace

TEST(PageFlip, TheForwardSwipeArcCarriesTheTopCornerOverToTheLeft) {
    FlipBook book;
    ASSERT_TRUE(book.holder.book);
    EMEAGLPageView& page = book.page();
    page.flipPageWithStartPoint({1024, 0}, {1024, 0}, {-1024, 0}, 0.75f, 0.5f);
    EXPECT_EQ(book.reports.calls, (std::vector<std::string>{"begin 1"}));
    EXPECT_FLOAT_EQ(page.circleRadius(), 2048.5f);
    EXPECT_TRUE(near(page.circleCenter(), {0, -1774.2f}, 0.05f));  // above the page
    EXPECT_NEAR(page.startAngle(), 1.0473, 1e-4);
    EXPECT_NEAR(page.endAngle(), 2.0943, 1e-4);
    const PointF centre = page.circleCenter();
    auto arc = [&](float f) {
        const float a = page.startAngle() + (page.endAngle() - page.startAngle()) * f;
        return PointF{centre.x + page.circleRadius() * std::cos(a), centre.y + page.circleRadius() * std::sin(a)};
    };
    EXPECT_TRUE(near(arc(0.5f), {0, 274.3f}, 0.05f));

    // The carried corner N(2,2) follows the arc, progress by the clock (the mesh's y is upward).
    int done = 0;
    for (int step : {1, 6, 12, 13, 18}) {
        book.steps(step - done);
        done = step;
        const PointF corner = arc(0.03f * float(step) / 0.75f);
        EXPECT_TRUE(near(book.node(2, 2), {corner.x, 768 - corner.y}, 0.05f)) << "step " << step;
        EXPECT_TRUE(page.bended());
    }
    book.steps(24 - done);
    EXPECT_TRUE(page.isAnimating());
    book.steps(1);  // 25 steps: 0.75 s
    EXPECT_FALSE(page.isAnimating());
    EXPECT_FALSE(page.bended());
    EXPECT_EQ(page.activeSide(), 1);
    EXPECT_TRUE(near(book.node(2, 2), {-1024, 768}, 0));
    EXPECT_EQ(book.reports.calls, (std::vector<std::string>{"begin 1", "end 0"}));
    book.steps(10);
    EXPECT_EQ(book.reports.calls.size(), 2u);
}

TEST(PageFlip, TheBackArcBringsTheBottomCornerBackToItsOwnSide) {
    FlipBook book;
    ASSERT_TRUE(book.holder.book);
    EMEAGLPageView& page = book.page();
    page.flipPageWithStartPoint({1024, 768}, {-1024, 768}, {1024, 768}, 0.75f, 100);
    EXPECT_FLOAT_EQ(page.circleRadius(), 2148);
    EXPECT_TRUE(near(page.circleCenter(), {0, 2656.2f}, 0.05f));  // below the page
    book.steps(25);
    EXPECT_FALSE(page.isAnimating());
    EXPECT_FALSE(page.bended());
    EXPECT_EQ(page.activeSide(), 0);  // the end point is the start point
    EXPECT_EQ(book.reports.calls, (std::vector<std::string>{"begin 1", "end 1"}));
}

TEST(PageFlip, SpringBacksStraightAndAlongTheArc) {
    FlipBook book;
    ASSERT_TRUE(book.holder.book);
    EMEAGLPageView& page = book.page();
    // Barely off S's height: straight back along y = 300, (624, 300), (648, 300), ... The fold is the
    // vertical halfway between S and the point.
    page.cancelFlipPageWithStartPoint({1000, 300}, {600, 300.5f}, 0.5f);
    book.steps(1);
    EXPECT_NEAR(book.node(1, 0).x, (1000 + 624) / 2.0f, 0.01);
    book.steps(1);
    EXPECT_NEAR(book.node(1, 0).x, (1000 + 648) / 2.0f, 0.01);
    EXPECT_NEAR(book.node(1, 2).x, (1000 + 648) / 2.0f, 0.01);
    book.steps(15);  // 0.51 s
    EXPECT_FALSE(page.isAnimating());
    EXPECT_FALSE(page.bended());
    EXPECT_EQ(page.activeSide(), 0);
    EXPECT_EQ(book.reports.calls, (std::vector<std::string>{"begin 1", "end 1"}));

    // Farther off: along the circle about the point of S's vertical as far from S as from C.
    page.cancelFlipPageWithStartPoint({1000, 300}, {600, 400}, 0.5f);
    EXPECT_TRUE(near(page.circleCenter(), {1000, 1150}, 0.01f));
    EXPECT_FLOAT_EQ(page.circleRadius(), 850);
    EXPECT_NEAR(page.startAngle(), -2.0608, 1e-4);
    EXPECT_NEAR(page.endAngle(), -M_PI / 2, 1e-5);
    book.steps(17);
    EXPECT_EQ(page.activeSide(), 0);
    EXPECT_EQ(book.reports.calls.back(), "end 1");
}

TEST(PageFlip, StoppedLateAndRestartedAnimations) {
    FlipBook book;
    ASSERT_TRUE(book.holder.book);
    EMEAGLPageView& page = book.page();

    // Stopped: a step does nothing, the timer is gone, the book hears nothing.
    page.flipPageWithStartPoint({1024, 0}, {1024, 0}, {-1024, 0}, 0.75f, 0.5f);
    book.steps(3);
    page.stopAnimation();
    EXPECT_LT(platform::TimerScheduler::nextFireTime(), 0);  // no timer left on the loop
    const PageGridVertexes held = page.vertexCoordinates();
    page.flipStep();
    book.steps(40);
    EXPECT_EQ(page.vertexCoordinates(), held);
    EXPECT_EQ(book.reports.calls, (std::vector<std::string>{"begin 1"}));

    // A step later than the whole duration ends at once, drawing no fold.
    page.initCoordsForActiveSide(0);
    page.flipPageWithStartPoint({1024, 0}, {1024, 0}, {-1024, 0}, 0.01f, 0.5f);
    book.holder->clearShadows();
    page.bendOverWithStartPoint({1000, 400}, {500, 400});  // a fold and its strips from before
    ASSERT_GT(book.holder->shadowsCount(), 0);
    book.steps(1);
    EXPECT_FALSE(page.isAnimating());
    EXPECT_FALSE(page.bended());
    EXPECT_EQ(page.activeSide(), 1);
    EXPECT_EQ(book.holder->shadowsCount(), 0);
    EXPECT_EQ(book.reports.calls.back(), "end 0");

    // Starting an animation stops the running one: one timer steps it, and none is left at the end.
    book.reports.calls.clear();
    page.initCoordsForActiveSide(0);
    page.flipPageWithStartPoint({1024, 0}, {1024, 0}, {-1024, 0}, 0.75f, 0.5f);
    page.flipPageWithStartPoint({1024, 0}, {1024, 0}, {-1024, 0}, 0.75f, 0.5f);
    book.steps(13);
    EXPECT_TRUE(page.isAnimating());
    book.steps(12);
    EXPECT_FALSE(page.isAnimating());
    EXPECT_LT(platform::TimerScheduler::nextFireTime(), 0);
    book.steps(10);
    EXPECT_EQ(book.reports.calls, (std::vector<std::string>{"begin 1", "begin 1", "end 0"}));
}
