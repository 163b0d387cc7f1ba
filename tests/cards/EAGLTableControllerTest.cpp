/*
 * Exercises the letter table shown as a page-turning book on a phone: page pictures, turns, lifted
 * letters, page buttons, rotation and reappearance. Expected places come from the page files the
 * table itself reads, and the driver touches the window at those points, so a touch passes through
 * the book and ends as a lifted letter, a turn or a button's action. The table keeps pictures of
 * the current page and both neighbours. It replaces its book on rotation and on each appearance,
 * so the helpers look the book up anew each time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "ViewerTestSupport.h"
#include "book/EMEAGLBookView.h"
#include "cards/AlphabetTapAction.h"
#include "cards/BigLetter.h"
#include "cards/EAGLTableController.h"
#include "cards/MLTableController.h"
#include "core/cards/ImageHelpers.h"
#include "core/layout/MLCardView.h"
#include "core/layout/ManualLayoutContainer.h"
#include "core/statistics/CrashBreadcrumb.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"

using namespace viewer_test;
using platform::Device;
using platform::UserDefaults;

namespace {

constexpr Device::Idiom kPhone = Device::Idiom::Phone;
// A page turn by touch or button ends within this; a letter's grow or shrink within a quarter of it.
constexpr double kTurn = 0.8;
constexpr double kLetterAnimation = 0.25;

// The page buttons of "EAGLTableButtons" (window points, landscape): a row along the page's foot.
const Point kBackButton{30, 298}, kPrevButton{114, 298}, kOwlButton{198, 298}, kTapActionButton{282, 298},
    kNextButton{366, 298};
// The right edge's strip, where a drag takes the page.
const Point kRightEdge{470, 160};

// A phone only: the main menu opens the book table on no other device.
class EAGLTableControllerTest : public TableFixtureFor<EAGLTableController> {
protected:
    void openTable(const std::string& setId, double scale = 1) {
        // Named with its class because this overload hides the base's; the tests are thereby fixed
        // to the phone.
        TableFixtureFor::openTable(setId, Device::Idiom::Phone, scale);
    }
    EMEAGLBookView& book() const {
        // The book is replaced on rotation and on each appearance, so fetch it again after either
        // instead of keeping the reference.
        EXPECT_NE(table->bookView(), nullptr);
        return *table->bookView();
    }

    std::string pageConfig(int page) const {
        // Pages count from zero: the first page of an English set is
        // card_table_letters/iphone-0-en.plist.
        return "card_table_letters/iphone-" + std::to_string(page) + "-" + table->currentCardSet()->languageAsString() +
               ".plist";
    }
    // The letters of a page in file order with their landscape frames.
    std::vector<std::pair<std::string, Rect>> lettersOf(int page) const {
        // Read afresh from the page file rather than asked of the table, so that a letter the
        // table puts in the wrong place is noticed.
        ManualLayoutContainer container(Rect(0, 0, 480, 320), pageConfig(page));
        std::vector<std::pair<std::string, Rect>> letters;
        for (auto* view : container.layoutViews()) letters.emplace_back(view->userInfo(), view->landscapeFrame());
        return letters;
    }
    Rect frameOf(const std::string& letter) const {
        for (const auto& [l, frame] : lettersOf(table->currentPageNumber()))
            if (l == letter) return frame;
        ADD_FAILURE() << "no letter " << letter << " on the page";
        return Rect();
    }
    Point centerOf(const std::string& letter) const {
        const Rect f = frameOf(letter);
        return Point{f.x() + f.width() / 2, f.y() + f.height() / 2};
    }
    // Returns the finger, which stays down until the caller releases or cancels it.
    int pressLetter(const std::string& letter) { return driver->press(centerOf(letter)); }
    // The letter at that place in the current page's file.
    std::string letterAt(size_t index) const { return lettersOf(table->currentPageNumber()).at(index).first; }
    void touchLetter(const std::string& letter) { driver->release(pressLetter(letter)); }
    const std::vector<std::shared_ptr<BigLetter>>& bigLetters() const { return table->bigLetters(); }
    std::vector<std::shared_ptr<BigLetter>> liveLetters() const {
        std::vector<std::shared_ptr<BigLetter>> live;
        // Finished letters can remain in the table's list, so its size alone does not tell how
        // many are lifted.
        for (const auto& big : bigLetters())
            if (!big->finalized()) live.push_back(big);
        return live;
    }
    bool takesTouches() const { return table->view()->isUserInteractionEnabled(); }

    // The page's first letter shows in the picture at its frame.
    bool showsPage(const std::shared_ptr<platform::ui::Image>& picture, int page) const {
        if (!picture) return false;
        const auto letters = lettersOf(page);
        const auto& [letter, frame] = letters.front();
        platform::ui::Bitmap pixels(picture->pixelWidth(), picture->pixelHeight(), displayScale);
        // Drawn over the full 480 by 320 points whatever its pixel size, so the frames from the
        // file, given in points, apply at either scale.
        platform::ui::Canvas(pixels).drawImage(*picture, Rect(0, 0, 480, 320));
        ManualLayoutContainer container(Rect(0, 0, 480, 320), pageConfig(page));
        auto image = ImageHelpers::imageWithResourceName(container.layoutViews().front()->imageName());
        // The letter pictures' transparent corners show the background: about 4 % of the frame differs;
        // another page's first letter differs by 15 % or more.
        return image && mismatch(pixels, frame, *image) < 0.08;
    }
    // The three pictures are the current page and its neighbours.
    void expectPagesAround(int page) {
        const int count = table->pagesCount();
        EXPECT_EQ(table->currentPageNumber(), page);
        EXPECT_TRUE(showsPage(table->imageForCurrentPage(), page));
        // Adding the count first keeps the remainder from going negative: for page 0 of 6, (0 + 6
        // - 1) % 6 = 5, while -1 % 6 would be -1.
        EXPECT_TRUE(showsPage(table->imageForPreviousPage(), (page + count - 1) % count));
        EXPECT_TRUE(showsPage(table->imageForNextPage(), (page + 1) % count));
    }

    const EMEAGLButton* pageButton(int id) const {
        for (const auto& button : book().middlePage()->buttons())
            if (button.buttonId() == id) return &button;
        ADD_FAILURE() << "no button " << id;
        return nullptr;
    }
    // The loudspeaker shows and the snail does not, or the other way round.
    bool showsSoundButton() const {
        const bool sound = pageButton(EAGLTableController::kSoundButtonId)->opacity() != 0;
        // Comparing the two visibilities fails when both show or neither does, so the one result
        // stands for both buttons.
        EXPECT_NE(sound, pageButton(EAGLTableController::kTurtleButtonId)->opacity() != 0);
        return sound;
    }

    enum class Turn { Drag, Swipe, Button, Call };
    void turn(Turn how, bool forward) {
        switch (how) {
            case Turn::Drag:  // only forward: a drag takes the page at the right edge
                driver->drag(kRightEdge, Point{60, kRightEdge.y}, 1500);
                break;
            case Turn::Swipe: {
                // A swipe forward goes from x 300 to 140, one back from 100 to 260. Both start
                // away from the right edge, so the page is not taken as in a drag, and the drop of
                // 5 points keeps the movement from being perfectly level.
                const Point from{forward ? 300.0 : 100.0, 200};
                driver->drag(from, Point{from.x + (forward ? -160 : 160), from.y + 5}, 1000);
                break;
            }
            case Turn::Button: driver->tap(forward ? kNextButton : kPrevButton); break;
            case Turn::Call:
                if (forward) table->goNext(nullptr);
                else table->goPrev(nullptr);
                break;
        }
    }
};

platform::ui::Bitmap pixelsOf(const platform::ui::Image& image) {
    // Scale 1 and a rectangle in pixels copy the picture one to one, with no resampling to disturb
    // the colours.
    platform::ui::Bitmap pixels(image.pixelWidth(), image.pixelHeight(), 1);
    platform::ui::Canvas(pixels).drawImage(image, Rect(0, 0, image.pixelWidth(), image.pixelHeight()));
    return pixels;
}

bool near(const platform::ui::Bitmap::Pixel& p, const platform::ui::Color& c, int tolerance = 3) {
    // The wanted channel is cut to a whole number: 0.7 becomes 178, so with the default tolerance
    // 175 to 181 pass.
    return std::abs(p.red - int(c.red * 255)) <= tolerance && std::abs(p.green - int(c.green * 255)) <= tolerance &&
           std::abs(p.blue - int(c.blue * 255)) <= tolerance;
}

std::string solidPng(const platform::ui::Color& color) {
    platform::ui::Bitmap bitmap(8, 8);
    platform::ui::Canvas(bitmap).fill(Rect(0, 0, 8, 8), color);
    return bitmap.makeImage()->pngData();
}

}  // namespace

TEST_F(EAGLTableControllerTest, APageIsRenderedAtTheBooksPixelSizeWithEachPictureAtItsFrame) {
    // Solid pictures on a solid background; the blue lies over the green where they meet.
    using platform::ui::Color;
    const Color background = Color::rgb(0.8, 0.7, 0.2), red = Color::rgb(1, 0, 0), green = Color::rgb(0, 0.6, 0),
                blue = Color::rgb(0, 0, 1);
    struct Entry {
        const char* letter;
        const char* picture;
        Rect frame;
        platform::ui::Color color;
    };
    // Green covers x 200 to 320 and y 40 to 130, blue x 280 to 380 and y 100 to 160, so they share
    // 280 to 320 by 100 to 130. The order here becomes the file's order, and the later picture is
    // drawn on top.
    const Entry entries[] = {
        {"A", "fixture/red", {20, 30, 100, 80}, red},
        {"B", "fixture/green", {200, 40, 120, 90}, green},
        {"C", "fixture/blue", {280, 100, 100, 60}, blue},
    };
    LinkedBundle bundle;
    // Each background and each scale variant gets the same colour, so the result does not depend
    // on which one the table picks.
    for (int n = 1; n <= 4; ++n)
        for (const char* variant : {"~iphone.png", "@2x~iphone.png"})
            bundle.write("backgrounds/background" + std::to_string(n) + variant, solidPng(background));
    platform::Array page;
    for (const auto& e : entries) {
        bundle.write(std::string(e.picture) + ".png", solidPng(e.color));
        const std::string frame = "{{" + std::to_string(int(e.frame.x())) + ", " + std::to_string(int(e.frame.y())) +
                                  "}, {" + std::to_string(int(e.frame.width())) + ", " +
                                  std::to_string(int(e.frame.height())) + "}}";
        page.push_back(platform::Value::dictionary({{"class", platform::Value("MLCardView")},
                                                    {"frame-landscape", platform::Value(frame)},
                                                    {"frame-portrait", platform::Value("{{0, 0}, {10, 10}}")},
                                                    {"imageName", platform::Value(e.picture)},
                                                    {"userInfo", platform::Value(e.letter)}}));
    }
    // Stands in for the first page of the English set, which is set 1 below.
    bundle.write("card_table_letters/iphone-0-en.plist", platform::PropertyList::serialize(platform::Value(page)));
    // What each point of the page shows.
    auto expected = [&](double x, double y) {
        // Later entries overwrite earlier ones, just as later pictures cover earlier ones on the
        // page.
        platform::ui::Color color = background;
        for (const auto& e : entries)
            if (e.frame.contains(Point{x, y})) color = e.color;
        return color;
    };
    // A band of the margin's width on both sides of each edge is left out, because edge pixels may
    // blend two colours.
    auto nearAnEdge = [&](double x, double y, double margin) {
        for (const auto& e : entries)
            if (e.frame.insetBy(-margin, -margin).contains(Point{x, y}) &&
                !e.frame.insetBy(margin, margin).contains(Point{x, y}))
                return true;
        return false;
    };

    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        openTable("1", scale);
        const auto picture = table->imageForCurrentPage();
        ASSERT_TRUE(picture);
        // The doubled size is carried in pixels, not in the picture's scale: on a display of scale
        // 2 the picture is 960 by 640 with a scale of 1.
        EXPECT_EQ(picture->scale(), 1.0);
        EXPECT_EQ(picture->pixelWidth(), int(480 * scale));
        EXPECT_EQ(picture->pixelHeight(), int(320 * scale));
        const auto pixels = pixelsOf(*picture);
        int off = 0;
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x) {
                // The pixel's centre in points: at scale 2, pixel 41 lies at (41 + 0.5) / 2 =
                // 20.75, within 1 point of red's left edge at 20, so on a row through red it is
                // skipped.
                const double px = (x + 0.5) / scale, py = (y + 0.5) / scale;
                if (!nearAnEdge(px, py, 1) && !near(pixels.pixel(x, y), expected(px, py))) ++off;
            }
        // Misses are counted and checked once, as one misplaced picture could otherwise report
        // thousands of failures.
        EXPECT_EQ(off, 0);

        // On screen the page fills the book: the background reaches its corners.
        const auto frame = driver->render();
        // The lower points stop at y 260, above the row of page buttons at 298; (300, 150) is on
        // blue just below green. The tolerance is wider than for the picture because the page has
        // also been drawn by the book here.
        for (const Point p : {Point{3, 3}, Point{476, 3}, Point{3, 260}, Point{476, 260}, Point{70, 70}, Point{250, 60},
                              Point{330, 130}, Point{300, 150}, Point{160, 200}}) {
            EXPECT_TRUE(near(frame.pixelAtPoint(p), expected(p.x, p.y), 12)) << p.x << ", " << p.y;
        }
    }
}

TEST_F(EAGLTableControllerTest, EachTurnRendersOnePageAndThePagesWrapAtBothEnds) {
    struct Case {
        const char* setId;
        int pages;
        double scale;
    };
    for (const Case& c : {Case{"0", 6, 1}, Case{"1", 5, 1}, Case{"0", 6, 2}}) {
        openTable(c.setId, c.scale);
        EXPECT_EQ(table->pagesCount(), c.pages);
        expectPagesAround(0);
        const int last = c.pages - 1;
        // Each way of turning starts from page 0 and must bring the book back there, which the
        // last turn does by wrapping forward from the last page.
        for (Turn how : {Turn::Drag, Turn::Swipe, Turn::Button}) {
            SCOPED_TRACE(std::string("set ") + c.setId + " at scale " + std::to_string(c.scale) + ", turn " +
                         std::to_string(int(how)));
            ASSERT_EQ(table->currentPageNumber(), 0);
            int rendered = table->renderedPages();
            // Back over the first page, except by drag, which only turns forward.
            if (how != Turn::Drag) {
                // Back from page 0 reaches the last page. Two of the three pictures needed there
                // are already present, so one render is enough.
                turn(how, false);
                driver->advance(kTurn);
                EXPECT_EQ(table->renderedPages() - rendered, 1);
                expectPagesAround(last);
                rendered = table->renderedPages();
            } else {
                for (int page = 1; page <= last; ++page) {
                    // A drag cannot go back over page 0, so calls take the book to the last page;
                    // a set of 6 pages needs 5 turns and 5 renders.
                    table->goNext(nullptr);
                    driver->advance(kTurn);
                }
                EXPECT_EQ(table->renderedPages() - rendered, last);
                rendered = table->renderedPages();
                expectPagesAround(last);
            }
            turn(how, true);
            driver->advance(kTurn);
            EXPECT_EQ(table->renderedPages() - rendered, 1);
            expectPagesAround(0);
        }
    }
}

TEST_F(EAGLTableControllerTest, OnePageTurnSoundPerTurnByButtonOrTouchAndNoneWithEitherSwitchOff) {
    struct Sounds {
        bool sound, magic;
    };
    for (Turn how : {Turn::Button, Turn::Drag, Turn::Swipe}) {
        for (Sounds s : {Sounds{true, true}, Sounds{false, true}, Sounds{true, false}}) {
            SCOPED_TRACE(std::to_string(int(how)) + (s.sound ? "" : " sound off") + (s.magic ? "" : " magic off"));
            setSwitch(settingSoundOn, s.sound);
            setSwitch(settingMagicSounds, s.magic);
            openTable("0");
            const uint64_t turns = pageTurns();
            turn(how, true);
            // A button's turn counts as dragging in progress too, from the moment it is asked for.
            EXPECT_TRUE(book().draggingInProgress());
            driver->advance(kTurn);
            EXPECT_EQ(table->currentPageNumber(), 1);
            EXPECT_EQ(pageTurns() - turns, s.sound && s.magic ? 1u : 0u);
            EXPECT_FALSE(table->binaryInteraction());
        }
    }
}

TEST_F(EAGLTableControllerTest, AfterARefusedButtonTurnTheNextDragHasItsSound) {
    openTable("0");
    const uint64_t turns = pageTurns();
    turn(Turn::Drag, true);
    ASSERT_TRUE(book().draggingInProgress());
    table->goNext(nullptr);  // refused: a page is turning
    // The refused call must not leave this set, or the next drag could be taken for a button's
    // turn and lose its sound.
    EXPECT_FALSE(table->binaryInteraction());
    driver->advance(kTurn);
    // One page on, though two turns were asked for: the refused one is dropped, not queued.
    EXPECT_EQ(table->currentPageNumber(), 1);
    const uint64_t afterRefused = pageTurns();
    EXPECT_EQ(afterRefused - turns, 2u);  // the drag's, and the button's all the same
    turn(Turn::Drag, true);
    EXPECT_EQ(pageTurns() - afterRefused, 1u);
    driver->advance(kTurn);
    EXPECT_EQ(table->currentPageNumber(), 2);
}

TEST_F(EAGLTableControllerTest, ATouchedLetterLiftsLargerAndActsOnceWhenReleased) {
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        openTable("1", scale);
        const Rect a = frameOf("A");
        // Moving the corner back by 15 and adding 30 to width and height keeps the letter centred
        // while it grows.
        const Rect large(a.x() - 15, a.y() - 15, a.width() + 30, a.height() + 30);

        // Held: lifted above the book, 15 points larger on every side; the screen takes no new touch
        // while the book's touch goes on being delivered.
        int finger = pressLetter("A");
        ASSERT_EQ(bigLetters().size(), 1u);
        auto big = bigLetters().front();
        // A weak reference, so that the test itself does not keep the view alive; it must be gone
        // once the letter is finished, even though big is still held.
        std::weak_ptr<MLCardView> lifted = big->cardView();
        EXPECT_EQ(big->cardView()->cardLetter(), "A");
        EXPECT_EQ(big->rect(), a);
        EXPECT_EQ(big->cardView()->superview(), table->view().get());
        EXPECT_EQ(table->view()->subviews().front().get(), table->bookView());
        EXPECT_FALSE(takesTouches());
        driver->advance(kLetterAnimation);
        EXPECT_EQ(big->cardView()->frame(), large);
        // Taken before the release so that a play found below must have begun with it.
        auto start = Clock::now();
        driver->release(finger);
        EXPECT_TRUE(takesTouches());
        ASSERT_NE(table->sounds().playerForLetter("A"), nullptr);
        EXPECT_TRUE(playsSince(*table->sounds().playerForLetter("A"), start));
        EXPECT_TRUE(big->shrinkBegan());
        driver->advance(kLetterAnimation);
        EXPECT_TRUE(big->finalized());
        EXPECT_TRUE(lifted.expired());
        table->sounds().playerForLetter("A")->stop();

        // Released while it grows: acts at once, shrinks once the grow has ended.
        finger = pressLetter("B");
        // Asks for the live letters because the finished one of A may still be in the list.
        big = liveLetters().at(0);
        driver->advance(0.05);
        start = Clock::now();
        driver->release(finger);
        ASSERT_NE(table->sounds().playerForLetter("B"), nullptr);
        EXPECT_TRUE(playsSince(*table->sounds().playerForLetter("B"), start));
        EXPECT_EQ(table->sounds().loadedLetters(), 2u);
        EXPECT_TRUE(big->needsShrink());
        EXPECT_FALSE(big->shrinkBegan());
        // 0.05 and 0.2 make up the 0.25 of the growth, at whose end the waiting shrink begins. The
        // view's frame is then already the final one, although the animation has yet to run.
        driver->advance(0.2);
        EXPECT_TRUE(big->shrinkBegan());
        EXPECT_EQ(big->cardView()->frame(), frameOf("B"));
        driver->advance(kLetterAnimation);
        EXPECT_TRUE(big->finalized());

        // Touched again while its copy shrinks: nothing new lifts, and nothing plays.
        touchLetter("C");
        ASSERT_EQ(liveLetters().size(), 1u);
        // Stopped so that the check after the second touch can tell a new play from the first one
        // still running.
        table->sounds().playerForLetter("C")->stop();
        touchLetter("C");
        EXPECT_EQ(liveLetters().size(), 1u);
        EXPECT_FALSE(table->sounds().playerForLetter("C")->isPlaying());
        driver->advance(2 * kLetterAnimation);
        EXPECT_TRUE(liveLetters().empty());
        start = Clock::now();
        touchLetter("C");  // once gone, it lifts again
        EXPECT_EQ(liveLetters().size(), 1u);
        EXPECT_TRUE(playsSince(*table->sounds().playerForLetter("C"), start));
        driver->advance(2 * kLetterAnimation);
        table->sounds().playerForLetter("B")->stop();
        table->sounds().playerForLetter("C")->stop();
    }
}

TEST_F(EAGLTableControllerTest, ACancelledTouchShrinksItsLetterWithoutActingAndTheTableTakesTouchesAgain) {
    openTable("1");
    const int finger = pressLetter("A");
    driver->advance(kLetterAnimation);
    const auto big = liveLetters().at(0);
    // The growth has ended, so the shrink can begin at once; a cancel must not act, and the
    // missing player shows that the letter's sound was not even loaded.
    driver->cancel(finger);
    EXPECT_TRUE(big->shrinkBegan());
    EXPECT_EQ(table->sounds().playerForLetter("A"), nullptr);
    EXPECT_TRUE(takesTouches());
    driver->advance(kLetterAnimation);
    EXPECT_TRUE(big->finalized());

    touchLetter("D");
    ASSERT_EQ(liveLetters().size(), 1u);
    EXPECT_EQ(liveLetters()[0]->cardView()->cardLetter(), "D");
    ASSERT_NE(table->sounds().playerForLetter("D"), nullptr);
    table->sounds().playerForLetter("D")->stop();
}

TEST_F(EAGLTableControllerTest, ATurnARotationOrAReturnDropsEveryLetterAndLeavesTheTableTakingTouches) {
    setSwitch(settingSoundOn, false);
    openTable("1");
    struct Case {
        const char* name;
        // Takes the finger that is still on the letter, as the swipe case has to move that same
        // touch.
        std::function<void(int held)> act;
    };
    const Case cases[] = {
        {"a page button's turn", [&](int) { table->goNext(nullptr); }},
        {"a swipe by the finger on the letter",
         [&](int held) { driver->move(held, driver->touch(held)->locationInView(nullptr) - Point{160, 0}); }},
        {"a rotation",
         [&](int) { ASSERT_TRUE(driver->window().rotateTo(table->interfaceOrientation() == 3 ? 4 : 3)); }},
        {"a return", [&](int) { whileCovered([] {}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int held = pressLetter(letterAt(2));  // at the top right; still held when the letters go
        const int other = pressLetter(letterAt(0));  // the screen is shut: a second finger lifts nothing
        ASSERT_EQ(liveLetters().size(), 1u);
        std::weak_ptr<MLCardView> lifted = liveLetters()[0]->cardView();
        c.act(held);
        // The whole list must be empty here, not merely free of live letters, and the view
        // released without waiting for a shrink.
        EXPECT_TRUE(bigLetters().empty());
        EXPECT_TRUE(lifted.expired());
        EXPECT_TRUE(takesTouches());
        // These fingers come up after the letter has gone, so the table has to cope with touches
        // that no longer have one; the next touch shows that it still lifts letters.
        driver->release(held);
        driver->release(other);
        driver->advance(kTurn);

        // Chosen by place, not by name, because the first two cases have changed the page.
        touchLetter(letterAt(3));
        EXPECT_EQ(liveLetters().size(), 1u);
        EXPECT_TRUE(takesTouches());
        driver->advance(2 * kLetterAnimation);
    }
}

TEST_F(EAGLTableControllerTest, ARotationRebuildsTheBookAndItsPagesOnce) {
    openTable("0");
    // Leaves page 0 so that the page kept through the rotation cannot be mistaken for a fresh
    // start.
    table->goNext(nullptr);
    driver->advance(kTurn);
    for (int orientation : {4, 3}) {
        SCOPED_TRACE(orientation);
        std::weak_ptr<platform::ui::View> old = book().shared_from_this();
        const int rendered = table->renderedPages();
        ASSERT_TRUE(driver->window().rotateTo(orientation));
        EXPECT_TRUE(old.expired());
        // A new book needs the current page and both neighbours; more than 3 would mean that pages
        // were rendered twice.
        EXPECT_EQ(table->renderedPages() - rendered, 3);
        EXPECT_EQ(book().frame(), Rect(0, 0, 480, 320));
        EXPECT_FALSE(book().kidMode());
        expectPagesAround(1);
    }
    EXPECT_FALSE(table->shouldAutorotateToInterfaceOrientation(1));
    EXPECT_FALSE(table->shouldAutorotateToInterfaceOrientation(2));
    EXPECT_TRUE(table->shouldAutorotateToInterfaceOrientation(3));
    EXPECT_TRUE(table->shouldAutorotateToInterfaceOrientation(4));
}

TEST_F(EAGLTableControllerTest, TheTapActionButtonsFollowTheActionWhichBothTablesShare) {
    openTable("1");
    EXPECT_EQ(table->currentTapAction(), AlphabetTapAction::kPlaySound);
    EXPECT_TRUE(showsSoundButton());
    driver->tap(kTapActionButton);
    EXPECT_EQ(table->currentTapAction(), AlphabetTapAction::kOpenViewer);
    EXPECT_FALSE(showsSoundButton());
    // Both buttons share one place, so the same point reaches whichever of them is showing.
    driver->tap(kTapActionButton);  // now on the snail
    EXPECT_EQ(table->currentTapAction(), AlphabetTapAction::kPlaySound);
    EXPECT_TRUE(showsSoundButton());
    driver->tap(kTapActionButton);

    // Left: stored, and the next book table and the plain table start with it.
    driver->tap(kBackButton);
    driver->advance(1);
    EXPECT_EQ(navigation->topViewController(), beneath.get());
    EXPECT_EQ(AlphabetTapAction::stored(), AlphabetTapAction::kOpenViewer);
    pushNewTable();
    EXPECT_EQ(table->currentTapAction(), AlphabetTapAction::kOpenViewer);
    EXPECT_FALSE(showsSoundButton());
    navigation->popViewController(false);

    auto plain = MLTableController::init();
    navigation->pushViewController(plain, false);
    driver->advance(1);
    EXPECT_EQ(plain->currentTapAction(), AlphabetTapAction::kOpenViewer);
    // Switched back in the plain table, so the book table pushed next must read the change made
    // there.
    plain->switchTapAction(nullptr);
    navigation->popViewController(false);
    pushNewTable();
    EXPECT_EQ(table->currentTapAction(), AlphabetTapAction::kPlaySound);
    EXPECT_TRUE(showsSoundButton());
}

TEST_F(EAGLTableControllerTest, TapActionOneOpensOneViewerUntilTheTableShowsAgain) {
    // Stored before opening, because a new table starts with the action found in the defaults.
    UserDefaults::standard().setInteger(AlphabetTapAction::kDefaultsKey, AlphabetTapAction::kOpenViewer);
    openTable("0");
    // A letter can ask for a viewer by touch or by a direct call, and both have to obey the same
    // limit.
    expectOneViewerAtATime([&](const std::string& letter) { touchLetter(letter); },
                           [&](const std::string& letter) { table->performActionOnCard(letter); });
}

TEST_F(EAGLTableControllerTest, TheOwlSpeaksTheSetsLanguageWithSoundOn) {
    struct Case {
        const char* setId;
        const char* file;
    };
    for (const Case& c : {Case{"0", "sounds/филин.caf"}, Case{"1", "sounds/owl.caf"}}) {
        SCOPED_TRACE(c.file);
        openTable(c.setId);
        const auto start = Clock::now();
        driver->tap(kOwlButton);
        const auto owl = table->sounds().owlPlayer();
        ASSERT_NE(owl, nullptr);
        EXPECT_EQ(owl->path(), platform::Paths::bundle() + "/" + c.file);
        EXPECT_TRUE(playsSince(*owl, start));
        owl->stop();
    }
    whileCovered([] { setSwitch(settingSoundOn, false); });
    // With sound off the tap must not load a new player, so the one kept from before the switch
    // stays in place.
    const auto last = table->sounds().owlPlayer();
    driver->tap(kOwlButton);
    EXPECT_EQ(table->sounds().owlPlayer(), last);
}

TEST_F(EAGLTableControllerTest, EachAppearanceWritesTheBreadcrumbAndBuildsANewBook) {
    openTable("0");
    EXPECT_EQ(UserDefaults::standard().stringForKey(CrashBreadcrumb::kLastRanBlockKey),
              EAGLTableController::kBreadcrumb);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    std::weak_ptr<platform::ui::View> old = book().shared_from_this();
    // Overwrites the breadcrumb while the table is covered, so the value found afterwards can only
    // come from its reappearance.
    whileCovered([] { CrashBreadcrumb::enter("elsewhere"); });
    EXPECT_TRUE(old.expired());
    EXPECT_NE(table->bookView(), nullptr);
    EXPECT_EQ(UserDefaults::standard().stringForKey(CrashBreadcrumb::kLastRanBlockKey),
              EAGLTableController::kBreadcrumb);
}
