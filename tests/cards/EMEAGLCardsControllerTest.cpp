/*
 * Drives the card viewer through real gestures, direct calls and rotations, and checks what they
 * leave behind: the current card, the drawn picture, the page-turn sounds, the card's player and
 * the live GL contexts. A test writes its settings, makes a window, opens a viewer and lets it
 * settle, and only then takes its first readings. Page turns take time, so an action is followed
 * by an advance of the driver before its end state is checked. Sounds and contexts are compared
 * with a count read earlier in the same test, since both counters run on across viewers.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ViewerTestSupport.h"
#include "book/EMEAGLBookView.h"
#include "cards/EMEAGLCardsController.h"
#include "core/statistics/CrashBreadcrumb.h"
#include "core/touch/HomeButton.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gl/GLContext.h"

using namespace viewer_test;
using platform::Device;
using platform::gl::GLContext;

namespace {

// The window points the book is touched at (tablet, landscape): the right edge's strip, where a drag
// takes the page, a point left of it, and the page buttons of "EMEAGLButtons".
const Point kRightEdge{1015, 400}, kMiddle{512, 384};
// In kid mode the page has no buttons, so a tap on either point is then a tap on the page itself.
const Point kNextButton{962, 697}, kSoundButton{980, 44};
// A released drag springs back under 200 points, turns from there on; either ends within 0.5 s.
constexpr double kTurn = 0.8;

class EMEAGLCardsControllerTest : public ViewerFixtureFor<EMEAGLCardsController> {
protected:
    // The refusal is set through a static call and would outlast the fixture. Clearing it here
    // covers a test that stopped at a failed ASSERT as well, so later tests get their contexts
    // again.
    void TearDown() override {
        GLContext::setRefusesNewContexts(false);
        ViewerFixtureFor::TearDown();
    }

    // The framed picture of a set that does not fill the screen.
    Rect pictureArea() const override {
        // Both frames are 4:3 and centred in the landscape screen. On the tablet 152 + 720 + 152 =
        // 1024 and 114 + 540 + 114 = 768; on the phone 60 + 360 + 60 = 480 and 25 + 270 + 25 =
        // 320.
        return Device::current().isTablet() ? Rect(152, 114, 720, 540) : Rect(60, 25, 360, 270);
    }
    EMEAGLBookView* book() const { return viewer->bookView(); }
    // Watches a book without keeping it alive, so expired() tells whether its last owner let it
    // go. Without a book the result is empty and counts as expired from the start, so take it only
    // while a book exists.
    std::weak_ptr<EMEAGLBookView> weakBook() const {
        return book() ? std::static_pointer_cast<EMEAGLBookView>(book()->shared_from_this()) : nullptr;
    }

    // Only the horizontal distance decides the outcome. From kRightEdge at x = 1015, a drag to 850
    // covers 165 points and springs back, while one to 200 covers 815 and turns the page.
    void dragFrom(const Point& from, double toX) { driver->drag(from, Point{toX, from.y}, 1500); }
    // Starts well left of the edge strip, so the book does not take it as a drag of the page. The
    // 5 points downwards make it slightly slanted, as a finger's swipe would be.
    void swipeLeft() { driver->drag(kMiddle, Point{kMiddle.x - 250, kMiddle.y + 5}, 1000); }

    // The index is not checked: it must lie between 0 and the number of cards less one. A negative
    // one would become a huge size_t, which is why callers turn -1 into the last index first.
    std::string cardIdAt(int index) const { return set("0")->cards()[size_t(index)]->cardId(); }
    static std::string breadcrumb() {
        return platform::UserDefaults::standard().stringForKey(CrashBreadcrumb::kLastRanBlockKey);
    }
};

}  // namespace

// Each row gets its own settings, window and viewer, runs its act, and is then compared on card,
// sound count, picture and playing. The act has to advance the time far enough for its own turn to
// end, because the checks after it do not wait for one.
TEST_F(EMEAGLCardsControllerTest, EdgeCases) {
    // Lies outside the positions the rows use. The card itself is remembered before the act,
    // because after a shuffle the same card may stand at another position.
    constexpr int kStart = 1000;  // the card opened on
    struct Case {
        const char* name;
        bool kid = false, sound = true, autoPlay = true;
        const char* tapAction = "goNext:";
        int openAt = 0;  // a card of the set, -1 its last
        // Runs once the row's viewer is open, so viewer and book() are looked up at that moment
        // and not when the table is built. An ASSERT that fails inside it leaves only the lambda;
        // the checks of the loop still run.
        std::function<void()> act;
        int position;  // after: in deck order, -1 the last, or kStart
        int pageTurns;
        bool plays;           // the card shown afterwards plays
        bool leaves = false;  // the viewer is gone
    };
    const Case cases[] = {
        {"kid mode: no page buttons, drags and swipes do nothing, a tap turns with one page-turn sound", true, true,
         false, "playSound:", 0,
         [&] {
             // The row sets the tap action to playSound:, yet the tap must turn the page, as kid
             // mode takes precedence. The drag and the swipe must add neither a card nor a sound,
             // so the final card 1 and the count of 1 both come from the single tap.
             EXPECT_TRUE(book()->kidMode());
             EXPECT_TRUE(book()->middlePage()->buttons().empty());
             EXPECT_TRUE(book()->bottomPage()->buttons().empty());
             dragFrom(kRightEdge, 300);
             swipeLeft();
             driver->advance(kTurn);
             EXPECT_FALSE(book()->draggingInProgress());
             EXPECT_EQ(viewer->currentCard(), cardAt(0));
             driver->tap(kSoundButton);  // no button there: a tap like any other
             driver->advance(kTurn);
         },
         1, 1, true},
        {"kid mode: the home button leaves", true, true, false, "goNext:", 0,
         [&] {
             // Leaving takes two taps: the first, on the container, only makes the button move,
             // and after kMoveDuration the second one on the button itself leaves. The check in
             // between shows that the first tap alone keeps the viewer on top.
             HomeButton* home = viewer->homeButton();
             ASSERT_NE(home, nullptr);
             driver->tap(centerOf(*home->container()));
             driver->advance(HomeButton::kMoveDuration);
             EXPECT_EQ(navigation->topViewController(), viewer.get());
             driver->tap(centerOf(*home->button()));
             driver->advance(1);
         },
         0, 0, false, true},
        {"a playSound: tap replays without turning", false, true, false, "playSound:", 0,
         [&] { driver->tap(kMiddle); }, 0, 0, true},
        {"the page's sound button replays", false, true, false, "goNext:", 0,
         [&] { driver->tap(kSoundButton); }, 0, 0, true},
        {"with sound off a playSound: tap only stops the card", false, false, true, "playSound:", 0,
         [&] {
             // The sound setting does not hold back this direct call, which gives the tap a
             // running player to stop. The player must be gone right after the tap, with no time
             // advanced.
             viewer->currentCard()->playSound(true);
             ASSERT_TRUE(waitForPlay(viewer->currentCard()));
             driver->tap(kMiddle);
             EXPECT_EQ(viewer->currentCard()->player(), nullptr);
         },
         0, 0, false},
        {"next from the last wraps to the first", false, true, true, "goNext:", -1,
         [&] {
             viewer->goNext(nullptr);
             driver->advance(kTurn);
         },
         0, 1, true},
        {"back from the first wraps to the last", false, true, true, "goNext:", 0,
         [&] {
             viewer->goPrev(nullptr);
             driver->advance(kTurn);
         },
         -1, 1, true},
        {"goNext: during a turn moves nothing and sounds all the same", false, true, true, "goNext:", 0,
         [&] {
             // At 0.2 s the first turn is still under way, so the second call is refused but still
             // sounds: 1 + 1 = 2 page-turn sounds. The viewer ends on card 1, not 2. Until the
             // turn is over the current card remains the old one.
             viewer->goNext(nullptr);
             driver->advance(0.2);
             viewer->goNext(nullptr);
             EXPECT_EQ(viewer->currentCard(), cardAt(0));
             driver->advance(kTurn);
         },
         1, 2, true},
        {"an early release springs back, sounding at its start and playing the same card at its end", false, true,
         true, "goNext:", 0,
         [&] {
             // The one sound must be there as soon as the drag is released, and the row's total is
             // also 1, so the end of the spring-back adds none. The card stays silent while the
             // page moves and plays once it lies flat.
             const uint64_t before = pageTurns();
             dragFrom(kRightEdge, 850);
             EXPECT_EQ(pageTurns() - before, 1u);
             EXPECT_TRUE(book()->draggingInProgress());
             EXPECT_TRUE(staysSilent(viewer->currentCard()));
             driver->advance(kTurn);
         },
         0, 1, true},
        {"a new card order while covered keeps the card", false, true, true, "goNext:", 5,
         [&] {
             // The order is changed behind a covering screen, so the viewer meets it when it
             // appears again. It must take up the shuffled order and still show the card it had.
             whileCovered([] { setValue(settingRandomCardOrder, "random"); });
             EXPECT_TRUE(viewer->cards()->shuffle());
             driver->advance(CardViewer::kSplashDuration + 0.05);
         },
         kStart, 1, true},  // the appearance's page-turn sound and autoplay
        {"a rotation rebuilds the book at the same card without the splash", false, true, true, "goNext:", 3,
         [&] {
             // Autoplay is on in this row, yet no page-turn sound and no playing are expected:
             // rebuilding the book must not repeat what an appearance does. Both orientations are
             // landscape, so the same picture frame applies after each step.
             for (int orientation : {4, 3}) {
                 auto old = weakBook();
                 ASSERT_TRUE(driver->window().rotateTo(orientation));
                 EXPECT_TRUE(old.expired());
                 ASSERT_NE(book(), nullptr);
                 EXPECT_EQ(viewer->desiredImagesOrientation(), orientation);
                 EXPECT_EQ(viewer->splash(), nullptr);
                 EXPECT_TRUE(showsFlat(viewer->currentCard())) << mismatchWith(viewer->currentCard());
             }
         },
         kStart, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All five settings are written for every row, so that none depends on the row before it;
        // the shuffle row, for one, leaves "random" behind.
        setSwitch(settingKidMode, c.kid);
        setSwitch(settingSoundOn, c.sound);
        setSwitch(settingAutoPlay, c.autoPlay);
        setValue(settingTapAction, c.tapAction);
        setValue(settingRandomCardOrder, "ordered");
        makeWindow();
        const int count = int(set("0")->cards().size());
        open(EMEAGLCardsController::initWithSetId("0", cardIdAt(c.openAt < 0 ? count - 1 : c.openAt)));
        settle();
        ASSERT_NE(book(), nullptr);
        const auto start = viewer->currentCard();
        ASSERT_TRUE(showsFlat(start)) << mismatchWith(start);
        // Read after settling, so that sounds made by the opening itself do not count towards the
        // row's pageTurns.
        const uint64_t turns = pageTurns();

        c.act();

        EXPECT_EQ(pageTurns() - turns, uint64_t(c.pageTurns));
        // Resolves the row's position: 1000 gives the card remembered before the act, -1 the last
        // position, and other values are used as they are.
        const auto after = c.position == kStart ? start : cardAt(c.position < 0 ? lastPosition() : c.position);
        EXPECT_EQ(viewer->currentCard()->cardId(), after->cardId());
        // The fixture still holds the viewer after it has left the screen, so its current card can
        // be read above while its book must already be gone.
        if (c.leaves) {
            EXPECT_EQ(navigation->topViewController(), beneath.get());
            EXPECT_EQ(book(), nullptr);
        } else {
            EXPECT_TRUE(showsFlat(viewer->currentCard())) << mismatchWith(viewer->currentCard());
        }
        if (c.plays) EXPECT_TRUE(waitForPlay(viewer->currentCard()));
        else EXPECT_TRUE(staysSilent(viewer->currentCard()));
        // The card may still be playing, and its sound must not run on into the next row.
        stopAllSounds();
    }
}

// Runs 5 ways to start a turn with 3 pairs of settings, 15 rounds in all. A turn sounds only if
// both the sound and the magic sounds are on, but the page must turn in each round.
TEST_F(EMEAGLCardsControllerTest, OnePageTurnSoundPerTurnHoweverItStarts) {
    enum class Start { PageButton, Drag, Swipe, GoNext, StripTap };
    struct Sounds {
        bool sound, magic;
    };
    for (Start start : {Start::PageButton, Start::Drag, Start::Swipe, Start::GoNext, Start::StripTap}) {
        for (Sounds s : {Sounds{true, true}, Sounds{false, true}, Sounds{true, false}}) {
            // The number is the place in Start, so "1 magic off" is a drag with the magic sounds
            // off.
            SCOPED_TRACE(std::to_string(int(start)) + (s.sound ? "" : " sound off") + (s.magic ? "" : " magic off"));
            setSwitch(settingSoundOn, s.sound);
            setSwitch(settingMagicSounds, s.magic);
            setSwitch(settingAutoPlay, false);
            makeWindow();
            openAndSettle();
            const uint64_t turns = pageTurns();
            switch (start) {
                case Start::PageButton: driver->tap(kNextButton); break;
                case Start::Drag: dragFrom(kRightEdge, 200); break;
                case Start::Swipe: swipeLeft(); break;
                case Start::GoNext: viewer->goNext(nullptr); break;
                case Start::StripTap: driver->tap(kRightEdge); break;
            }
            // Checked before any time is advanced: each start has to set the page moving at once,
            // even where the finger has already been lifted.
            EXPECT_TRUE(book()->draggingInProgress());
            driver->advance(kTurn);
            EXPECT_EQ(viewer->currentCard(), cardAt(1));
            EXPECT_EQ(pageTurns() - turns, s.sound && s.magic ? 1u : 0u);
            EXPECT_FALSE(viewer->binaryInteraction());
        }
    }
}

// The sounds add up step by step: the first drag makes 1, the refused goNext 2 and the second drag
// 3. A refused call must leave nothing behind that silences the next drag or lets the card play
// on.
TEST_F(EMEAGLCardsControllerTest, AfterARefusedTurnTheNextTouchTurnHasItsSoundAndStopsTheCard) {
    setSwitch(settingAutoPlay, false);
    makeWindow();
    openAndSettle();
    const uint64_t turns = pageTurns();
    dragFrom(kRightEdge, 200);
    ASSERT_TRUE(book()->draggingInProgress());
    viewer->goNext(nullptr);  // refused: a page is turning
    // Must be false already here, while the dragged page is still on its way.
    EXPECT_FALSE(viewer->binaryInteraction());
    EXPECT_EQ(pageTurns() - turns, 2u);
    driver->advance(kTurn);
    // One card further and not two: the refused call is dropped, not kept for when the page has
    // landed.
    ASSERT_EQ(viewer->currentCard(), cardAt(1));

    const auto second = viewer->currentCard();
    // Autoplay is off, so the card has to be started by hand to have something the next turn can
    // stop.
    second->playSound(true);
    ASSERT_TRUE(waitForPlay(second));
    dragFrom(kRightEdge, 200);
    EXPECT_EQ(pageTurns() - turns, 3u);
    EXPECT_EQ(second->player(), nullptr);  // stopped at once as the turn started
    driver->advance(kTurn);
    EXPECT_EQ(viewer->currentCard(), cardAt(2));
}

// Follows one viewer through sliding in, rotating, being covered, uncovered and left, using the
// number of live contexts as the measure of how many books exist. Stops of 0.15 s look at the
// middle of a slide, and a further second brings it to its end.
TEST_F(EMEAGLCardsControllerTest, ABookExistsOnlyOnScreenOneAtATime) {
    // Other contexts may be alive already, so the test asks only for base or base + 1.
    const int base = GLContext::liveCount();
    makeWindow();
    viewer = EMEAGLCardsController::init();
    navigation->pushViewController(viewer, true);
    driver->advance(0.15);  // sliding in: not on screen yet
    EXPECT_EQ(GLContext::liveCount(), base);
    EXPECT_EQ(book(), nullptr);
    EXPECT_TRUE(viewer->blockOpenGL());
    EXPECT_EQ(breadcrumb(), EMEAGLCardsController::kBreadcrumbWillAppear);
    driver->advance(1);
    ASSERT_NE(book(), nullptr);
    EXPECT_EQ(GLContext::liveCount(), base + 1);
    EXPECT_EQ(book()->superview(), viewer->view().get());
    EXPECT_EQ(viewer->view()->subviews().front().get(), book());  // beneath everything else
    EXPECT_EQ(breadcrumb(), EMEAGLCardsController::kBreadcrumb);
    EXPECT_TRUE(showsFlat(viewer->currentCard()));

    // Each rotation: a new book, the old one cleaned and gone.
    for (int orientation : {4, 3}) {
        // Held weakly, since a strong pointer here would itself keep the old book and its context
        // alive.
        auto old = weakBook();
        ASSERT_TRUE(driver->window().rotateTo(orientation));
        EXPECT_TRUE(old.expired());
        EXPECT_EQ(GLContext::liveCount(), base + 1);
    }

    // Covered by a pushed screen: the book slides away drawn, then goes.
    auto shown = weakBook();
    navigation->pushViewController(std::make_shared<platform::ui::ViewController>(), true);
    driver->advance(0.15);
    EXPECT_EQ(breadcrumb(), EMEAGLCardsController::kBreadcrumbWillDisappear);
    // Drawing is blocked during the slide out as it was during the slide in, but this time the
    // book and its context still exist. The flag therefore does not tell whether there is a book.
    EXPECT_TRUE(viewer->blockOpenGL());
    ASSERT_FALSE(shown.expired());
    EXPECT_NE(shown.lock()->window(), nullptr);
    EXPECT_EQ(GLContext::liveCount(), base + 1);
    driver->advance(1);
    EXPECT_TRUE(shown.expired());
    EXPECT_EQ(book(), nullptr);
    EXPECT_EQ(GLContext::liveCount(), base);

    // Uncovered: a new book once the slide has ended.
    navigation->popViewController(true);
    driver->advance(0.15);
    EXPECT_EQ(GLContext::liveCount(), base);
    driver->advance(1);
    EXPECT_EQ(GLContext::liveCount(), base + 1);
    EXPECT_TRUE(showsFlat(viewer->currentCard()));

    // Left: none, also while the viewer itself is still alive.
    viewer->quit(nullptr);
    driver->advance(0.15);
    EXPECT_EQ(GLContext::liveCount(), base + 1);
    driver->advance(1);
    EXPECT_EQ(navigation->topViewController(), beneath.get());
    EXPECT_EQ(book(), nullptr);
    EXPECT_EQ(GLContext::liveCount(), base);
    stopAllSounds();
}

// The width and height swap between landscape (3 and 4) and portrait (1 and 2), as in 1024 x 768
// against 768 x 1024. The orientation is handed straight to the viewer and the window is not
// rotated, so the picture is compared for the landscape rows only.
TEST_F(EMEAGLCardsControllerTest, FramesByDeviceAndOrientation) {
    struct Case {
        Device::Idiom idiom;
        int orientation;
        Rect frame;
    };
    const Case cases[] = {
        {Device::Idiom::Pad, 3, {0, 0, 1024, 768}},
        {Device::Idiom::Pad, 1, {0, 0, 768, 1024}},
        {Device::Idiom::Phone, 4, {0, 0, 480, 320}},
        {Device::Idiom::Phone, 2, {0, 0, 320, 480}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.orientation) + (c.idiom == Device::Idiom::Pad ? " tablet" : " phone"));
        makeWindow(c.idiom);
        openAndSettle();
        viewer->correctViewForOrientation(c.orientation);
        EXPECT_EQ(viewer->bookViewFrame(), c.frame);
        ASSERT_NE(book(), nullptr);
        EXPECT_EQ(book()->frame(), c.frame);
        if (!platform::ui::isPortrait(c.orientation)) {
            EXPECT_TRUE(showsFlat(viewer->currentCard())) << mismatchWith(viewer->currentCard());
        }
    }
}

// Without a context there is no book, but the viewer must still open, take input without harm and
// let itself be left, in kid mode and outside it.
TEST_F(EMEAGLCardsControllerTest, WithoutAGLContextTheScreenIsWhiteAndCanStillBeLeft) {
    GLContext::setRefusesNewContexts(true);
    for (bool kid : {true, false}) {
        SCOPED_TRACE(kid ? "kid mode: the home button" : "quit:");
        setSwitch(settingKidMode, kid);
        setSwitch(settingAutoPlay, false);
        makeWindow();
        openAndSettle();
        EXPECT_EQ(book(), nullptr);
        const uint64_t turns = pageTurns();
        // With no book, neither the call nor the tap may move to another card or make a sound.
        // This differs from a call refused during a turn, which does sound.
        viewer->goNext(nullptr);
        driver->tap(kMiddle);
        driver->advance(kTurn);
        EXPECT_EQ(viewer->currentCard(), cardAt(0));
        EXPECT_EQ(pageTurns(), turns);
        const auto frame = driver->render();
        for (const Point p : {Point{512, 384}, Point{200, 600}, Point{1000, 700}, Point{960, 40}}) {
            const auto pixel = frame.pixel(int(p.x), int(p.y));
            // The sum reaches 765 only if all three channels are 255. The first two points lie
            // inside the picture's frame, which spans 152 to 872 across and 114 to 654 down; the
            // other two lie near the places of the next and sound buttons.
            EXPECT_EQ(pixel.red + pixel.green + pixel.blue, 3 * 255) << p.x << ", " << p.y;
        }

        if (kid) {
            HomeButton* home = viewer->homeButton();
            ASSERT_NE(home, nullptr);
            driver->tap(centerOf(*home->container()));
            driver->advance(HomeButton::kMoveDuration);
            driver->tap(centerOf(*home->button()));
        } else {
            viewer->quit(nullptr);
        }
        driver->advance(1);
        EXPECT_EQ(navigation->topViewController(), beneath.get());
    }
}
