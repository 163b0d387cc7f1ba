/*
 * Drives the cards of a three-card page with scripted fingers and a clock moved by hand, and
 * checks how growing, shrinking, tapping and stacking follow from a press. Page builds the
 * fixture: the configuration, the container on a screen, and a Table that writes down the letter
 * of a card that reports a tap. The tests advance time in steps chosen to fall before or after the
 * end of an animation, then compare frames, flags, stacking order and letters.
 */
#include <gtest/gtest.h>

#include "LayoutTestSupport.h"
#include "core/layout/MLCardView.h"
#include "core/layout/MLCardsViewContainer.h"
#include "platform/ui/Event.h"
#include "platform/ui/Touch.h"

using namespace layout_test;
using namespace platform::ui;
using platform::Value;

namespace {
struct Table {
    Recorder log;
    void tappedCardView(MLCardView* card) { log.note(card->cardLetter()); }
};

// A page of three cards, B overlapping A, on a shown screen; the left strip is a plain view.
struct Page {
    TempBundle bundle;
    TestDriver driver{platform::Device::Idiom::Phone};
    std::unique_ptr<Screen> screen;
    std::shared_ptr<MLCardsViewContainer> page;
    std::shared_ptr<View> strip = std::make_shared<View>(Rect(0, 0, 40, 320));
    std::shared_ptr<Table> table = std::make_shared<Table>();

    Page() {
        // The configuration has to be written before the container is built, because the container
        // takes its cards from it.
        bundle.write("cards.plist", Value::array({
                                        entry("MLCardView", "{{100, 50}, {100, 80}}", "{{50, 20}, {100, 80}}", "A"),
                                        entry("MLCardView", "{{300, 50}, {100, 80}}", "{{180, 20}, {100, 80}}", "B"),
                                        entry("MLCardView", "{{100, 200}, {100, 80}}", "{{310, 20}, {100, 80}}", "C"),
                                    }));
        screen = std::make_unique<Screen>(driver);
        page = std::make_shared<MLCardsViewContainer>(Rect(0, 0, 480, 320), "cards.plist");
        screen->root->addSubview(page);
        // Added after the page, the strip lies in front of it: a press at (20, 160) lands on the
        // strip and not on the page.
        screen->root->addSubview(strip);
        page->setOrientation(3);
        for (size_t i = 0; i < 3; ++i) card(i)->setTarget(table, &Table::tappedCardView);
    }
    // Looks a card up by its entry index, which survives restacking; a position in subviews()
    // would mean another card once one is brought to the front. Null if no card has the index.
    std::shared_ptr<MLCardView> card(size_t configIndex) const {
        for (const auto& v : page->subviews()) {
            auto c = std::static_pointer_cast<MLCardView>(v);
            if (c->subviewIndex() == int(configIndex)) return c;
        }
        return nullptr;
    }
    std::string order() const {
        std::string s;
        for (const auto& v : page->subviews()) s += std::static_pointer_cast<MLCardView>(v)->cardLetter();
        return s;
    }
    const std::vector<std::string>& taps() const { return table->log.calls; }
};

const Rect kA(50, 20, 100, 80);
// A grown by 15 on each side: x 50 - 15 = 35, y 20 - 15 = 5, width 100 + 30, height 80 + 30. The
// centre stays at (100, 60).
const Rect kAEnlarged(35, 5, 130, 110);
}  // namespace

TEST(MLCardView, GrowsWhilePressedTapsOnLiftAndShrinksBackIntoPlace) {
    Page p;
    auto a = p.card(0);
    EXPECT_FALSE(a->isOpaque());
    int f = p.driver.press({100, 60});
    EXPECT_TRUE(a->isAnimating());
    EXPECT_EQ(p.order(), "BCA") << "brought to the front";
    // 0.1 s falls inside the growth, so the width on screen lies strictly between 100 and 130.
    p.driver.advance(0.1);
    EXPECT_GT(a->presentationFrame().width(), 100);
    EXPECT_LT(a->presentationFrame().width(), 130);
    p.driver.advance(0.4);
    EXPECT_EQ(a->frame(), kAEnlarged);
    EXPECT_TRUE(a->isSizeIncreased());
    EXPECT_FALSE(a->isAnimating());
    EXPECT_TRUE(a->isPolling());
    EXPECT_TRUE(p.taps().empty());

    p.driver.move(f, {300, 250});  // where the finger goes does not matter
    p.driver.release(f);
    EXPECT_EQ(p.taps(), std::vector<std::string>{"A"});
    EXPECT_TRUE(a->isAnimating());
    p.driver.advance(0.25);
    EXPECT_EQ(a->frame(), kA);
    EXPECT_FALSE(a->isSizeIncreased());
    EXPECT_FALSE(a->isAnimating());
    EXPECT_EQ(p.order(), "ABC");
    p.driver.advance(0.5);
    EXPECT_FALSE(a->isPolling());
    EXPECT_EQ(p.taps().size(), 1u);
}

TEST(MLCardView, PressesThatAreNoTaps) {
    struct Case {
        const char* name;
        double hold;
        bool cancel;
        bool twoFingers;
    };
    for (const Case& c : {Case{"held 1.5 s", 1.5, false, false}, Case{"cancelled", 0.1, true, false},
                          Case{"two fingers together", 0.1, false, true}}) {
        Page p;
        auto a = p.card(0);
        std::vector<int> fingers;
        if (c.twoFingers) {
            a->setMultipleTouchEnabled(true);
            fingers = p.driver.pressTogether({{60, 30}, {140, 90}});
            EXPECT_FALSE(a->sizeShouldBeIncreased()) << c.name;
        } else {
            fingers = {p.driver.press({60, 30})};
        }
        p.driver.advance(c.hold);
        for (int f : fingers) {
            // A single finger released after 0.1 s would be a tap, as the quick tap test shows, so
            // the cancel alone makes the difference.
            if (c.cancel) p.driver.cancel(f);
            else p.driver.release(f);
        }
        p.driver.advance(0.5);
        EXPECT_TRUE(p.taps().empty()) << c.name;
        EXPECT_EQ(a->frame(), kA) << c.name;
        EXPECT_FALSE(a->isAnimating()) << c.name;
        EXPECT_EQ(p.order(), "ABC") << c.name;
    }
}

TEST(MLCardView, AQuickTapReportsAtOnceAndTheCardStillFinishesGrowing) {
    Page p;
    auto a = p.card(0);
    int f = p.driver.press({60, 30});
    p.driver.advance(0.1);
    p.driver.release(f);
    EXPECT_EQ(p.taps(), std::vector<std::string>{"A"});
    EXPECT_TRUE(a->isAnimating());
    p.driver.advance(0.12);  // the growth ends and turns straight into the shrink
    // frame() already holds the rectangle the shrink is heading for; isAnimating() tells that the
    // card has not arrived there yet.
    EXPECT_EQ(a->frame(), kA);
    EXPECT_TRUE(a->isAnimating());
    p.driver.advance(0.25);
    EXPECT_FALSE(a->isAnimating());
    EXPECT_FALSE(a->isSizeIncreased());
    EXPECT_EQ(p.taps().size(), 1u);
}

TEST(MLCardView, ANewPressDuringTheShrinkGrowsAgainWhenItEnds) {
    Page p;
    auto a = p.card(0);
    int f = p.driver.press({60, 30});
    p.driver.advance(0.3);
    p.driver.release(f);
    p.driver.advance(0.1);
    int g = p.driver.press({60, 30});
    // The press is noted while the shrink runs on. At 0.1 + 0.15 s after the first lift the shrink
    // is over and the noted growth begins.
    EXPECT_TRUE(a->sizeShouldBeIncreased());
    p.driver.advance(0.15);  // the shrink ends, the growth starts
    EXPECT_EQ(a->frame(), kAEnlarged);
    EXPECT_TRUE(a->isAnimating());
    p.driver.advance(0.25);
    EXPECT_TRUE(a->isSizeIncreased());
    p.driver.release(g);
    EXPECT_EQ(p.taps(), (std::vector<std::string>{"A", "A"}));
}

TEST(MLCardView, ThePollFinishesAPressThatEndedWithoutTheCard) {
    for (bool liftBeforeGrowthEnds : {false, true}) {
        Page p;
        auto a = p.card(0);
        // The finger is on another view; the card is handed the touch as a table laying a card over
        // its picture would.
        int f = p.driver.press({20, 160});
        auto touch = p.driver.touch(f);
        a->touchesBegan({touch}, Event(0, {touch}));
        // A lift during the growth is noticed when the growth ends, and no poll is left running. A
        // later lift is not told to the card, so the tap appears with a poll, within 0.1 s.
        if (liftBeforeGrowthEnds) {
            p.driver.advance(0.1);
            p.driver.release(f);
            p.driver.advance(0.15);
            EXPECT_EQ(p.taps(), std::vector<std::string>{"A"});
            EXPECT_FALSE(a->isPolling());
        } else {
            p.driver.advance(0.3);
            EXPECT_TRUE(a->isPolling());
            p.driver.release(f);
            EXPECT_TRUE(p.taps().empty());
            p.driver.advance(0.1);
            EXPECT_EQ(p.taps(), std::vector<std::string>{"A"});
            EXPECT_FALSE(a->isPolling());
        }
        p.driver.advance(0.3);
        EXPECT_EQ(a->frame(), kA);
        EXPECT_FALSE(a->isAnimating());
        p.driver.advance(1);
        EXPECT_EQ(p.taps().size(), 1u);
    }
}

TEST(MLCardView, ThePollEndsWithTheCard) {
    Page p;
    // Held weakly and locked for single expressions, so that the test does not keep the card alive
    // after the screen and p.page let go of it.
    std::weak_ptr<MLCardView> a = p.card(0);
    int f = p.driver.press({20, 160});
    auto touch = p.driver.touch(f);
    a.lock()->touchesBegan({touch}, Event(0, {touch}));
    p.driver.advance(0.3);
    ASSERT_TRUE(a.lock()->isPolling());
    p.page->removeFromSuperview();
    p.page.reset();
    EXPECT_TRUE(a.expired());
    // Polls that were due fall into this time. One still tied to the card would use a destroyed
    // object or report a tap for the release.
    p.driver.advance(1);
    p.driver.release(f);
    p.driver.advance(1);
    EXPECT_TRUE(p.taps().empty());
}

TEST(MLCardView, APressedCardKeepsItsTouchWhenAnotherShrinksAndTheCardsAreReordered) {
    Page p;
    auto a = p.card(0), c = p.card(2);
    int onA = p.driver.press({60, 30});
    int onC = p.driver.press({320, 30});
    p.driver.advance(0.3);
    p.driver.release(onA);
    p.driver.advance(0.3);  // A has shrunk and put the cards in order
    EXPECT_TRUE(c->isSizeIncreased());
    // Restacking must not cancel a touch on a card that is still held, so C's touch has to be
    // there and merely stationary.
    auto touch = p.driver.touch(onC);
    ASSERT_TRUE(touch) << "C's touch was cancelled";
    EXPECT_EQ(touch->phase(), TouchPhase::Stationary);
    p.driver.release(onC);
    EXPECT_EQ(p.taps(), (std::vector<std::string>{"A", "C"}));
}

TEST(MLCardView, KeepsItsFirstSubviewIndex) {
    Page p;
    auto b = p.card(1);
    EXPECT_EQ(b->subviewIndex(), 1);
    b->removeFromSuperview();
    p.page->addSubview(b);
    EXPECT_EQ(b->subviewIndex(), 1);
    // B is now at position 2, yet keeps index 1 from its first placement.
    EXPECT_EQ(p.page->subviews().back(), b);
}
