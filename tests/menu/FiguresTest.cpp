// The start screen's animated figures, tick by tick on the manual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "MenuTestSupport.h"
#include "TurnedRect.h"
#include "menu/Ball.h"
#include "menu/Coon.h"
#include "menu/Yacht.h"
#include "menu/balloon.h"
#include "menu/rocket.h"

using namespace menu_test;

namespace {

// The figures move by one step per tick of this length, so the distances below are ticks times
// points.
constexpr double kTick = 1.0 / 60;

// A parent the size of the device's window, not shown: the figures need no window to move.
struct Stage {
    TestDriver driver;
    std::shared_ptr<View> parent;

    // Both sizes are landscape, 480 by 320 and 1024 by 768; the expected edges in the tests are
    // worked out from them.
    explicit Stage(Device::Idiom idiom = Device::Idiom::Phone)
        : driver(idiom), parent(std::make_shared<View>(Rect(0, 0, idiom == Device::Idiom::Phone ? 480 : 1024,
                                                            idiom == Device::Idiom::Phone ? 320 : 768))) {}

    // The figure is only made and added here. It stays at its initial place until the test calls
    // setMove.
    template <class Figure>
    std::shared_ptr<Figure> add() {
        auto figure = std::make_shared<Figure>();
        parent->addSubview(figure);
        return figure;
    }
    void ticks(int n) { driver.advance(n * kTick); }
};

}  // namespace

TEST(Figures, AreMadeOutsideTheirParentAtTheirPictureSize) {
    Stage stage;
    auto coon = stage.add<Coon>();
    EXPECT_EQ(coon->center(), Point(-1, -1));
    EXPECT_EQ(coon->frame().size, Size(126, 182));
    // The distance from the centre to the top of the picture, half its height: 182 / 2 here and
    // 362 / 2 on the tablet.
    EXPECT_EQ(coon->topEdge(), 91);
    EXPECT_EQ(stage.add<Yacht>()->frame().size, Size(276, 178));
    EXPECT_EQ(stage.add<Ball>()->frame().size, Size(40, 40));
    auto r = stage.add<rocket>();
    EXPECT_EQ(r->frame().size, Size(50, 75));
    EXPECT_EQ(r->cloud1()->frame(), Rect(0, 0, 50, 50));
    EXPECT_EQ(r->cloud2()->frame(), Rect(0, 0, 50, 50));
    EXPECT_EQ(r->subviews().size(), 2u);
    EXPECT_FLOAT_EQ(r->delay(), 0.6f);

    Stage tablet(Device::Idiom::Pad);
    auto bigCoon = tablet.add<Coon>();
    EXPECT_EQ(bigCoon->frame().size, Size(250, 362));
    EXPECT_EQ(bigCoon->topEdge(), 181);
    EXPECT_EQ(tablet.add<Yacht>()->frame().width(), 550);
    EXPECT_FLOAT_EQ(tablet.add<rocket>()->delay(), 1.0f);
}

// The raccoon climbs until its top is 45 points (phone) or 90 (tablet) above the bottom edge, one
// point a tick, waits 80 ticks and goes back down, where it is hidden.
TEST(Coon, PeeksUpWaitsAndDucksBack) {
    for (auto [idiom, k] : {std::pair{Device::Idiom::Phone, 45}, {Device::Idiom::Pad, 90}}) {
        Stage stage(idiom);
        auto coon = stage.add<Coon>();
        const double h = stage.parent->frame().height();
        // The raccoon is placed by its centre, so its visible top is the centre less topEdge.
        auto top = [&] { return coon->center().y - coon->topEdge(); };
        coon->setMove();
        EXPECT_EQ(top(), h);
        EXPECT_EQ(coon->center().x, 200);
        EXPECT_EQ(coon->alpha(), 1);
        // The ticks are counted from the row before, not from the start; top and alpha are what
        // holds after them.
        struct Row {
            int ticks;
            double top;
            double alpha;
        };
        // On a phone 1 + 43 + 1 ticks bring the top from 320 to 275, and 80 ticks keep it there.
        // The way down takes 45 again, and the raccoon is hidden on the same tick that reaches the
        // bottom. The last row shows that it does not start over by itself.
        const Row rows[] = {
            {1, h - 1, 1}, {k - 2, h - (k - 1), 1}, {1, h - k, 1},  // climbing
            {80, h - k, 1},                                         // at the top
            {1, h - k + 1, 1}, {k - 2, h - 1, 1}, {1, h, 0},        // down, and hidden
            {100, h, 0},
        };
        int at = 0;
        for (const auto& row : rows) {
            stage.ticks(row.ticks);
            at += row.ticks;
            EXPECT_EQ(top(), row.top) << "tick " << at << ", k " << k;
            EXPECT_EQ(coon->alpha(), row.alpha) << "tick " << at << ", k " << k;
        }
    }
}

TEST(Coon, StartsAgainFromTheBottomWhenAskedDuringItsWait) {
    Stage stage;
    auto coon = stage.add<Coon>();
    auto top = [&] { return coon->center().y - coon->topEdge(); };
    coon->setMove();
    // 45 ticks of climbing and then half of the 80 ticks of waiting.
    stage.ticks(45 + 40);
    ASSERT_EQ(top(), 275);
    // Kept so that the test can see the restart stop it; two running timers would both move the
    // raccoon.
    auto oldTimer = coon->myTimer();
    coon->setMove();
    EXPECT_EQ(top(), 320);
    EXPECT_FALSE(oldTimer->isValid());
    stage.ticks(45);
    EXPECT_EQ(top(), 275) << "a fresh climb";
    // Had the 40 ticks already waited been carried over, the raccoon would be on its way down by
    // now. Only the tick after a full 80 moves it.
    stage.ticks(80);
    EXPECT_EQ(top(), 275) << "a fresh wait";
    stage.ticks(1);
    EXPECT_EQ(top(), 276);
}

TEST(Rocket, FliesUpToTheRightAndHidesAHundredPointsAboveTheTop) {
    struct Case {
        Device::Idiom idiom;
        Point start, step;
    };
    for (const auto& c : {Case{Device::Idiom::Phone, {10, 310}, {2, -2}}, Case{Device::Idiom::Pad, {10, 758}, {3, -4}}}) {
        Stage stage(c.idiom);
        auto r = stage.add<rocket>();
        r->setMove();
        EXPECT_EQ(r->center(), c.start);
        EXPECT_EQ(r->cloud1()->alpha(), 0);
        EXPECT_EQ(r->cloud2()->alpha(), 0);
        // Until its centre is at least 100 points above the top edge.
        const int flight = int(std::ceil((c.start.y + 100) / -c.step.y));
        // On a phone (310 + 100) / 2 is 205 ticks, ending at (420, -100). On a tablet 858 / 4 is
        // 214.5, rounded up to 215, ending at (655, -102).
        const Point end(c.start.x + flight * c.step.x, c.start.y + flight * c.step.y);
        EXPECT_LE(end.y, -100);
        EXPECT_GT(end.y - c.step.y, -100);
        stage.ticks(flight);
        EXPECT_EQ(r->center(), end);
        EXPECT_EQ(r->alpha(), 1);
        // The rocket is hidden on the tick after it gets there, and that tick no longer moves it.
        stage.ticks(1);
        EXPECT_EQ(r->alpha(), 0);
        EXPECT_EQ(r->cloud2()->alpha(), 0);
        EXPECT_EQ(r->center(), end) << "the flight is over";
        EXPECT_TRUE(r->myTimer()->isValid()) << "its timer goes on ticking";
    }
}

// The puffs are subviews of the rocket that move against it: where a puff was left in the scene,
// it stays.
TEST(Rocket, LeavesItsPuffsWhereTheyWerePut) {
    Stage stage;
    auto r = stage.add<rocket>();
    r->setMove();
    stage.ticks(25);  // the first puff came out after 0.4 s
    // A puff's own frame is relative to the rocket and changes as the rocket flies, so its place
    // is compared in the parent's coordinates.
    auto inScene = [&](const std::shared_ptr<ImageView>& cloud) {
        return cloud->convertRectToView(cloud->bounds(), stage.parent.get());
    };
    const Rect first = inScene(r->cloud1());
    EXPECT_EQ(r->cloud1()->alpha(), 1);
    EXPECT_EQ(first.size, Size(50, 50));
    // In these ten ticks the rocket moves 20 points right and 20 up, which the puff has to make up
    // for in the opposite direction.
    stage.ticks(10);
    EXPECT_EQ(inScene(r->cloud1()), first);
    EXPECT_EQ(r->center(), Point(10 + 70, 310 - 70));

    // At the tail, whole; the second puff also at the tail while the first shrinks and fades.
    r->showFirstCloud();
    // The rocket is 75 points high, so a puff of 50 starting at 45 reaches 20 points below its
    // tail.
    EXPECT_EQ(r->cloud1()->frame(), Rect(0, 45, 50, 50));
    r->showSecondCloud();
    EXPECT_EQ(r->cloud2()->frame(), Rect(0, 45, 50, 50));
    EXPECT_EQ(r->cloud2()->alpha(), 1);
    // The first puff's half alpha and half scale can be read right after the call, without a tick
    // in between; the scale makes its frame 25 points instead of 50.
    EXPECT_EQ(r->cloud1()->alpha(), 0.5);
    EXPECT_EQ(r->cloud1()->transform(), AffineTransform::scale(0.5, 0.5));
    EXPECT_EQ(r->cloud1()->frame().size, Size(25, 25));
}

namespace {
// Counts the puff steps and passes each on to the rocket, so the cycle runs as it would without
// the counting. It depends on both methods being virtual.
struct CountingRocket : rocket {
    int first = 0, second = 0;
    void showFirstCloud() override {
        ++first;
        rocket::showFirstCloud();
    }
    void showSecondCloud() override {
        ++second;
        rocket::showSecondCloud();
    }
};
}  // namespace

// Each start schedules a puff step; it replaces the step pending from the rocket's earlier start.
TEST(Rocket, StartedAgainRunsOnePuffCycle) {
    Stage stage;
    auto r = stage.add<CountingRocket>();
    r->setMove();
    // 3.5 seconds are 210 ticks, a little more than the flight needs. The puff steps go on after
    // the rocket is hidden, and the next would be due at 4.0 s.
    stage.driver.advance(3.5);  // the flight is over after 206 ticks
    ASSERT_EQ(r->alpha(), 0);
    EXPECT_EQ(r->first + r->second, 6) << "at 0.4, 1.0, ... 3.4 s";
    r->setMove();
    EXPECT_EQ(r->center(), Point(10, 310));
    // The counters can be cleared after the start because the first step comes 0.4 s later. A step
    // left pending from the first start would run a second cycle beside the new one and give 16
    // steps in place of 8.
    r->first = r->second = 0;
    stage.driver.advance(5);
    // 0.4 s after the start, then every 0.6 s: 8 steps in 5 s, alternating.
    EXPECT_EQ(r->first, 4);
    EXPECT_EQ(r->second, 4);
}

// The yacht starts with its right side on the left edge, its centre at minus half its width, and
// ends when its left side is on the right edge: 480 + 138 = 618 on a phone.
TEST(Yacht, SailsRightAndStopsHiddenOnceItPassedTheRightEdge) {
    struct Case {
        Device::Idiom idiom;
        Point start;
        double end;  // parent width + half the yacht
    };
    for (const auto& c : {Case{Device::Idiom::Phone, {-138, 320 - 89}, 618}, Case{Device::Idiom::Pad, {-275, 768 - 185}, 1299}}) {
        Stage stage(c.idiom);
        auto yacht = stage.add<Yacht>();
        yacht->setMove();
        EXPECT_EQ(yacht->center(), c.start);
        // At two points a tick the phone's way from -138 to 618 takes 378 ticks, the tablet's from
        // -275 to 1299 takes 787.
        const int sail = int((c.end - c.start.x) / 2);
        stage.ticks(150);
        EXPECT_EQ(yacht->center(), Point(c.start.x + 300, c.start.y));
        // A start during the sail is ignored, unlike the raccoon's, which begins again from the
        // bottom.
        yacht->setMove();
        EXPECT_EQ(yacht->center(), Point(c.start.x + 300, c.start.y)) << "still on its way";
        stage.ticks(sail - 150);
        EXPECT_EQ(yacht->center(), Point(c.end, c.start.y));
        EXPECT_EQ(yacht->alpha(), 1);
        // Hiding takes one tick more than arriving, and the yacht stays where it is from then on.
        stage.ticks(1);
        EXPECT_EQ(yacht->alpha(), 0);
        stage.ticks(30);
        EXPECT_EQ(yacht->center(), Point(c.end, c.start.y));
        yacht->setMove();
        EXPECT_EQ(yacht->center(), c.start) << "it starts again once outside";
        EXPECT_EQ(yacht->alpha(), 1);
    }
}

TEST(Balloon, RisesSwingingAndTurnsBackOnTheFirstTickBeyondAngleLimits) {
    Stage stage;
    auto b = stage.add<balloon>();
    b->setMove();
    // On a phone's stage, 320 points high, this is 160 points below the bottom edge; at two points
    // a tick the centre needs 80 ticks to come up to it.
    EXPECT_EQ(b->center(), Point(100, 480));
    EXPECT_FLOAT_EQ(b->adding(), 0.02f);
    // Entry 0 is the state before the first tick, so entry i is the state after tick i.
    std::vector<float> angles{b->angle()};
    std::vector<float> addings{b->adding()};
    for (int i = 0; i < 120; ++i) {
        stage.ticks(1);
        angles.push_back(b->angle());
        addings.push_back(b->adding());
        // The drawn turn keeps up with the angle on the same tick.
        EXPECT_NEAR(b->transform().rotationAngle(), b->angle(), 1e-6);
    }
    EXPECT_EQ(b->center(), Point(100, 480 - 240));
    // The first tick whose start saw the angle beyond a limit turns it back.
    int turns = 0;
    // Starts at 2 because each turn is checked against the two angles before it: the last one must
    // be beyond the limit and the one before it not yet, or the turn came late.
    for (size_t i = 2; i < angles.size(); ++i) {
        if (addings[i] == addings[i - 1]) continue;
        ++turns;
        const bool down = addings[i] < 0;
        EXPECT_TRUE(down ? angles[i - 1] > 0.4 : angles[i - 1] < -0.4) << "tick " << i;
        EXPECT_FALSE(down ? angles[i - 2] > 0.4 : angles[i - 2] < -0.4) << "tick " << i;
    }
    // At 0.02 a tick it takes about 20 ticks to the first limit and about 40 from one limit to the
    // other, so the turns come near ticks 20, 60 and 100, and a fourth would need more than 120.
    EXPECT_EQ(turns, 3) << "up to +0.4, down to -0.4, up again";

    b->setMove();
    EXPECT_EQ(b->center().y, 240) << "still on its way";
    stage.ticks(200);
    EXPECT_EQ(b->center().y, 240 - 400) << "it never stops";
    // Now the balloon is above the top edge, so the start is accepted, where the one at 240 was
    // ignored.
    b->setMove();
    EXPECT_EQ(b->center(), Point(100, 480));

    Stage tablet(Device::Idiom::Pad);
    auto big = tablet.add<balloon>();
    big->setMove();
    EXPECT_EQ(big->center(), Point(100, 1024));
}

TEST(Balloon, IsDrawnTilted) {
    MenuScreen screen(Device::Idiom::Phone);
    auto b = std::make_shared<balloon>();
    b->setImage(solid(Color::rgb(1, 0, 0)));
    screen.root->addSubview(b);
    b->setMove();
    // Well into view, and then until it is turned near +0.4 radians.
    screen.driver.advance(120 * kTick);
    // The limit of 100 ticks ends the loop even if the angle is never reached; the assertion after
    // it then fails.
    for (int i = 0; i < 100 && b->angle() < 0.38f; ++i) screen.driver.advance(kTick);
    ASSERT_GE(b->angle(), 0.38f);
    // The picture has to be wholly above the phone's bottom edge, or part of it would be missing
    // from the drawn frame.
    ASSERT_LT(b->frame().maxY(), 320);
    const Bitmap frame = screen.driver.render();
    EXPECT_TRUE(showsTurned(frame, b->center(), {60, 85}, b->angle(), Color::rgb(1, 0, 0)));
    // The mirrored angle must not match, which proves the direction of the tilt and not just its
    // presence.
    EXPECT_FALSE(showsTurned(frame, b->center(), {60, 85}, -b->angle(), Color::rgb(1, 0, 0)));
}

TEST(Ball, BouncesOffLeftTopAndBottomButFliesOutOnTheRight) {
    Stage stage;
    auto ball = stage.add<Ball>();
    ball->setAlpha(0);  // as the menu adds it
    ball->setMove();
    EXPECT_EQ(ball->center(), Point(100, 310));
    EXPECT_EQ(ball->alpha(), 1);
    stage.ticks(1);
    EXPECT_EQ(ball->center(), Point(97, 315));
    // The step applies the angle left by the step before and then adds 0.1, so the first step
    // still draws the ball upright.
    EXPECT_TRUE(ball->transform().isIdentity()) << "the turn lags a step behind";
    EXPECT_FLOAT_EQ(ball->angle(), 0.1f);
    // At 315 the lower side of a ball of 40 points is at 335, past the edge at 320, so the speed
    // is turned for the next step.
    EXPECT_EQ(ball->ySpeed(), -5) << "off the bottom edge";

    stage.ticks(5);
    const Point on = ball->center();
    ball->setMove();
    EXPECT_EQ(ball->center(), on) << "still on its way";

    bool turnedAtLeft = false;
    // The ball starts leftwards at three points a tick, turns at the left edge and has to pass x =
    // 540. That takes well under 400 ticks, so the limit only stops a ball that never gets out.
    for (int i = 0; i < 400 && ball->center().x < 480 + 60; ++i) {
        stage.ticks(1);
        if (ball->xSpeed() > 0) turnedAtLeft = true;
        if (turnedAtLeft) {
            EXPECT_EQ(ball->xSpeed(), 3) << "it never turns back at the right";
        }
        EXPECT_GE(ball->frame().maxY(), 0);
        EXPECT_LE(ball->frame().y(), 320);
    }
    ASSERT_TRUE(turnedAtLeft);
    ASSERT_GT(ball->center().x, 480 + 60);
    // 60 ticks at three points are 180, so 170 past the same mark leaves some room.
    stage.ticks(60);
    EXPECT_GT(ball->center().x, 480 + 60 + 170) << "it flies on";

    // Outside on the right the start is accepted again. It must also set the speeds anew, as the
    // ball was moving right until now.
    ball->setMove();
    EXPECT_EQ(ball->center(), Point(100, 310));
    stage.ticks(1);
    EXPECT_EQ(ball->center(), Point(97, 315)) << "left and down again";
}

// The menu takes the figures off the screen while its timer still starts them.
TEST(Figures, StartWithoutAParentInAnEmptyRectangle) {
    Stage stage;
    // The order matters: the checks below take the balloon by index 1 and the raccoon by index 3.
    std::vector<std::shared_ptr<movingObject>> figures{std::make_shared<Ball>(), std::make_shared<balloon>(),
                                                       std::make_shared<rocket>(), std::make_shared<Coon>(),
                                                       std::make_shared<Yacht>()};
    for (const auto& figure : figures) figure->setMove();
    stage.driver.advance(2);
    for (const auto& figure : figures) EXPECT_TRUE(figure->myTimer()->isValid());
    EXPECT_EQ(figures[3]->center(), Point(200, 91 + 480)) << "the raccoon waits below a phone's height";
    // The balloon's path takes nothing from a parent: two seconds are 120 ticks, the same 240
    // points up as on the stage.
    EXPECT_EQ(figures[1]->center(), Point(100, 480 - 240));
}
