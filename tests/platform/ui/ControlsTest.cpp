/*
 * Checks the controls by touching them and reading back their state, frames or rendered pixels.
 * Most tests put the control on a white background in the TestDriver's window, send presses, moves
 * and releases, and count the value-changed events. A rule that runs through them is that a change
 * made by touch is reported while one made by code is not. Text drawing is judged by counting dark
 * pixels or strokes in a render, so those tests need dark text on the white background. Time
 * passes only through the driver's clock, which the spinner's timers and the switch's slide
 * follow.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentLabel.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

using namespace platform;
using namespace platform::ui;

namespace {
// Covers the window in white, so that in a render dark pixels belong to what a test has drawn.
std::shared_ptr<View> whiteBackground(TestDriver& driver) {
    auto bg = std::make_shared<View>(driver.window().bounds());
    bg->setBackgroundColor(Color::white());
    driver.window().rootView()->addSubview(bg);
    return bg;
}

// The bitmap has scale 1, so the picture's size in points equals its size in pixels.
std::shared_ptr<Image> solid(int w, int h, const Color& c) {
    Bitmap b(w, h, 1);
    Canvas(b).fill(Rect(0, 0, w, h), c);
    return b.makeImage();
}

// Dark pixels in a window rectangle (in pixels of a scale-1 render).
int inkIn(const Bitmap& b, int x0, int y0, int x1, int y1) {
    // The right and bottom edges are not included, so neighbouring rectangles never count a pixel
    // twice. Testing red alone is enough for black text on white.
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += b.pixel(x, y).red < 128;
    return n;
}

// Dark runs along a row: the stems a line of text crosses there.
int stemsAlong(const Bitmap& b, int y, int x0, int x1) {
    int n = 0;
    bool dark = false;
    for (int x = x0; x < x1; ++x) {
        const bool d = b.pixel(x, y).red < 128;
        // Counts a run at its first dark pixel, however wide the run is: light, dark, dark, light,
        // dark gives 2.
        n += d && !dark;
        dark = d;
    }
    return n;
}

// Every view of a class below a view, depth first.
template <typename T>
void collect(View& v, std::vector<T*>& out) {
    // Appends plain pointers owned by the view tree; they stay valid only while those views do.
    if (auto* t = dynamic_cast<T*>(&v)) out.push_back(t);
    for (auto& s : v.subviews()) collect(*s, out);
}
}  // namespace

TEST(Switch, TapsAndSlidesAsTablesOfValueChangedCounts) {
    // Each row is one gesture on a fresh switch. The changes column counts events, so a slide that
    // ends on the side it began must give 0 even if it crossed the middle on the way.
    struct Case {
        const char* what;
        bool enabled, startOn;
        // Offsets count from the landing point, not from the previous move: {50, 10} goes to x 170
        // and then back to 130.
        std::vector<double> moves;  // finger x offsets after landing at x 120; none: a tap
        bool endOn;
        int changes;
    } cases[] = {
        {"tap turns it on", true, false, {}, true, 1},
        {"tap turns it off", true, true, {}, false, 1},
        {"a shake under the slop is still a tap", true, false, {2}, true, 1},
        {"slid past the middle", true, false, {15, 40}, true, 1},
        {"slid short of the middle", true, false, {20}, false, 0},
        {"slid on and back", true, false, {50, 10}, false, 0},
        {"slid off from on", true, true, {-40}, false, 1},
        {"slid the way it already is", true, true, {30}, true, 0},
        {"disabled, tapped", false, false, {}, false, 0},
        {"disabled, slid", false, false, {50}, false, 0},
    };
    for (const auto& c : cases) {
        TestDriver driver;
        auto bg = whiteBackground(driver);
        auto sw = std::make_shared<Switch>(Rect(100, 100, 300, 300));
        // A switch has a fixed size. The 300 by 300 asked for is ignored and just the origin is
        // kept.
        EXPECT_EQ(sw->frame(), Rect(100, 100, 94, 27)) << c.what;
        sw->setOn(c.startOn);
        sw->setEnabled(c.enabled);
        bg->addSubview(sw);
        int changes = 0;
        sw->addTarget(nullptr, [&](Control&) { ++changes; }, ControlEventValueChanged);
        // Lands 20 points in from the switch's left edge and about halfway down its 27 points of
        // height.
        int f = driver.press({120, 113});
        for (double dx : c.moves) driver.move(f, {120 + dx, 113});
        driver.release(f);
        // Gives a knob that is still sliding the time to settle before the state is read.
        driver.advance(0.5);
        EXPECT_EQ(sw->isOn(), c.endOn) << c.what;
        EXPECT_EQ(changes, c.changes) << c.what;
    }
}

TEST(Switch, CodeSetsItWithoutValueChangedAndTheKnobShowsTheSide) {
    TestDriver driver;
    auto bg = whiteBackground(driver);
    auto sw = std::make_shared<Switch>(Rect(100, 100, 0, 0));
    bg->addSubview(sw);
    int changes = 0;
    sw->addTarget(nullptr, [&](Control&) { ++changes; }, ControlEventValueChanged);
    // Off: the knob at the left, the grey "off" side at the right; on: the blue side at the left.
    auto blue = [&](Point p) {
        // White and grey have as much red as blue, so asking for high blue together with low red
        // picks out the coloured side.
        Bitmap::Pixel px = driver.pixel(p);
        return px.blue > 180 && px.red < 100;
    };
    EXPECT_FALSE(blue({110, 113}));
    EXPECT_FALSE(blue({180, 113}));
    // Animated: isOn() changes at once, while the picture is checked after the clock has moved on.
    // The later setOn(false) has no animation and must show without any time passing.
    sw->setOn(true, true);
    EXPECT_TRUE(sw->isOn());
    driver.advance(0.3);
    EXPECT_TRUE(blue({110, 113}));
    sw->setOn(false);
    EXPECT_FALSE(blue({110, 113}));
    EXPECT_EQ(changes, 0);
}

TEST(SegmentedControl, TapsAsATableOfValueChangedCounts) {
    // Each row taps one segment with a given selection in place; the changes column shows that
    // choosing the selected segment again is not reported.
    struct Case {
        int selected;  // before the tap
        int tapped;
        int endSelected;
        int changes;
    } cases[] = {
        {SegmentedControl::kNoSegment, 0, 0, 1},
        {0, 0, 0, 0},  // the same segment
        {0, 2, 2, 1},
        {1, -1, 1, 0},  // a touch that ends outside the control
    };
    for (const auto& c : cases) {
        TestDriver driver;
        auto bg = whiteBackground(driver);
        // Three segments share 300 points, 100 each, so with the control at x 100 their middles
        // are at 150, 250 and 350.
        auto control = std::make_shared<SegmentedControl>(std::vector<std::string>{"A", "B", "C"}, Rect(100, 100, 300, 44));
        control->setSelectedSegmentIndex(c.selected);
        bg->addSubview(control);
        int changes = 0;
        control->addTarget(nullptr, [&](Control&) { ++changes; }, ControlEventValueChanged);
        int f = driver.press({150, 120});
        // The finger goes down on the first segment every time, and where it lifts decides. For
        // segment 2 that is 150 + 100 * 2 = 350; for -1 it is y 300, well below the control's
        // lower edge at 144.
        driver.release(f, c.tapped < 0 ? Point{150, 300} : Point{150.0 + 100 * c.tapped, 120});
        EXPECT_EQ(control->selectedSegmentIndex(), c.endSelected) << c.selected << " " << c.tapped;
        EXPECT_EQ(changes, c.changes) << c.selected << " " << c.tapped;
    }
}

TEST(SegmentedControl, SegmentLabelsFoundAmongItsSubviewsKeepTheirFont) {
    TestDriver driver;
    auto bg = whiteBackground(driver);
    auto control = std::make_shared<SegmentedControl>(std::vector<std::string>{"INACCURACY", "ERROR", "WISH"});
    EXPECT_EQ(control->frame().height(), 44);
    control->setFrame(Rect(20, 20, 440, 44));
    bg->addSubview(control);
    EXPECT_EQ(control->numberOfSegments(), 3);
    EXPECT_EQ(control->selectedSegmentIndex(), SegmentedControl::kNoSegment);

    const Font font = Font::named("PTSans-Regular", 14);
    // These labels are reached by walking the subviews, and what is set on them here must survive
    // the tap and the title changes below.
    std::vector<SegmentLabel*> labels;
    collect(*control, labels);
    ASSERT_EQ(labels.size(), 3u);
    for (auto* l : labels) {
        l->setFont(font);
        l->setAdjustsFontSizeToFitWidth(true);
    }
    int changes = 0;
    control->addTarget(nullptr, [&](Control&) { ++changes; }, ControlEventValueChanged);
    // Three equal parts of 440 points starting at x 20 put the third segment between about 313 and
    // 460, so this tap selects index 2.
    driver.tap({380, 40});
    control->setTitle("Wish!", 2);
    control->setTitle("nothing", 7);  // no such segment
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(control->selectedSegmentIndex(), 2);
    std::vector<SegmentLabel*> after;
    collect(*control, after);
    // Compares pointers: a new title goes into the existing label. Were the labels rebuilt, the
    // fonts set on them above would be lost.
    EXPECT_EQ(after, labels);
    for (auto* l : after) EXPECT_EQ(l->font(), font);
    EXPECT_EQ(after[2]->text(), "Wish!");
    EXPECT_EQ(control->titleForSegment(2), "Wish!");
    EXPECT_EQ(control->titleForSegment(3), "");
    // An index past the last segment clears the selection, and being set by code it adds no event:
    // changes stays at the 1 from the tap.
    control->setSelectedSegmentIndex(5);  // none
    EXPECT_EQ(control->selectedSegmentIndex(), SegmentedControl::kNoSegment);
    EXPECT_EQ(changes, 1);
}

TEST(ActivityIndicatorView, HidesWhenStoppedAndTicksOnlyWhileAnimatingInAWindow) {
    TestDriver driver;
    auto bg = whiteBackground(driver);
    // A negative time means that no timer is waiting. Checking it first makes sure that the timers
    // seen below belong to the spinner.
    EXPECT_LT(TimerScheduler::nextFireTime(), 0);
    auto spinner = std::make_shared<ActivityIndicatorView>(ActivityIndicatorViewStyle::WhiteLarge);
    EXPECT_EQ(spinner->frame().size, (Size{37, 37}));
    EXPECT_TRUE(spinner->isHidden());  // made stopped
    spinner->setCenter({200, 200});
    spinner->startAnimating();
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_FALSE(spinner->isHidden());
    EXPECT_LT(TimerScheduler::nextFireTime(), 0);  // not in a window yet

    bg->addSubview(spinner);
    EXPECT_GE(TimerScheduler::nextFireTime(), 0);
    // The turning part is the first subview, and its transform shows how many ticks have passed.
    const auto& spokes = *spinner->subviews().front();
    // Twelve ticks a second, each a twelfth of a turn, which is pi / 6. The extra microsecond
    // carries the clock safely past the first tick despite rounding.
    driver.advance(1.0 / 12 + 1e-6);
    EXPECT_NEAR(spokes.transform().rotationAngle(), 3.14159265 / 6, 1e-6);
    // The second tick adds another pi / 6, which makes pi / 3.
    driver.advance(1.0 / 12);
    EXPECT_NEAR(spokes.transform().rotationAngle(), 3.14159265 / 3, 1e-6);

    spinner->stopAnimating();
    EXPECT_TRUE(spinner->isHidden());
    EXPECT_LT(TimerScheduler::nextFireTime(), 0);
    // Shows the stopped spinner again without starting it: visibility and ticking are separate, so
    // there is still no timer.
    spinner->setHidesWhenStopped(false);
    EXPECT_FALSE(spinner->isHidden());
    EXPECT_LT(TimerScheduler::nextFireTime(), 0);

    // Leaving the window (with the view it is in) stops the ticking; coming back starts it again.
    spinner->startAnimating();
    EXPECT_GE(TimerScheduler::nextFireTime(), 0);
    bg->removeFromSuperview();
    EXPECT_LT(TimerScheduler::nextFireTime(), 0);
    driver.window().rootView()->addSubview(bg);
    EXPECT_GE(TimerScheduler::nextFireTime(), 0);
    spinner->setStyle(ActivityIndicatorViewStyle::Gray);
    // The style changes the size from 37 to 20 around the same centre, so the origin is 200 - 20 /
    // 2 = 190.
    EXPECT_EQ(spinner->frame(), Rect(190, 190, 20, 20));
}

TEST(ActionSheet, RequestedFromAWorkerAndAnsweredByIndexOrByATap) {
    TestDriver driver;
    driver.show(std::make_shared<ViewController>());
    std::vector<int> answers;
    std::thread([&] {
        ActionSheet::show("SHARE", {"Mail", "Twitter"}, "Cancel", [&](int i) { answers.push_back(i); });
        // Adding 10 marks answers from the second sheet, so a 10 in the list means its button 0.
        ActionSheet::show("Second", {"One"}, "", [&](int i) { answers.push_back(10 + i); });
    }).join();
    ASSERT_TRUE(driver.actionSheetVisible());
    ActionSheet::Visible s = driver.actionSheet();
    EXPECT_EQ(s.title, "SHARE");
    EXPECT_EQ(s.buttons, (std::vector<std::string>{"Mail", "Twitter", "Cancel"}));
    // The cancel title goes after the others, so with two buttons before it its index is 2.
    EXPECT_EQ(s.cancelButtonIndex, 2);
    // Counts the sheet on screen together with the one waiting.
    EXPECT_EQ(ActionSheet::queuedCount(), 2u);

    // Its buttons are on screen, over everything: a tap on "Twitter" answers 1.
    std::vector<Button*> buttons;
    collect(*driver.window().rootView(), buttons);
    // Looked up by title, because the walk over the window finds buttons in view order, which need
    // not be the order of the answers.
    Button* twitter = nullptr;
    for (auto* b : buttons)
        if (b->title() == "Twitter") twitter = b;
    ASSERT_TRUE(twitter);
    const Rect r = twitter->convertRectToView(twitter->bounds(), nullptr);
    EXPECT_GT(r.y(), driver.window().height() / 2);  // at the foot of the window
    driver.tap(r.center());
    EXPECT_EQ(answers, (std::vector<int>{1}));

    // Answering the first sheet has brought up the second one, with no further step by the test.
    s = driver.actionSheet();
    EXPECT_EQ(s.title, "Second");
    EXPECT_EQ(s.cancelButtonIndex, -1);
    EXPECT_FALSE(driver.answerActionSheet(1));  // names no button: the sheet stays
    EXPECT_TRUE(driver.answerActionSheet(0));
    EXPECT_EQ(answers, (std::vector<int>{1, 10}));
    EXPECT_FALSE(driver.actionSheetVisible());
    EXPECT_FALSE(driver.answerActionSheet(0));
}

// The two items must differ in style as well as in title: Done is emphasised and Cancel is
// bordered, whatever the language.
TEST(BarButtonItem, SystemItemsTakeThePlatformsTitlesInBothLanguages) {
    struct Case {
        const char* language;
        const char* done;
        const char* cancel;
    } cases[] = {{"en", "Done", "Cancel"}, {"ru", "Готово", "Отменить"}};
    for (const auto& c : cases) {
        LocalizedStrings::setLanguage(c.language);
        BarButtonItem done(BarButtonSystemItem::Done, nullptr), cancel(BarButtonSystemItem::Cancel, nullptr);
        EXPECT_EQ(done.title(), c.done);
        EXPECT_EQ(cancel.title(), c.cancel);
        EXPECT_EQ(done.style(), BarButtonItemStyle::Done);
        EXPECT_EQ(cancel.style(), BarButtonItemStyle::Bordered);
    }
    LocalizedStrings::setLanguage("");
    EXPECT_EQ(BarButtonItem("Erase").style(), BarButtonItemStyle::Plain);
}

TEST(Button, APictureLargerThanItsSpaceShrinksKeepingItsAspect) {
    TestDriver driver;
    auto bg = whiteBackground(driver);
    auto picture = solid(300, 240, Color::rgb(0, 0, 1));
    // The scale is the smaller of the two ratios and never above 1, with the rest split evenly.
    // For 151 by 121 the ratios are 151 / 300 = 0.5033 and 121 / 240 = 0.5042, so the width
    // decides: the height is 240 * 0.5033 = 120.8, and the 0.2 left over puts y at 0.1.
    struct Case {
        Rect frame;
        // Top, left, bottom, right. In the last row they leave 200 - 120 = 80 by 100 - 20 = 80, so
        // the picture becomes 80 by 64 and is centred at y = 10 + (80 - 64) / 2 = 18.
        EdgeInsets insets;
        Rect expected;  // the picture's frame in the button
    } cases[] = {
        {Rect(0, 0, 151, 121), {}, Rect(0, 0.1, 151, 120.8)},
        {Rect(0, 0, 98, 78), {}, Rect(0.25, 0, 97.5, 78)},
        {Rect(0, 0, 400, 400), {}, Rect(50, 80, 300, 240)},  // room enough: its own size
        // Insets (top and bottom 10, sides so that the picture is centred) bound the picture.
        {Rect(0, 0, 200, 100), {10, 60, 10, 60}, Rect(60, 18, 80, 64)},
    };
    for (const auto& c : cases) {
        auto button = std::make_shared<Button>(c.frame);
        button->setImage(picture);
        button->setImageEdgeInsets(c.insets);
        bg->addSubview(button);
        // The picture's frame is worked out during layout, and nothing is rendered here that would
        // cause one, so it is asked for before the frame is read.
        button->layoutIfNeeded();
        const Rect f = button->imageView().frame();
        EXPECT_NEAR(f.x(), c.expected.x(), 1e-6) << toString(c.frame);
        EXPECT_NEAR(f.y(), c.expected.y(), 1e-6) << toString(c.frame);
        EXPECT_NEAR(f.width(), c.expected.width(), 1e-6) << toString(c.frame);
        EXPECT_NEAR(f.height(), c.expected.height(), 1e-6) << toString(c.frame);
    }
}

TEST(Button, TitlesAlignLeftCentreOrRightAndTheBackArrowFitsItsTitle) {
    TestDriver driver;
    auto bg = whiteBackground(driver);
    for (auto alignment : {ContentHorizontalAlignment::Left, ContentHorizontalAlignment::Center,
                           ContentHorizontalAlignment::Right}) {
        auto button = std::make_shared<Button>(Rect(0, 0, 300, 40));
        button->setTitle("Source");
        button->setContentHorizontalAlignment(alignment);
        bg->addSubview(button);
        button->layoutIfNeeded();
        // The title's frame is narrower than the button's 300 points, so its left edge, middle or
        // right edge shows which alignment was used.
        const Rect t = button->titleLabel().frame();
        if (alignment == ContentHorizontalAlignment::Left) EXPECT_EQ(t.x(), 0);
        if (alignment == ContentHorizontalAlignment::Center) EXPECT_NEAR(t.midX(), 150, 1e-9);
        if (alignment == ContentHorizontalAlignment::Right) EXPECT_NEAR(t.maxX(), 300, 1e-9);
    }
    auto back = std::make_shared<Button>(ButtonType::BackArrow);
    back->setTitle("Back");
    // Taken while the short title is set. A back-arrow button sizes itself whenever its title
    // changes, so the longer title must widen it with no call to set a frame.
    const double shortWidth = back->frame().width();
    back->setTitle("Back to the settings");
    EXPECT_GT(back->frame().width(), shortWidth + 40);
    EXPECT_EQ(back->frame().height(), 30);  // a tablet bar's button
    bg->addSubview(back);
    back->layoutIfNeeded();
    EXPECT_GT(back->titleLabel().frame().x(), 10);  // clear of the arrow's tip
}

TEST(Label, LineBreakModesCutAtTheHeadOrTheTailOrWrapByWords) {
    const Font font = Font::system(17);
    const std::string words = "alpha beta gamma delta";
    const double twoWords = font.sizeOfText("alpha beta").width;
    // Wrapped by words on one line: the words that fit, no ellipsis.
    EXPECT_DOUBLE_EQ(font.sizeOfText(words, twoWords + 2, 1, LineBreakMode::WordWrap).width, std::ceil(twoWords));
    // Only an upper limit can be checked here, since the cut text ends in an ellipsis whose width
    // varies with the font.
    EXPECT_LE(font.sizeOfText(words, twoWords + 2, 1, LineBreakMode::TruncateTail).width, twoWords + 2);
    // Rounded once for the whole block rather than line by line: a line height of 20.3 would give
    // 41, not 42.
    EXPECT_EQ(font.sizeOfText(words, twoWords + 2, 2, LineBreakMode::WordWrap).height, std::ceil(2 * font.lineHeight()));

    // Dots then heavy letters: a cut head shows the heavy end, a cut tail the dotted start.
    TestDriver driver;
    auto bg = whiteBackground(driver);
    const std::string text = std::string(45, '.') + " " + std::string(20, 'M');
    auto head = std::make_shared<Label>(Rect(0, 0, 150, 30));
    auto tail = std::make_shared<Label>(Rect(0, 40, 150, 30));
    head->setLineBreakMode(LineBreakMode::TruncateHead);
    for (auto& l : {head, tail}) {
        l->setText(text);
        bg->addSubview(l);
    }
    // Never set on this label, so it also shows that cutting the tail is the default.
    EXPECT_EQ(tail->lineBreakMode(), LineBreakMode::TruncateTail);
    Bitmap b = driver.render();
    // The M's hold far more ink than the dots, so the two ends of the text can be told apart
    // without recognising letters.
    EXPECT_GT(inkIn(b, 0, 0, 150, 30), 4 * inkIn(b, 0, 40, 150, 70));
    // Guards against the comparison above passing merely because the second label drew nothing.
    EXPECT_GT(inkIn(b, 0, 40, 150, 70), 0);
}

TEST(Label, AWrappingTextKeepsToOneLineInItsMeasuredWidth) {
    // Letters whose ink reaches past their advance (the tail of a "y", the hook of an "f") end the words.
    std::vector<std::string> wrapped;
    for (const char* name : {"PTSans-Bold", "PTSans-Regular", "System", "System-Bold"}) {
        for (const std::string text : {"Play", "Pay", "Sky", "fly", "Find a pair", "Играть", "Буквы у", "Sheriff"}) {
            // Half-point steps are exact in binary, so 60 itself is reached: 105 sizes for each of
            // 4 fonts and 8 texts.
            for (double size = 8; size <= 60; size += 0.5) {
                const Font font = Font::named(name, size);
                const Size one = font.sizeOfText(text);
                // The measured width is given back as the limit with a second line allowed. If it
                // were even slightly too narrow the text would break, and the size would differ.
                // Failures are collected, so one run names them all.
                if (font.sizeOfText(text, one.width, 2, LineBreakMode::WordWrap) != one)
                    wrapped.push_back(std::string(name) + " " + std::to_string(size) + " " + text);
            }
        }
    }
    EXPECT_EQ(wrapped.size(), 0u) << ::testing::PrintToString(wrapped);

    // The menu's centre button: its title label, sized to the measured title, shows the whole word.
    TestDriver driver;
    auto bg = whiteBackground(driver);
    const Font font = Font::named("PTSans-Bold", 30);
    auto button = std::make_shared<Button>(ButtonType::Custom);
    button->setFrame(Rect(0, 0, 320, 110));
    button->titleLabel().setFont(font);
    // With two lines allowed, a title found too wide for its label would wrap, and part of the
    // word would disappear from the first line.
    button->titleLabel().setNumberOfLines(2);
    button->titleLabel().setLineBreakMode(LineBreakMode::WordWrap);
    button->setTitleColor(Color::black());
    button->setTitle("Play");
    // The same word in a label with ample width serves as the measure of how much ink the whole
    // title has.
    auto whole = std::make_shared<Label>(Rect(0, 120, 320, 110));
    whole->setFont(font);
    whole->setText("Play");
    bg->addSubview(button);
    bg->addSubview(whole);
    button->layoutIfNeeded();
    EXPECT_EQ(button->titleLabel().frame().size, font.sizeOfText("Play"));
    Bitmap b = driver.render();
    // Antialiasing may differ with the position, so 5 percent is allowed; a missing letter out of
    // four would cost far more.
    EXPECT_NEAR(inkIn(b, 0, 0, 320, 110), inkIn(b, 0, 120, 320, 230), 0.05 * inkIn(b, 0, 120, 320, 230));
}

TEST(Label, AdjustsItsFontToFitItsWidthDownToTheMinimum) {
    TestDriver driver;
    auto bg = whiteBackground(driver);
    // An H has two upright strokes, so a row that misses the crossbar meets 25 * 2 = 50 dark runs
    // when the whole text is drawn.
    const std::string text(25, 'H');  // 50 stems
    auto plain = std::make_shared<Label>(Rect(0, 0, 240, 40));
    auto fitted = std::make_shared<Label>(Rect(0, 50, 240, 40));
    auto bounded = std::make_shared<Label>(Rect(0, 100, 240, 40));
    fitted->setAdjustsFontSizeToFitWidth(true);
    bounded->setAdjustsFontSizeToFitWidth(true);
    // Stops the shrinking at 15 points, where the text is still too wide and has to be cut.
    bounded->setMinimumFontSize(15);
    for (auto& l : {plain, fitted, bounded}) {
        l->setText(text);
        bg->addSubview(l);
    }
    // Makes sure the minimum really bites: if the text fitted at 15 points, the bounded label
    // would show all 50 strokes as well.
    ASSERT_GT(Font::system(15).sizeOfText(text).width, 240);
    Bitmap b = driver.render();
    // Fitted, the whole text shows; held at 15 points it is cut, though less than at 17.
    const int fittedStems = stemsAlong(b, 70, 0, 240), boundedStems = stemsAlong(b, 120, 0, 240),
              plainStems = stemsAlong(b, 20, 0, 240);
    EXPECT_EQ(fittedStems, 50);
    EXPECT_LT(boundedStems, 50);
    EXPECT_LT(plainStems, boundedStems);
    // Shrinking affects the drawing alone, so a shorter text set later can start again from the
    // full size.
    EXPECT_EQ(fitted->font(), Font::system(17));  // the label's own font is left as it was
}
