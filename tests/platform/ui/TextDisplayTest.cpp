/*
 * Checks what text fields and text views draw and how they scroll. A test makes a TestDriver, puts
 * a white view over the window through Screen, adds an input, drives it with taps and keys, then
 * renders and counts pixels by colour. Scroll offsets and content sizes are compared with sums
 * worked out from the font's line height, so they hold whatever that height is. Time moves when a
 * test advances the driver, which is what the blink test rests on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/TestDriver.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

using namespace platform;
using namespace platform::ui;
using Key = TestDriver::Key;
using Px = Bitmap::Pixel;

namespace {

const Font kFont = Font::named("PTSans-Regular", 17);

// Counts the pixels of a rectangle that match. The right and bottom edges are left out, so
// rectangles side by side share no pixel. Window points serve directly as pixel indexes, so the
// bitmap must have one pixel to a point.
int count(const Bitmap& b, const Rect& r, const std::function<bool(Px)>& match) {
    int n = 0;
    for (int y = int(r.minY()); y < int(r.maxY()); ++y)
        for (int x = int(r.minX()); x < int(r.maxX()); ++x)
            if (match(b.pixel(x, y))) ++n;
    return n;
}
// White fails on red and green, greys on the gap between blue and red.
bool caretBlue(Px p) { return p.blue > 200 && p.red < 120 && p.green < 150; }
// The limit on red keeps the white background out, but black text would pass, so a test that looks
// for the grey placeholder must give its text another colour.
bool neutralGrey(Px p) { return std::abs(p.red - p.green) < 8 && std::abs(p.green - p.blue) < 8 && p.red < 225; }
// Also takes the soft edges of red letters: half red on white is about (255, 127, 127), and 255 >
// 187.
bool reddish(Px p) { return p.red > p.green + 60; }

struct Screen {
    std::shared_ptr<View> root;
    explicit Screen(TestDriver& driver) : root(std::make_shared<View>(driver.window().bounds())) {
        root->setBackgroundColor(Color::white());
        driver.window().rootView()->addSubview(root);
    }
};

}  // namespace

TEST(TextView, TheCaretStaysInViewWhileTheTextScrolls) {
    TestDriver driver;
    Screen screen(driver);
    auto view = std::make_shared<TextView>(Rect(100, 100, 300, 100));
    view->setFont(kFont);
    screen.root->addSubview(view);
    std::string text;
    // No break follows the last line; one more would add an empty 31st line and spoil the height
    // below.
    for (int i = 1; i <= 30; ++i) text += "line " + std::to_string(i) + (i < 30 ? "\n" : "");
    view->setText(text);
    const double line = kFont.lineHeight();
    // The 16 is 8 points above the text and 8 below. If a line were 20 points high, this would be
    // 616.
    const double textHeight = 30 * line + 16;
    EXPECT_DOUBLE_EQ(view->contentSize().height, textHeight);
    EXPECT_EQ(view->contentOffset().y, 0);  // not editing: the text shows from its top

    driver.tap({250, 150});
    // With true, End goes to the end of the whole text, not just of the caret's line.
    driver.pressKey(Key::End, true);
    // The last line shows at the bottom, with the room below the text.
    EXPECT_DOUBLE_EQ(view->contentOffset().y, textHeight - 100);
    Bitmap b = driver.render();
    EXPECT_GT(count(b, Rect(100, 100, 300, 100), caretBlue), 0);

    // Each new line moves the text up by one line.
    driver.pressKey(Key::Enter);
    driver.pressKey(Key::Enter);
    EXPECT_DOUBLE_EQ(view->contentOffset().y, textHeight + 2 * line - 100);

    driver.pressKey(Key::Home, true);
    EXPECT_EQ(view->contentOffset().y, 0);
    for (int i = 0; i < 10; ++i) driver.pressKey(Key::Down);
    const double caretBottom = 8 + 11 * line;
    EXPECT_DOUBLE_EQ(view->contentOffset().y, caretBottom + 8 - 100);

    // Made shorter (as above a keyboard), it scrolls to keep the caret in view.
    view->setFrame(Rect(100, 100, 300, 60));
    // Lays the view out now, so that the offset can be read before the next render.
    view->layoutIfNeeded();
    // The 40 points lost in height are added to the offset.
    EXPECT_DOUBLE_EQ(view->contentOffset().y, caretBottom + 8 - 60);
    b = driver.render();
    EXPECT_GT(count(b, Rect(100, 100, 300, 60), caretBlue), 0);
}

TEST(TextView, ContentInsetsAddRoomAroundTheText) {
    TestDriver driver;
    Screen screen(driver);
    auto view = std::make_shared<TextView>(Rect(100, 100, 300, 100));
    screen.root->addSubview(view);
    view->setFont(kFont);
    view->setText("short");
    view->setContentInset({5, 5, 0, 0});
    // The offset is negative because the content starts 5 points right of and below the view's
    // corner. The width is 300 - 5 - 0 = 295.
    EXPECT_EQ(view->contentOffset(), (Point{-5, -5}));
    EXPECT_EQ(view->contentSize().width, 295);
    // Long lines wrap within the width less the insets.
    view->setText(std::string(200, 'w'));
    EXPECT_GT(view->contentSize().height, 3 * kFont.lineHeight());
    EXPECT_EQ(view->contentSize().width, 295);
}

TEST(TextField, ThePlaceholderShowsOnlyWhileTheTextIsEmpty) {
    TestDriver driver;
    Screen screen(driver);
    auto field = std::make_shared<TextField>(Rect(100, 100, 300, 30));
    field->setFont(kFont);
    // Red text keeps the two counts apart: grey can then come from the placeholder alone.
    field->setTextColor(Color::rgb(1, 0, 0));
    field->setPlaceholder("Your name");
    screen.root->addSubview(field);
    const Rect area(100, 100, 300, 30);
    // Renders anew at each call and gives the grey count first, the red one second.
    auto look = [&] {
        Bitmap b = driver.render();
        return std::pair{count(b, area, neutralGrey), count(b, area, reddish)};
    };
    EXPECT_GT(look().first, 20);
    EXPECT_EQ(look().second, 0);

    driver.tap({250, 115});
    EXPECT_GT(look().first, 20);  // still while editing an empty text
    driver.typeText("Ann");
    EXPECT_EQ(look().first, 0);
    EXPECT_GT(look().second, 20);
    for (int i = 0; i < 3; ++i) driver.pressKey(Key::Backspace);
    EXPECT_GT(look().first, 20);
    driver.composeText("Ан");  // composing shows the composed text
    EXPECT_EQ(look().first, 0);

    // A rounded border draws a grey frame with the placeholder inside it.
    field->resignFirstResponder();
    field->setText("");
    field->setBorderStyle(TextBorderStyle::RoundedRect);
    Bitmap b = driver.render();
    EXPECT_TRUE(neutralGrey(b.pixel(250, 100)));
    // Three rows below the top edge the field is white again, so the frame is thin and the inside
    // is not grey.
    EXPECT_EQ(b.pixel(250, 103), (Px{255, 255, 255, 255}));
}

TEST(TextField, TheCaretBlinksOnThePlatformClockAndShowsSteadilyWhileTyping) {
    TestDriver driver;
    Screen screen(driver);
    auto field = std::make_shared<TextField>(Rect(100, 100, 300, 30));
    screen.root->addSubview(field);
    const Rect area(100, 100, 300, 30);
    auto caretShows = [&] { return count(driver.render(), area, caretBlue) > 0; };
    EXPECT_FALSE(caretShows());
    driver.tap({250, 115});
    EXPECT_TRUE(caretShows());
    driver.advance(0.5);
    EXPECT_FALSE(caretShows());
    driver.advance(0.5);
    EXPECT_TRUE(caretShows());
    // The key comes at 1.3 s and the check at 1.6 s. Without a restart the caret would be in its
    // hidden half, from 1.5 to 2.0; counted from the key, 0.3 s is in the shown half.
    driver.advance(0.3);
    driver.typeText("a");
    driver.advance(0.3);
    EXPECT_TRUE(caretShows());  // the blink starts again after each key
    driver.advance(0.3);
    EXPECT_FALSE(caretShows());
    field->resignFirstResponder();
    // This is 1.1 s after the key, when a caret still blinking would show, so its absence is not
    // just the hidden half.
    driver.advance(0.5);
    EXPECT_FALSE(caretShows());
}

TEST(TextField, LongTextFollowsTheCaretWhileEditingAndShowsFromItsStartAfterwards) {
    TestDriver driver;
    Screen screen(driver);
    const std::string text = "The quick brown fox jumps over the lazy dog, twice over";
    auto edited = std::make_shared<TextField>(Rect(100, 100, 200, 30));
    auto plain = std::make_shared<TextField>(Rect(100, 200, 200, 30));
    for (auto& f : {edited, plain}) {
        f->setFont(kFont);
        screen.root->addSubview(f);
    }
    plain->setText(text);
    driver.tap({200, 115});
    driver.typeText(text);
    EXPECT_GT(count(driver.render(), Rect(100, 100, 200, 30), caretBlue), 0);
    driver.pressKey(Key::Home);
    EXPECT_GT(count(driver.render(), Rect(100, 100, 20, 30), caretBlue), 0);
    // Leaves the field scrolled to its end before it resigns; otherwise it would already show its
    // start and the comparison would prove nothing.
    driver.pressKey(Key::End);
    edited->resignFirstResponder();
    Bitmap b = driver.render();
    int differing = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 200; ++x)
            if (!(b.pixel(100 + x, 100 + y) == b.pixel(100 + x, 200 + y))) ++differing;
    EXPECT_EQ(differing, 0);
}
