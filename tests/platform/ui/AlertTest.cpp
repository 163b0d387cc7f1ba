/*
 * Checks that alerts requested through Alert::show wait in a queue, appear one at a time and hand
 * the index of the chosen button to their callback. The first test answers through the TestDriver,
 * the second presses the panel's buttons on screen. Index 0 is the cancel button and the others
 * follow in order, so the answers recorded by the callbacks show both which alert was answered and
 * how.
 */
#include <gtest/gtest.h>

#include <thread>

#include "UiTestUtil.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Button.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"

using namespace platform::ui;
using uitest::Log;
using uitest::LoggingController;

namespace {
// The alert panel's buttons, in window coordinates, in order.
void findButtons(View& v, std::vector<Rect>& out) {
    if (dynamic_cast<Button*>(&v)) out.push_back(v.convertRectToView(v.bounds(), nullptr));
    for (auto& s : v.subviews()) findButtons(*s, out);
}
}  // namespace

TEST(Alert, RequestedFromAWorkerAndAnsweredByTheDriver) {
    TestDriver driver;
    std::vector<int> answers;
    // show() runs wholly on the worker, and the join puts it before the checks, so the alert must
    // be visible without further waiting.
    std::thread([&] {
        Alert::show("SET_DOWNLOAD_ERROR", "NO_CONNECTION", "OK", {"Retry"}, [&](int i) { answers.push_back(i); });
    }).join();
    ASSERT_TRUE(driver.alertVisible());
    Alert::Visible a = driver.alert();
    EXPECT_EQ(a.title, "SET_DOWNLOAD_ERROR");
    EXPECT_EQ(a.message, "NO_CONNECTION");
    EXPECT_EQ(a.buttons, (std::vector<std::string>{"OK", "Retry"}));
    EXPECT_FALSE(driver.answerAlert(2));  // names no button: the alert stays
    EXPECT_TRUE(driver.alertVisible());
    EXPECT_TRUE(driver.answerAlert(1));
    EXPECT_EQ(answers, (std::vector<int>{1}));
    EXPECT_FALSE(driver.alertVisible());
    // With no alert left there is nothing to answer, even for an index that was valid before.
    EXPECT_FALSE(driver.answerAlert(0));
}

TEST(Alert, ShownAsAPanelThatTakesTheTouchesOneAlertAtATime) {
    TestDriver driver(platform::Device::Idiom::Phone, 2);
    Log log;
    auto screen = std::make_shared<LoggingController>(log, "S");
    driver.show(screen);
    std::vector<std::string> answers;
    Alert::show("First", "One", "Cancel", {"Go"}, [&](int i) { answers.push_back("first:" + std::to_string(i)); });
    Alert::show("Second", "", "OK", {}, [&](int i) { answers.push_back("second:" + std::to_string(i)); });
    EXPECT_EQ(driver.alert().title, "First");
    // The count includes the alert on screen, not just the one waiting behind it.
    EXPECT_EQ(Alert::queuedCount(), 2u);

    // The panel dims the screen and swallows touches outside its buttons.
    EXPECT_LT(driver.pixel({5, 5}).red, 200);
    // Drops whatever showing the screen has logged, so that an empty log proves the tap was
    // swallowed.
    log.clear();
    driver.tap({5, 5});
    EXPECT_TRUE(log.empty());

    std::vector<Rect> buttons;
    findButtons(*driver.window().rootView(), buttons);
    ASSERT_EQ(buttons.size(), 2u);
    // buttons[1] is "Go". Press and release are separate steps so that the touch can be fetched in
    // between and its phase read after the answer has taken the panel away.
    int f = driver.press(buttons[1].center());
    auto touch = driver.touch(f);
    driver.release(f);
    EXPECT_EQ(answers, (std::vector<std::string>{"first:1"}));
    EXPECT_EQ(touch->phase(), TouchPhase::Ended);  // not cancelled by the panel going away
    EXPECT_EQ(driver.alert().title, "Second");
    // findButtons appends, so the first panel's rectangles must go before the count is checked.
    buttons.clear();
    findButtons(*driver.window().rootView(), buttons);
    ASSERT_EQ(buttons.size(), 1u);
    driver.tap(buttons[0].center());
    EXPECT_EQ(answers, (std::vector<std::string>{"first:1", "second:0"}));
    EXPECT_FALSE(driver.alertVisible());
    // The dimming goes with the last alert, and the tap that follows reaches the screen again.
    EXPECT_EQ(driver.pixel({5, 5}), (Bitmap::Pixel{255, 255, 255, 255}));
    driver.tap({5, 5});
    EXPECT_EQ(log, (Log{"S:began", "S:ended"}));
}
