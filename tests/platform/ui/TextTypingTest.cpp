/*
 * Checks what typed keys, pasted text and input method text do to the content of a field and of a
 * text view. A table of cases gives a starting text, the keys and the result expected in each kind
 * of input; one loop runs every case twice, with a fresh driver and Inputs each time, and starts
 * with the caret at the end. Target turns a piece of text into a point to tap, using the same font
 * as the inputs. Two further tests cover keys without a focus and the caret rectangle given to the
 * input method.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TestDriver.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

using namespace platform;
using namespace platform::ui;
using Key = TestDriver::Key;

namespace {

// Used both for the inputs and for measuring; with two different fonts the computed tap points
// would miss their letters.
const Font kFont = Font::named("PTSans-Regular", 17);

// A field and a text view in the window; one of them is typed into.
struct Inputs {
    TestDriver& driver;
    std::shared_ptr<TextField> field = std::make_shared<TextField>(Rect(100, 100, 400, 30));
    std::shared_ptr<TextView> view = std::make_shared<TextView>(Rect(100, 200, 400, 200));

    explicit Inputs(TestDriver& d) : driver(d) {
        auto root = std::make_shared<View>(driver.window().bounds());
        root->setBackgroundColor(Color::white());
        driver.window().rootView()->addSubview(root);
        root->addSubview(field);
        root->addSubview(view);
        field->setFont(kFont);
        view->setFont(kFont);
    }
};

// Where the text of an input begins in the window, and the point just after `before` on a line.
struct Target {
    bool multiline;
    Point origin;
    Point after(const std::string& before, int line = 0) const {
        return {origin.x + kFont.sizeOfText(before).width - 0.5, origin.y + kFont.lineHeight() * (line + 0.5)};
    }
};

// The results are separate because a field has a single line: breaks become spaces there and Enter
// adds nothing.
struct Case {
    const char* name;
    std::string start;
    std::function<void(TestDriver&, const Target&)> keys;
    std::string inField, inView;
};

}  // namespace

TEST(TextInput, KeysAndInputMethodTextEditFieldsAndTextViewsAlike) {
    const std::vector<Case> cases = {
        {"ASCII typed", "", [](TestDriver& d, const Target&) { d.typeText("Hello, world! 42"); }, "Hello, world! 42",
         "Hello, world! 42"},
        {"Cyrillic committed by the input method", "Да",
         [](TestDriver& d, const Target&) {
             d.commitText(", ёжик");
             d.commitText(" в тумане");
         },
         "Да, ёжик в тумане", "Да, ёжик в тумане"},
        {"Cyrillic and other scripts typed as keys", "",
         [](TestDriver& d, const Target&) { d.typeText("Щука Ω 🙂"); }, "Щука Ω 🙂", "Щука Ω 🙂"},
        {"Backspace at the start and Delete at the end change nothing", "abc",
         [](TestDriver& d, const Target&) {
             d.pressKey(Key::Delete);
             d.pressKey(Key::Home, true);
             d.pressKey(Key::Backspace);
         },
         "abc", "abc"},
        {"Backspace and Delete take one character each, a whole emoji too", "aб🙂c",
         [](TestDriver& d, const Target&) {
             // From the end, Left goes before "c" and Backspace removes the emoji, leaving "aбc";
             // Delete at the start then takes the "a". The characters differ in length in UTF-8,
             // so removing single bytes would leave broken text.
             d.pressKey(Key::Left);
             d.pressKey(Key::Backspace);
             d.pressKey(Key::Home, true);
             d.pressKey(Key::Delete);
         },
         "бc", "бc"},
        {"Arrows, Home and End move the caret", "abc",
         [](TestDriver& d, const Target&) {
             // The text grows from "<abc" to "<abc>"; two steps left put the caret before "c",
             // giving "<ab|c>", and one step right over the "c" places the "_".
             d.pressKey(Key::Home);
             d.typeText("<");
             d.pressKey(Key::End);
             d.typeText(">");
             d.pressKey(Key::Left);
             d.pressKey(Key::Left);
             d.typeText("|");
             d.pressKey(Key::Right);
             d.typeText("_");
         },
         "<ab|c_>", "<ab|c_>"},
        {"Enter breaks the line in a text view only", "ab",
         [](TestDriver& d, const Target&) {
             d.pressKey(Key::Enter);
             d.typeText("c");
         },
         "abc", "ab\nc"},
        {"Tab and Escape type nothing", "a",
         [](TestDriver& d, const Target&) {
             d.pressKey(Key::Tab);
             d.pressKey(Key::Escape);
         },
         "a", "a"},
        {"A pasted text keeps its lines in a text view; a field gets spaces", "<>",
         [](TestDriver& d, const Target&) {
             d.pressKey(Key::Left);
             // Holds both kinds of line break. The "\r\n" counts as one, so it gives one space in
             // a field and one "\n" in a text view.
             d.paste("one\ntwo\r\nthree");
         },
         "<one two three>", "<one\ntwo\nthree>"},
        {"Up and Down go to the line above and below, in a field to the ends", "abc\nabcdef",
         [](TestDriver& d, const Target&) {
             // In the text view the caret goes from the end of "abcdef" up to the end of the
             // shorter "abc". After the "1", Down looks for the nearest place below, which is
             // after "abcd". In the field, Up goes to the start and Down to the end.
             d.pressKey(Key::Up);
             d.typeText("1");
             d.pressKey(Key::Down);
             d.typeText("2");
         },
         "1abc abcdef2", "abc1\nabcd2ef"},
        {"A click in the middle of the text puts the caret there", "abcdef\nsecond",
         [](TestDriver& d, const Target& t) {
             d.tap(t.after("abc"));
             d.typeText("X");
             // The second line of the text view is part of the same line in the field, after a
             // space, and there the "X" just typed has to be measured too.
             d.tap(t.multiline ? t.after("sec", 1) : t.after("abcXdef sec"));
             d.typeText("Y");
         },
         "abcXdef secYond", "abcXdef\nsecYond"},
        {"Composed text is not typed until the input method commits it", "",
         [](TestDriver& d, const Target&) {
             // Each composed text replaces the one before, and the commit replaces the last, so
             // the letters do not pile up. Committing an empty text drops the composed "x".
             d.composeText("пр");
             d.composeText("при");
             d.commitText("привет");
             d.composeText("x");
             d.commitText("");
         },
         "привет", "привет"},
        {"Moving the caret keeps what was being composed", "ab",
         [](TestDriver& d, const Target&) {
             // Home turns the composed letter into ordinary text where it stood, and the "<" then
             // goes in at the start.
             d.composeText("ё");
             d.pressKey(Key::Home, true);
             d.typeText("<");
         },
         "<abё", "<abё"},
    };
    for (const auto& c : cases) {
        for (bool multiline : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (multiline ? " (text view)" : " (field)"));
            TestDriver driver;
            Inputs inputs(driver);
            // The cast gives both branches the common type View, which the conditional needs.
            View& input = multiline ? static_cast<View&>(*inputs.view) : *inputs.field;
            multiline ? inputs.view->setText(c.start) : inputs.field->setText(c.start);
            driver.tap(input.convertPointToView(input.bounds().center(), nullptr));
            ASSERT_TRUE(input.isFirstResponder());
            // The tap gives the focus but may put the caret inside the text; the cases count on
            // starting from its end.
            driver.pressKey(Key::End, true);
            const Rect f = input.frame();
            // The text begins 5 points in and 8 down in a text view; in a field it starts at the
            // left edge, centred in height. The frames serve as window points because both inputs
            // lie directly in a view that fills the window.
            const Target target{multiline, multiline ? Point{f.x() + 5, f.y() + 8}
                                                     : Point{f.x(), f.y() + (f.height() - kFont.lineHeight()) / 2}};
            c.keys(driver, target);
            EXPECT_EQ(multiline ? inputs.view->text() : inputs.field->text(), multiline ? c.inView : c.inField);
        }
    }
}

TEST(TextInput, KeysReachOnlyTheFirstResponder) {
    TestDriver driver;
    Inputs inputs(driver);
    // With no first responder both keys and committed text are dropped, not kept for the input
    // that takes the focus later.
    driver.typeText("lost");
    driver.commitText("lost");
    EXPECT_EQ(inputs.field->text(), "");
    driver.tap({300, 115});
    driver.typeText("field");
    inputs.field->resignFirstResponder();
    driver.typeText("lost");
    EXPECT_EQ(inputs.field->text(), "field");
    EXPECT_EQ(inputs.view->text(), "");
}

TEST(TextInput, TheWidgetTellsTheInputMethodWhereTheCaretIs) {
    TestDriver driver;
    Inputs inputs(driver);
    driver.resizeWidget(1024, 768);  // a pixel a point
    EXPECT_FALSE(driver.inputMethodEnabled());
    driver.tap({300, 115});
    EXPECT_TRUE(driver.inputMethodEnabled());
    driver.typeText("abc");
    // A field without a border starts its text at its left edge, here 100. Its line is centred in
    // the 30 points: with a height of 20, the top would be 105.
    const double caretX = 100 + kFont.sizeOfText("abc").width;
    const double top = 100 + (30 - kFont.lineHeight()) / 2;
    Rect r = driver.inputMethodCaretRect();
    // The wider tolerance leaves room for rounding of the caret's place across the line; its top
    // and height must match closely.
    EXPECT_NEAR(r.x(), caretX, 1);
    EXPECT_NEAR(r.y(), top, 0.01);
    EXPECT_NEAR(r.height(), kFont.lineHeight(), 0.01);

    // In widget pixels: a window shown at half its size halves the rectangle.
    driver.resizeWidget(512, 384);
    r = driver.inputMethodCaretRect();
    EXPECT_NEAR(r.x(), caretX / 2, 1);
    EXPECT_NEAR(r.y(), top / 2, 0.01);

    inputs.field->resignFirstResponder();
    // The input method is on just while an input has the focus.
    EXPECT_FALSE(driver.inputMethodEnabled());
}
