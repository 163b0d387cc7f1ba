/*
 * Drives the single-card viewer through a simulated window and checks what it shows, what it plays
 * and how it leaves. Switches are set before the viewer opens; a setting changed later is made
 * under whileCovered, so that the viewer appears again and picks it up. Tests advance the driver's
 * time in steps, which lets a flip or fade be examined halfway. The loops that listen for sounds
 * stop them at the end of a pass, so that the next pass starts silent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "ViewerTestSupport.h"
#include "core/statistics/CrashBreadcrumb.h"
#include "core/touch/HomeButton.h"
#include "core/touch/SwipeRecognizingView.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"

using namespace viewer_test;
using platform::Device;
using platform::ui::isPortrait;

namespace {

class CardsControllerTest : public ViewerFixture {
protected:
    // Covers the viewer with another screen, runs the change, and uncovers it.
    void whileCovered(const std::function<void()>& change) {
        // Pushing and popping without animation makes the viewer disappear and appear again at
        // once, which is when it takes up changed settings; the render then brings the picture up
        // to date for pixel checks.
        navigation->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
        change();
        navigation->popViewController(false);
        driver->render();
    }
    std::shared_ptr<CardsController> openedAt(const std::string& cardId) {
        return CardsController::initWithSetId("0", cardId);
    }
    std::string lastCardId() const { return set("0")->cards().back()->cardId(); }
};

// A swipe view of another class: kid mode ignores swipes of the swipe view's own class only.
class OtherSwipeView : public SwipeRecognizingView {};

}  // namespace

// The page-turn sound needs both the sound switch and magic sounds. The card's own sound needs the
// sound switch and autoplay, except in kid mode, where the tap case plays with autoplay off.
TEST_F(CardsControllerTest, TurnsShowTheNewCardWithTheirSounds) {
    enum class Input { SwipeLeft, SwipeRight, NextArrow, PrevArrow, Tap };
    struct Case {
        const char* name;
        Input input;
        bool kid, sound, magic, autoPlay, fromLast;
        int position;  // after the turn; -1 the last, -2 the one before it
        int pageTurns;
        bool autoplays;
    };
    const Case cases[] = {
        {"a swipe to the left turns on", Input::SwipeLeft, false, true, true, true, false, 1, 1, true},
        {"a swipe to the right from the first wraps", Input::SwipeRight, false, true, false, true, false, -1, 0, true},
        {"next from the last wraps, sound off", Input::NextArrow, false, false, true, true, true, 0, 0, false},
        {"back with autoplay off", Input::PrevArrow, false, true, true, false, true, -2, 1, false},
        {"kid mode ignores a swipe", Input::SwipeLeft, true, true, true, false, false, 0, 0, false},
        {"kid mode: a tap turns and plays", Input::Tap, true, true, true, false, false, 1, 1, true},
        {"kid mode with sound off", Input::Tap, true, false, true, true, false, 1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setSwitch(settingKidMode, c.kid);
        setSwitch(settingSoundOn, c.sound);
        setSwitch(settingMagicSounds, c.magic);
        setSwitch(settingAutoPlay, c.autoPlay);
        makeWindow();
        open(c.fromLast ? openedAt(lastCardId()) : CardsController::init());
        settle();
        const auto before = viewer->currentCard();
        // Read after opening, since an appearance makes a page-turn sound of its own that must not
        // count towards the turn.
        const uint64_t turns = pageTurns();

        switch (c.input) {
            case Input::SwipeLeft: swipe(true); break;
            case Input::SwipeRight: swipe(false); break;
            case Input::NextArrow: driver->tap(centerOf(*viewer->nextButton())); break;
            case Input::PrevArrow: driver->tap(centerOf(*viewer->prevButton())); break;
            case Input::Tap: driver->tap(centerOf(*viewer->cardImage())); break;
        }
        // Negative positions count from the end: with ten cards the last position is 9, so -1
        // gives 9 + 1 - 1 = 9 and -2 gives 8.
        const int position = c.position >= 0 ? c.position : lastPosition() + 1 + c.position;
        const auto after = cardAt(position);
        EXPECT_EQ(pageTurns() - turns, uint64_t(c.pageTurns));
        EXPECT_EQ(viewer->isFlipping(), after != before);
        finishFlip();
        EXPECT_FALSE(viewer->isFlipping());
        EXPECT_EQ(viewer->currentCard(), after);
        EXPECT_TRUE(showsFlat(after)) << mismatchWith(after);
        if (c.autoplays) EXPECT_TRUE(waitForPlay(after));
        else EXPECT_TRUE(staysSilent(after));
        stopAllSounds();
    }
}

TEST_F(CardsControllerTest, DuringAFlipOnlyQuitActsAndLeavingPlaysNothingAfterwards) {
    setValue(settingTapAction, "playSound:");
    makeWindow();
    openAndSettle();
    const auto second = cardAt(1);
    viewer->goNext(nullptr);
    ASSERT_TRUE(viewer->isFlipping());
    driver->advance(0.2);

    viewer->goNext(nullptr);
    viewer->goPrev(nullptr);
    swipe(false);
    // goNext makes the second card current at once, so while the flip runs the current card is
    // already the one being turned to; further turns must leave it there.
    EXPECT_EQ(viewer->currentCard(), second);
    driver->tap(centerOf(*viewer->cardImage()));  // its action is playSound:
    EXPECT_TRUE(staysSilent(second));
    ASSERT_TRUE(viewer->isFlipping());

    driver->tap(centerOf(*viewer->backButton()));
    EXPECT_EQ(navigation->topViewController(), beneath.get());
    // Long enough for the flip to run out after leaving, when autoplay would otherwise start the
    // second card over the screen beneath.
    driver->advance(1);
    EXPECT_FALSE(viewer->isFlipping());
    EXPECT_TRUE(staysSilent(second));
}

TEST_F(CardsControllerTest, TapActions) {
    struct Case {
        const char* action;
        bool sound;
        bool turns, replays;
    };
    const Case cases[] = {
        {"goNext:", true, true, false},
        {"playSound:", true, false, true},
        {"playSound:", false, false, false},  // only stops the card
        {"dance:", true, false, false},       // no such operation: logged
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.action) + (c.sound ? " sound on" : " sound off"));
        setValue(settingTapAction, c.action);
        setSwitch(settingSoundOn, c.sound);
        // Autoplay is off so that a sound after the tap can come only from the tap action or from
        // the playSound call below.
        setSwitch(settingAutoPlay, false);
        makeWindow();
        openAndSettle();
        const auto first = viewer->currentCard();
        // The card is already sounding when tapped, which separates an action that stops it from
        // one that does nothing.
        first->playSound(true);
        ASSERT_TRUE(waitForPlay(first));

        platform::Log::Capture log;
        driver->tap(centerOf(*viewer->cardImage()));
        EXPECT_EQ(viewer->isFlipping(), c.turns);
        EXPECT_EQ(viewer->currentCard(), c.turns ? cardAt(1) : first);
        if (c.replays) {
            EXPECT_TRUE(waitForPlay(first));
        } else if (!c.turns) {
            // The playSound: action stops the running sound even with sound off, and the player is
            // gone; the unknown dance: leaves the player in place.
            const bool stops = c.action == std::string("playSound:");
            EXPECT_EQ(first->player() == nullptr, stops);
            if (stops) {
                EXPECT_TRUE(staysSilent(first));
            }
        }
        const auto lines = log.lines();
        const bool logged = std::any_of(lines.begin(), lines.end(),
                                        [](const std::string& l) { return l.find("dance:") != std::string::npos; });
        EXPECT_EQ(logged, c.action == std::string("dance:"));
        finishFlip();
        stopAllSounds();
    }
}

TEST_F(CardsControllerTest, KidModeHidesTheButtonsIgnoresSwipesAndLeavesByTheHomeButton) {
    setSwitch(settingKidMode, true);
    setSwitch(settingAutoPlay, false);
    makeWindow();
    openAndSettle();
    for (const auto& button : {viewer->nextButton(), viewer->prevButton(), viewer->backButton()})
        EXPECT_TRUE(button->isHidden());
    ASSERT_NE(viewer->homeButton(), nullptr);

    // Swipes come with the swipe view as sender; another kind of sender, or none, still turns.
    auto swipeView = std::make_shared<SwipeRecognizingView>();
    // Its dynamic type differs from SwipeRecognizingView though it derives from it, so a check
    // that accepts subclasses would ignore this sender too.
    auto otherView = std::make_shared<OtherSwipeView>();
    viewer->goNext(swipeView.get());
    EXPECT_FALSE(viewer->isFlipping());
    viewer->goNext(otherView.get());
    EXPECT_TRUE(viewer->isFlipping());
    finishFlip();
    viewer->goPrev(nullptr);
    EXPECT_TRUE(viewer->isFlipping());
    finishFlip();
    EXPECT_EQ(viewer->currentCard(), cardAt(0));

    // The docked home button expands on a tap; tapped again it leaves.
    HomeButton* home = viewer->homeButton();
    driver->tap(centerOf(*home->container()));
    driver->advance(HomeButton::kMoveDuration);
    EXPECT_FALSE(home->inDock());
    EXPECT_EQ(navigation->topViewController(), viewer.get());
    driver->tap(centerOf(*home->button()));
    EXPECT_EQ(navigation->topViewController(), beneath.get());
}

TEST_F(CardsControllerTest, KidModeSwitchedWhileCoveredBringsOrTakesTheHomeButton) {
    makeWindow();
    openAndSettle();
    EXPECT_EQ(viewer->homeButton(), nullptr);

    whileCovered([] { setSwitch(settingKidMode, true); });
    ASSERT_NE(viewer->homeButton(), nullptr);
    // Held here so that it outlives the home button, and its removal from the view can still be
    // checked after kid mode goes off.
    auto container = viewer->homeButton()->container();
    EXPECT_TRUE(container->isDescendantOf(viewer->view().get()));
    EXPECT_TRUE(viewer->nextButton()->isHidden());

    whileCovered([] { setSwitch(settingKidMode, false); });
    EXPECT_EQ(viewer->homeButton(), nullptr);
    EXPECT_EQ(container->superview(), nullptr);
    for (const auto& button : {viewer->nextButton(), viewer->prevButton(), viewer->backButton()})
        EXPECT_FALSE(button->isHidden());
}

// Pictures keep 4:3, upright on the phone in portrait, and are centred unless the set is full
// screen: on the phone (480 - 360) / 2 = 60 and (320 - 270) / 2 = 25. In portrait a width of 320
// gives a height of 427, and (480 - 427) / 2 = 26.5 is expected as 26. The buttons keep their
// places whether or not the picture fills the screen.
TEST_F(CardsControllerTest, FramesByDeviceOrientationAndSet) {
    struct Case {
        Device::Idiom idiom;
        bool fullScreen;
        int orientation;
        Rect picture, prev, back, next;
    };
    const auto tablet = Device::Idiom::Pad, phone = Device::Idiom::Phone;
    const Case cases[] = {
        {tablet, false, 3, {152, 114, 720, 540}, {40, 675, 44, 44}, {22, 22, 44, 44}, {940, 675, 44, 44}},
        {tablet, true, 3, {0, 0, 1024, 768}, {40, 675, 44, 44}, {22, 22, 44, 44}, {940, 675, 44, 44}},
        {tablet, false, 1, {152, 114, 720, 540}, {40, 675, 44, 44}, {22, 22, 44, 44}, {940, 675, 44, 44}},
        {phone, false, 3, {60, 25, 360, 270}, {0, 276, 44, 44}, {5, 3, 44, 44}, {436, 276, 44, 44}},
        {phone, true, 3, {0, 0, 480, 320}, {0, 276, 44, 44}, {5, 3, 44, 44}, {436, 276, 44, 44}},
        {phone, false, 1, {0, 26, 320, 427}, {0, 436, 44, 44}, {5, 3, 44, 44}, {276, 436, 44, 44}},
        {phone, true, 2, {0, 0, 320, 480}, {0, 436, 44, 44}, {5, 3, 44, 44}, {276, 436, 44, 44}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.idiom == tablet ? "tablet" : "phone") + (c.fullScreen ? " full screen " : " ") +
                     std::to_string(c.orientation));
        set("0")->setIsFullscreen(c.fullScreen);
        // The set is shared by the cases, so its full-screen flag is put in place before each
        // opening and cleared after the loop.
        makeWindow(c.idiom);
        openAndSettle();
        // The viewer refuses to rotate to portrait, so the layout is asked for directly; the pixel
        // check further down is then left out, as the window is still landscape.
        if (isPortrait(c.orientation)) viewer->correctViewForOrientation(c.orientation);
        EXPECT_EQ(viewer->cardImage()->frame(), c.picture);
        EXPECT_EQ(viewer->prevButton()->frame(), c.prev);
        EXPECT_EQ(viewer->backButton()->frame(), c.back);
        EXPECT_EQ(viewer->nextButton()->frame(), c.next);
        if (!isPortrait(c.orientation)) {
            EXPECT_TRUE(showsFlat(viewer->currentCard())) << mismatchWith(viewer->currentCard());
        }
    }
    set("0")->setIsFullscreen(false);
}

TEST_F(CardsControllerTest, TurnsBetweenTheLandscapesOnly) {
    makeWindow(Device::Idiom::Phone);
    openAndSettle();
    EXPECT_FALSE(viewer->shouldAutorotateToInterfaceOrientation(1));
    EXPECT_FALSE(viewer->shouldAutorotateToInterfaceOrientation(2));
    for (int orientation : {4, 3}) {
        ASSERT_TRUE(driver->window().rotateTo(orientation));
        EXPECT_EQ(viewer->interfaceOrientation(), orientation);
        EXPECT_EQ(viewer->cardImage()->frame(), Rect(60, 25, 360, 270));
        EXPECT_TRUE(showsFlat(viewer->currentCard()));
    }
}

TEST_F(CardsControllerTest, TheCardOnScreenSurvivesANewOrderAndANewDeck) {
    const std::string middle = set("0")->cards()[5]->cardId();
    makeWindow();
    openAndSettle(openedAt(middle));
    ASSERT_EQ(viewer->currentCard()->cardId(), middle);

    whileCovered([] { setValue(settingRandomCardOrder, "random"); });
    // The deck is reshuffled when the viewer reappears, so the card has to be found again by its
    // identifier, not by its old position.
    EXPECT_TRUE(viewer->cards()->shuffle());
    EXPECT_EQ(viewer->currentCard()->cardId(), middle);
    EXPECT_TRUE(showsFlat(viewer->currentCard()));

    // A restore gives new sets: the old cards' set is gone, the identifiers still find the card.
    const auto oldDeck = viewer->cards();
    whileCovered([&] {
        auto& catalogue = CardSetsManager::manager();
        // Saved first so that the restore reads back the sets as they are now; the restored sets
        // are new objects, so the current set has to be chosen again from them.
        ASSERT_TRUE(catalogue.save());
        ASSERT_TRUE(catalogue.restoreFromDatabase());
        catalogue.setCurrentCardSet(set("0"));
        // The viewer still holds the old card, but the card does not keep its set alive, so its
        // set is null until the viewer appears again and finds the card in the new deck.
        EXPECT_EQ(viewer->currentCard()->set(), nullptr);
    });
    EXPECT_NE(viewer->cards(), oldDeck);
    ASSERT_TRUE(viewer->currentCard()->set());
    EXPECT_EQ(viewer->currentCard()->set(), set("0"));
    EXPECT_EQ(viewer->currentCard()->cardId(), middle);
    EXPECT_TRUE(viewer->cards()->shuffle());

    // A deck without the card starts at its first card.
    whileCovered([] { CardSetsManager::manager().setCurrentCardSet(set("1")); });
    EXPECT_EQ(viewer->currentCard()->set(), set("1"));
    EXPECT_EQ(viewer->currentCard(), cardAt(0));
    EXPECT_TRUE(showsFlat(viewer->currentCard()));
}

TEST_F(CardsControllerTest, PushedLeavesByPoppingPresentedByDismissal) {
    for (bool presented : {false, true}) {
        SCOPED_TRACE(presented ? "presented" : "pushed");
        makeWindow();
        open(nullptr, presented);
        settle();
        const auto first = viewer->currentCard(), second = cardAt(1);
        ASSERT_TRUE(showsFlat(first));
        viewer->goNext(nullptr);
        driver->advance(0.2);
        // Halfway through the flip the picture must match neither card, which shows that the turn
        // is animated.
        EXPECT_GT(mismatchWith(first), 0.05);
        EXPECT_GT(mismatchWith(second), 0.05);
        finishFlip();
        EXPECT_TRUE(showsFlat(second));

        viewer->quit(nullptr);
        driver->advance(1);
        // Between them these checks cover both ways of leaving: a pushed viewer would stay on top
        // of the stack, a presented one would remain as the modal controller, and either would
        // keep its view in the window.
        EXPECT_EQ(navigation->topViewController(), beneath.get());
        EXPECT_EQ(beneath->modalViewController(), nullptr);
        EXPECT_EQ(viewer->view()->window(), nullptr);
        stopAllSounds();
    }
}

TEST_F(CardsControllerTest, TheSplashFadesOnEachFirstAppearanceAndTheCardPlaysAfterIt) {
    makeWindow();
    const uint64_t turns = pageTurns();
    open();
    const auto first = viewer->currentCard();
    EXPECT_EQ(platform::UserDefaults::standard().stringForKey(CrashBreadcrumb::kLastRanBlockKey),
              CardsController::kBreadcrumb);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_EQ(pageTurns() - turns, 1u);
    ASSERT_NE(viewer->splash(), nullptr);
    EXPECT_GT(mismatchWith(first), 0.05);  // white over it
    // The splash is still there at 0.4 and gone at 0.8; the card must stay silent while it shows
    // and play only once it has gone.
    driver->advance(0.4);
    EXPECT_NE(viewer->splash(), nullptr);
    EXPECT_TRUE(staysSilent(first));
    driver->advance(0.4);
    EXPECT_EQ(viewer->splash(), nullptr);
    EXPECT_TRUE(showsFlat(first));
    EXPECT_TRUE(waitForPlay(first));
    // Stopped so that the play after the next appearance cannot be this one still running.
    first->stopSound(false);

    // Later appearances: the page-turn sound and the autoplay again, with no splash.
    whileCovered([] {});
    EXPECT_EQ(pageTurns() - turns, 2u);
    EXPECT_TRUE(showsFlat(first));
    driver->advance(0.8);
    EXPECT_TRUE(waitForPlay(first));
    first->stopSound(false);

    // Leaving before the fade ends: nothing plays over the screen beneath.
    navigation->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
    navigation->popViewController(false);
    // Only 0.3 has passed since the reappearance, while the play expected after one was given 0.8
    // above; quitting must drop the pending autoplay.
    driver->advance(0.3);
    viewer->quit(nullptr);
    driver->advance(1);
    EXPECT_TRUE(staysSilent(first));
}
