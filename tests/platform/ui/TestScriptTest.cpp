// The executable's test-script hook: what a script's lines mean, and the text found under a point.
#include <gtest/gtest.h>

#include "platform/ui/Label.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/TestScript.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

using namespace platform::ui;

TEST(TestScript, ReadsEachStepAndRefusesWhatItCannotRead) {
    std::string error;
    auto steps = TestScript::parse(
        "# a comment\n"
        "\n"
        "tap 10 20.5\n"
        "  drag 1 2 3 4\n"
        "drag 1 2 3 4 0.5\r\n"
        "type Привет, world\n"
        "wait 1.5\n"
        "wait-text 240 267 ^Азбука$ 3\n"
        "screenshot /tmp/a b.png\n"
        "quit\n"
        "quit 2\n",
        &error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(steps.size(), 9u);
    const std::vector<std::string> commands{"tap", "drag", "drag", "type", "wait", "wait-text", "screenshot", "quit", "quit"};
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(steps[i].command, commands[i]);
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[0].words, (std::vector<std::string>{"10", "20.5"}));
    // The fifth number of a drag is optional: the indented drag above has four and parses too.
    EXPECT_EQ(steps[2].words.size(), 5u);
    EXPECT_EQ(steps[3].rest, "Привет, world");
    // Only the two coordinates are split into words here; the pattern and the number after it stay
    // together in rest.
    EXPECT_EQ(steps[5].words, (std::vector<std::string>{"240", "267"}));
    EXPECT_EQ(steps[5].rest, "^Азбука$ 3");
    EXPECT_EQ(steps[6].rest, "/tmp/a b.png");
    EXPECT_EQ(steps[8].words, std::vector<std::string>{"2"});

    // Each script must fail with exactly this message. The blank line in the third one shows that
    // the reported number is the line in the script, not the index of the step.
    const std::pair<const char*, const char*> bad[] = {
        {"tap 1\n", "line 1: \"tap 1\" is not a tap step"},
        {"wait\n", "line 1: \"wait\" is not a wait step"},
        {"\nwait soon\n", "line 2: \"soon\" is not a number"},
        {"tap 1 2 3\n", "line 1: \"tap 1 2 3\" is not a tap step"},
        {"type\n", "line 1: \"type\" is not a type step"},
        {"screenshot\n", "line 1: \"screenshot\" is not a screenshot step"},
        {"wait-text 1 2\n", "line 1: \"wait-text 1 2\" is not a wait-text step"},
        {"jump 1 2\n", "line 1: unknown step \"jump\""},
    };
    for (const auto& [text, message] : bad) {
        SCOPED_TRACE(text);
        // A failed parse returns no steps, and because error is shared by all the cases, each
        // failure has to replace the message before it.
        EXPECT_TRUE(TestScript::parse(text, &error).empty());
        EXPECT_EQ(error, message);
    }
}

TEST(TestScript, TheTextAtAPointIsTheTopmostShownLabels) {
    TestDriver driver;
    auto controller = std::make_shared<ViewController>();
    driver.show(controller);
    auto root = controller->view();
    auto label = [&](const Rect& frame, const std::string& text) {
        auto l = std::make_shared<Label>(frame);
        l->setText(text);
        root->addSubview(l);
        return l;
    };
    // Added first, so it lies beneath the second label, which covers x 50 to 150 and y 0 to 50.
    // The point {10, 10} is in this one alone, {60, 10} in both and {300, 10} in neither.
    auto under = label({0, 0, 200, 100}, "under");
    auto over = label({50, 0, 100, 50}, "over");
    auto window = driver.window().rootView();
    EXPECT_EQ(TestScript::textAt(*window, {10, 10}), "under");
    EXPECT_EQ(TestScript::textAt(*window, {60, 10}), "over");
    EXPECT_EQ(TestScript::textAt(*window, {300, 10}), "");
    // A fully transparent label is passed over, so the search reaches the one beneath it.
    over->setAlpha(0);
    EXPECT_EQ(TestScript::textAt(*window, {60, 10}), "under");
    under->setHidden(true);
    EXPECT_EQ(TestScript::textAt(*window, {60, 10}), "");
}
