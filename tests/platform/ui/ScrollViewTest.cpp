#include <gtest/gtest.h>

#include <cmath>

#include "UiTestUtil.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"

using namespace platform;
using namespace platform::ui;
using uitest::Log;
using uitest::LoggingView;

namespace {
// The distance a release at speed v travels: the speed falls by kDecelerationRate every millisecond.
double glide(double v) { return v / (-1000 * std::log(ScrollView::kDecelerationRate)); }

struct Reports : ScrollViewDelegate {
    int scrolls = 0, beganDragging = 0, endedDecelerating = 0, endedAnimation = 0;
    std::vector<bool> endedDragging;  // willDecelerate of each
    double lowest = 1e9, highest = -1e9;
    void scrollViewDidScroll(ScrollView& s) override {
        ++scrolls;
        lowest = std::min(lowest, s.contentOffset().x);
        highest = std::max(highest, s.contentOffset().x);
    }
    void scrollViewWillBeginDragging(ScrollView&) override { ++beganDragging; }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override { endedDragging.push_back(decelerate); }
    void scrollViewDidEndDecelerating(ScrollView&) override { ++endedDecelerating; }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { ++endedAnimation; }
};

// Returns the first content view whose frame holds the point, else the scroll view, so that the
// neighbours beside the scroll view's frame take touches too (as the carousel's touch router does).
struct Extender : View {
    using View::View;
    ScrollView* scrollView = nullptr;
    View* hitTest(const Point& point) override {
        if (!View::hitTest(point)) return nullptr;
        const Point p = scrollView->convertPointFromView(point, this);
        for (const auto& child : scrollView->subviews())
            if (child->frame().contains(p)) return child.get();
        return scrollView;
    }
};

// A horizontal scroll view of ten 300-point pages at (362, 100), a tile on each page, inside an
// extender as wide as the window.
struct Carousel {
    Log log;
    std::shared_ptr<Reports> reports = std::make_shared<Reports>();
    std::shared_ptr<Extender> extender = std::make_shared<Extender>(Rect(0, 100, 1024, 200));
    std::shared_ptr<ScrollView> scroll = std::make_shared<ScrollView>(Rect(362, 0, 300, 200));
    std::vector<std::shared_ptr<LoggingView>> tiles;

    explicit Carousel(TestDriver& driver, bool paging = true) {
        auto root = std::make_shared<View>(driver.window().bounds());
        root->setBackgroundColor(Color::white());
        driver.window().rootView()->addSubview(root);
        root->addSubview(extender);
        extender->addSubview(scroll);
        extender->scrollView = scroll.get();
        scroll->setClipsToBounds(false);
        scroll->setPagingEnabled(paging);
        scroll->setContentSize({3000, 200});
        scroll->setDelegate(reports);
        for (int n = 0; n < 10; ++n) {
            tiles.push_back(std::make_shared<LoggingView>(log, "tile" + std::to_string(n), Rect(25 + 300 * n, 0, 250, 200)));
            scroll->addSubview(tiles.back());
        }
    }
    double x() const { return scroll->contentOffset().x; }
};
}  // namespace

TEST(ScrollView, AReleaseComesToRestWhereItsSpeedAndThePagesSay) {
    struct Case {
        const char* name;
        bool paging;
        double start;   // offset
        double finger;  // points the finger moves (negative: to the left, the content's end)
        double speed;   // points per second; 0: the finger stops before it lifts
        double rest;    // expected resting offset
        bool decelerates;
    } cases[] = {
        {"glides on", false, 0, -100, 600, 100 + glide(600), true},
        {"stops with the finger", false, 0, -100, 0, 100, false},
        {"glides back", false, 1000, 100, 900, 900 - glide(900), true},
        {"bounces off the end", false, 2500, -150, 3000, 2700, true},
        {"bounces off the start", false, 200, 100, 3000, 0, true},
        {"springs back from before the start", false, 0, 100, 0, 0, true},
        {"flicks to the next page", true, 600, -100, 600, 900, true},
        {"falls back to its page", true, 600, -100, 0, 600, true},
        {"passes the middle", true, 600, -200, 0, 900, true},
        {"flicks to the previous page", true, 600, 100, 600, 300, true},
        {"stays on the last page", true, 2700, -100, 600, 2700, true},
        {"stays on the first page", true, 0, 100, 600, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDriver driver;
        Carousel s(driver, c.paging);
        s.scroll->setContentOffset({c.start, 0});
        *s.reports = {};
        const Point from{512, 200}, to{512 + c.finger, 200};
        if (c.speed > 0) {
            driver.drag(from, to, c.speed);
        } else {
            const int f = driver.drag(from, to, 500, false);
            EXPECT_TRUE(s.scroll->isDragging());
            driver.advance(0.2);
            driver.release(f);
        }
        EXPECT_FALSE(s.scroll->isDragging());
        EXPECT_EQ(s.scroll->isDecelerating(), c.decelerates);
        driver.advance(5);
        EXPECT_NEAR(s.x(), c.rest, 1e-6);
        EXPECT_FALSE(s.scroll->isDecelerating());
        EXPECT_EQ(s.reports->beganDragging, 1);
        EXPECT_EQ(s.reports->endedDragging, std::vector<bool>{c.decelerates});
        EXPECT_EQ(s.reports->endedDecelerating, c.decelerates ? 1 : 0);
        EXPECT_GT(s.reports->scrolls, 2);
        EXPECT_EQ(s.reports->endedAnimation, 0);
        // Everything tapped nothing.
        EXPECT_TRUE(s.log.empty()) << s.log.front();
    }
}

TEST(ScrollView, PastAnEndTheContentFollowsByHalfAndSpringsBack) {
    TestDriver driver;
    Carousel s(driver, false);
    // Pulled 100 points before the start: half of it shows.
    int f = driver.drag({512, 200}, {612, 200}, 500, false);
    EXPECT_DOUBLE_EQ(s.x(), -50);
    driver.advance(0.2);
    driver.release(f);
    driver.advance(0.1);
    EXPECT_GT(s.x(), -50);
    EXPECT_LT(s.x(), 0);
    driver.advance(2);
    EXPECT_EQ(s.x(), 0);
    // Flung at the end: it goes past and comes back, never further than a spring of that speed allows.
    s.scroll->setContentOffset({2600, 0});
    *s.reports = {};
    driver.drag({512, 200}, {412, 200}, 2000);
    driver.advance(3);
    EXPECT_EQ(s.x(), 2700);
    EXPECT_GT(s.reports->highest, 2710);
    EXPECT_LT(s.reports->highest, 2800);
    // Without bouncing it stops at the end and cannot be pulled past it.
    s.scroll->setBounces(false);
    s.scroll->setContentOffset({2600, 0});
    *s.reports = {};
    f = driver.drag({512, 200}, {212, 200}, 2000, false);
    EXPECT_EQ(s.x(), 2700);
    driver.release(f);
    driver.advance(3);
    EXPECT_EQ(s.reports->highest, 2700);
}

TEST(ScrollView, AnOffsetSetByCodeReportsOnceAndStaysInRange) {
    TestDriver driver;
    Carousel s(driver);
    s.scroll->setContentOffset({300, 0});
    EXPECT_EQ(s.reports->scrolls, 1);
    s.scroll->setContentOffset({300, 0});
    EXPECT_EQ(s.reports->scrolls, 1);
    EXPECT_EQ(s.scroll->bounds(), Rect(300, 0, 300, 200));
    // Past the last page, as a carousel that lost sets would ask: brought back to it.
    s.scroll->setContentOffset({4000, 50});
    EXPECT_EQ(s.scroll->contentOffset(), (Point{2700, 0}));
    EXPECT_EQ(s.reports->scrolls, 2);
    s.scroll->setContentSize({1500, 200});
    s.scroll->setContentOffset({2700, 0});
    EXPECT_EQ(s.x(), 1200);
    // Animated: every step reports, then the end once; the offset lands where it was sent.
    *s.reports = {};
    s.scroll->setContentOffset({300, 0}, true);
    EXPECT_EQ(s.reports->scrolls, 0);
    driver.advance(ScrollView::kAnimationDuration / 2);
    EXPECT_GT(s.x(), 300);
    EXPECT_LT(s.x(), 1200);
    driver.advance(ScrollView::kAnimationDuration);
    EXPECT_EQ(s.x(), 300);
    EXPECT_GT(s.reports->scrolls, 5);
    EXPECT_EQ(s.reports->endedAnimation, 1);
    EXPECT_EQ(s.reports->endedDecelerating, 0);
    driver.advance(1);
    EXPECT_EQ(s.reports->endedAnimation, 1);
    // An inset widens the range.
    s.scroll->setContentInset({0, 40, 0, 60});
    s.scroll->setContentOffset({-100, 0});
    EXPECT_EQ(s.x(), -40);
    s.scroll->setContentOffset({5000, 0});
    EXPECT_EQ(s.x(), 1260);
}

TEST(ScrollView, ContentTouchesWaitForTheDelayAndADragTakesThem) {
    TestDriver driver;
    Carousel s(driver);
    // A quick tap reaches the tile when the finger lifts, began first.
    driver.tap({512, 200});
    EXPECT_EQ(s.log, (Log{"tile0:began:1", "tile0:ended:1"}));
    // A finger that stays: the tile hears it once the delay has passed.
    s.log.clear();
    int f = driver.press({512, 200});
    driver.advance(ScrollView::kContentTouchDelay - 0.01);
    EXPECT_TRUE(s.log.empty());
    EXPECT_TRUE(s.scroll->isTracking());
    driver.advance(0.02);
    EXPECT_EQ(s.log, (Log{"tile0:began:1"}));
    // Then a drag: the tile's touch is cancelled and the carousel moves a page.
    driver.move(f, {505, 200});
    EXPECT_EQ(s.log.back(), "tile0:moved:1");
    driver.advance(0.05);
    driver.move(f, {400, 200});
    driver.advance(0.02);
    driver.move(f, {380, 200});
    driver.release(f);
    EXPECT_EQ(s.log, (Log{"tile0:began:1", "tile0:moved:1", "tile0:cancelled:1"}));
    driver.advance(1);
    EXPECT_EQ(s.x(), 300);
    // A drag that starts before the delay: the tile hears nothing.
    s.log.clear();
    driver.drag({512, 200}, {412, 200}, 1000);
    driver.advance(1);
    EXPECT_TRUE(s.log.empty());
    EXPECT_EQ(s.x(), 600);
}

TEST(ScrollView, ANeighbourOutsideTheFrameTakesTapsAndDrags) {
    TestDriver driver;
    Carousel s(driver);
    // Page 0 shows at 362..662; tile 1 lies at 687..937 in the window, outside the scroll view.
    EXPECT_FALSE(s.scroll->convertRectToView(s.scroll->bounds(), nullptr).contains({800, 200}));
    driver.tap({800, 200});
    EXPECT_EQ(s.log, (Log{"tile1:began:1", "tile1:ended:1"}));
    s.log.clear();
    driver.drag({800, 200}, {650, 200}, 800);
    driver.advance(1);
    EXPECT_TRUE(s.log.empty());
    EXPECT_EQ(s.x(), 300);
    // Between the tiles the scroll view itself takes the drag.
    driver.drag({675, 200}, {575, 200}, 800);
    driver.advance(1);
    EXPECT_EQ(s.x(), 600);
}

TEST(ScrollView, ATouchOnMovingContentStopsItAndTapsNothing) {
    TestDriver driver;
    Carousel s(driver, false);
    driver.drag({512, 200}, {412, 200}, 1500);
    driver.advance(0.2);
    ASSERT_TRUE(s.scroll->isDecelerating());
    const double stoppedAt = s.x();
    driver.tap({512, 200});
    EXPECT_FALSE(s.scroll->isDecelerating());
    driver.advance(1);
    EXPECT_EQ(s.x(), stoppedAt);
    EXPECT_TRUE(s.log.empty());
    // A paging view so stopped settles on the nearest page once the finger lifts.
    s.scroll->setPagingEnabled(true);
    s.scroll->setContentOffset({0, 0});
    driver.drag({512, 200}, {362, 200}, 1500);
    driver.advance(0.1);
    const int f = driver.press({512, 200});
    driver.advance(0.5);
    EXPECT_EQ(std::fmod(s.x(), 300) == 0, false);
    driver.release(f);
    driver.advance(1);
    EXPECT_EQ(std::fmod(s.x(), 300), 0);
    EXPECT_TRUE(s.log.empty());
}

TEST(ScrollView, AControlThatHasTheTouchKeepsIt) {
    TestDriver driver;
    Carousel s(driver, false);
    auto button = std::make_shared<Button>(Rect(75, 50, 100, 100));
    s.scroll->insertSubview(button, 0);  // first, so that the extender finds it
    int ups = 0, cancels = 0;
    button->addTarget(nullptr, [&](Control&) { ++ups; }, ControlEventTouchUpInside | ControlEventTouchUpOutside);
    button->addTarget(nullptr, [&](Control&) { ++cancels; }, ControlEventTouchCancel);
    // Held past the delay, the button has it: the finger's drag moves nothing.
    int f = driver.press({362 + 25 + 100, 200});
    driver.advance(0.2);
    EXPECT_TRUE(button->isHighlighted());
    driver.move(f, {300, 200});
    driver.release(f);
    EXPECT_EQ(s.x(), 0);
    EXPECT_EQ(ups, 1);
    // Dragged at once, the scroll view has it and the button never hears of it.
    driver.drag({362 + 25 + 100, 200}, {300, 200}, 1000);
    EXPECT_GT(s.x(), 100);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(cancels, 0);
}

TEST(ScrollView, TheWheelScrollsAPagingViewAPageANotchAnimated) {
    TestDriver driver;
    Carousel s(driver);
    driver.wheel({512, 200}, 1);
    EXPECT_EQ(s.x(), 0);
    driver.advance(1);
    EXPECT_EQ(s.x(), 300);
    EXPECT_EQ(s.reports->endedAnimation, 1);
    // Two quick notches go two pages; back past the first page stops there.
    driver.wheel({512, 200}, 1);
    driver.advance(0.05);
    driver.wheel({512, 200}, 1);
    driver.advance(1);
    EXPECT_EQ(s.x(), 900);
    driver.wheel({512, 200}, -5);
    driver.advance(1);
    EXPECT_EQ(s.x(), 0);
    // A view that does not page moves a step a notch; sideways wheels work on it too.
    s.scroll->setPagingEnabled(false);
    driver.wheel({512, 200}, 2);
    EXPECT_EQ(s.x(), 2 * ScrollView::kWheelStep);
    driver.wheel({512, 200}, -1, true);
    EXPECT_EQ(s.x(), ScrollView::kWheelStep);
    // Over something that does not scroll, nothing happens.
    driver.wheel({512, 600}, 1);
    EXPECT_EQ(s.x(), ScrollView::kWheelStep);
}
