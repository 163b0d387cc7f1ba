/*
 * Checks who holds the keyboard focus and what is announced when it moves. Form builds two fields
 * in a box and a text view beside it, and logs the fields' editing events; Refusing answers for
 * the text view, and KeyboardLog records the keyboard notifications. The tests move the focus by
 * taps, by code, by disabling an input or by taking views out of the window, then compare these
 * logs with the expected order. A KeyboardLog has to exist before the first tap, or it misses the
 * show notifications.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/KeyboardInfo.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

using namespace platform;
using namespace platform::ui;

namespace {

// Refuses the focus until a test sets answer to true. The counters tell a question that was
// refused from one that was not asked.
struct Refusing : TextViewDelegate {
    bool answer = false;
    int asked = 0, changes = 0;
    bool textViewShouldBeginEditing(TextView&) override {
        ++asked;
        return answer;
    }
    void textViewDidChange(TextView&) override { ++changes; }
};

// Two fields and a text view, each logging its editing events as "name:event".
struct Form {
    std::vector<std::string> log;
    std::shared_ptr<View> root;
    // Holds both fields, so that one call can take them out of the window together. Their frames
    // are relative to it.
    std::shared_ptr<View> box = std::make_shared<View>(Rect(100, 50, 400, 100));
    std::shared_ptr<TextField> first = std::make_shared<TextField>(Rect(0, 0, 300, 30));
    std::shared_ptr<TextField> second = std::make_shared<TextField>(Rect(0, 50, 300, 30));
    std::shared_ptr<TextView> message = std::make_shared<TextView>(Rect(100, 200, 400, 200));
    std::shared_ptr<Refusing> delegate = std::make_shared<Refusing>();

    explicit Form(TestDriver& driver) : root(std::make_shared<View>(driver.window().bounds())) {
        driver.window().rootView()->addSubview(root);
        root->addSubview(box);
        box->addSubview(first);
        box->addSubview(second);
        root->addSubview(message);
        message->setDelegate(delegate);
        watch(*first, "first");
        watch(*second, "second");
    }
    // The handlers keep a copy of the name but point to this Form, so the Form must stay where it
    // is while its fields can send events.
    void watch(TextField& f, const std::string& name) {
        f.addTarget(
            this, [this, name](Control&) { log.push_back(name + ":begin"); }, ControlEventEditingDidBegin);
        f.addTarget(
            this, [this, name](Control&) { log.push_back(name + ":changed"); }, ControlEventEditingChanged);
        f.addTarget(
            this, [this, name](Control&) { log.push_back(name + ":end"); }, ControlEventEditingDidEnd);
    }
    // Window points at the middle of each input. The first field lies at (0, 0) in the box at
    // (100, 50) and is 300 by 30, so its middle is (250, 65); the second is 50 lower.
    static constexpr Point kFirst{250, 65}, kSecond{250, 115}, kMessage{300, 300};
};

// The keyboard notifications as "name height duration curve", and whether the first field was the
// first responder when each came.
struct KeyboardLog {
    std::vector<std::string> names;
    std::vector<KeyboardInfo> infos;
    // Kept as long as the log itself, whose address the observers hold.
    std::vector<ObserverToken> tokens;
    KeyboardLog() {
        for (const char* name : {kKeyboardWillShowNotification, kKeyboardDidShowNotification,
                                 kKeyboardWillHideNotification, kKeyboardDidHideNotification})
            tokens.push_back(
                NotificationCenter::defaultCenter().addObserver(name, nullptr, [this](const Notification& n) {
                    // Both lists grow together, so infos[i] belongs to names[i].
                    names.push_back(n.name);
                    infos.push_back(KeyboardInfo::from(n));
                }));
    }
    void clear() {
        names.clear();
        infos.clear();
    }
};

}  // namespace

TEST(FirstResponder, OneTextInputAtATimeTakesTheKeys) {
    TestDriver driver;
    Form form(driver);
    // A plain view is no text input and refuses, even when asked by code.
    EXPECT_FALSE(form.box->canBecomeFirstResponder());
    EXPECT_FALSE(form.box->becomeFirstResponder());

    driver.tap(Form::kFirst);
    driver.typeText("a");
    EXPECT_TRUE(form.first->isFirstResponder());
    EXPECT_TRUE(form.first->isEditing());
    driver.tap(Form::kSecond);
    EXPECT_FALSE(form.first->isFirstResponder());
    EXPECT_FALSE(form.first->isEditing());
    EXPECT_TRUE(form.second->isFirstResponder());
    driver.tap(Form::kSecond);  // a tap on the first responder keeps it
    // The second tap on the same field adds nothing: there is no further end and begin.
    EXPECT_EQ(form.log, (std::vector<std::string>{"first:begin", "first:changed", "first:end", "second:begin"}));

    // Setting the text by code sends no change; a disabled field does not take the focus.
    form.second->setText("by code");
    form.first->setEnabled(false);
    driver.tap(Form::kFirst);
    EXPECT_TRUE(form.second->isFirstResponder());
    // A change sent by setText would have put "second:changed" at the end of the log.
    EXPECT_EQ(form.log.back(), "second:begin");
}

TEST(FirstResponder, ATextViewWhoseDelegateSaysNoDoesNotTakeTheFocus) {
    TestDriver driver;
    Form form(driver);
    driver.tap(Form::kFirst);
    driver.tap(Form::kMessage);
    // The question comes before the focus moves, so a refusal leaves the first field editing and
    // it gets the next keys.
    EXPECT_EQ(form.delegate->asked, 1);
    EXPECT_FALSE(form.message->isFirstResponder());
    EXPECT_TRUE(form.first->isFirstResponder());
    driver.typeText("x");
    EXPECT_EQ(form.message->text(), "");
    EXPECT_EQ(form.first->text(), "x");

    form.delegate->answer = true;
    driver.tap(Form::kMessage);
    EXPECT_TRUE(form.message->isFirstResponder());
    driver.typeText("ok");
    EXPECT_EQ(form.message->text(), "ok");
    // One change for each typed character: two for "ok".
    EXPECT_EQ(form.delegate->changes, 2);

    // A read-only text view neither asks nor takes the focus, and one made read-only resigns.
    form.message->setEditable(false);
    // Checked before the next tap, so it is setEditable itself that ends the editing.
    EXPECT_FALSE(form.message->isFirstResponder());
    driver.tap(Form::kMessage);
    EXPECT_FALSE(form.message->isFirstResponder());
    // One refusal and one consent; the tap on the read-only view did not ask.
    EXPECT_EQ(form.delegate->asked, 2);
}

TEST(FirstResponder, AViewLeavingTheWindowResigns) {
    TestDriver driver;
    Form form(driver);
    KeyboardLog keyboard;
    driver.tap(Form::kFirst);
    form.first->removeFromSuperview();
    EXPECT_FALSE(form.first->isFirstResponder());
    EXPECT_FALSE(form.first->isEditing());
    EXPECT_EQ(form.log.back(), "first:end");
    // No other input takes over, so the keyboard goes away as after an ordinary resign.
    EXPECT_EQ(keyboard.names.back(), kKeyboardDidHideNotification);

    // Also when a view around it goes; a view outside any window cannot become first responder.
    driver.tap(Form::kSecond);
    form.box->removeFromSuperview();
    EXPECT_FALSE(form.second->isFirstResponder());
    EXPECT_EQ(form.log.back(), "second:end");
    EXPECT_FALSE(form.second->becomeFirstResponder());
    // Back inside the window, the same field can take the focus again without being set up anew.
    form.root->addSubview(form.box);
    EXPECT_TRUE(form.second->becomeFirstResponder());
    // Moved under a view outside the window, it stops editing too.
    auto detached = std::make_shared<View>();
    // Adding the field to another parent takes it out of the box, and the new parent was put in no
    // window.
    detached->addSubview(form.second);
    EXPECT_FALSE(form.second->isEditing());
    EXPECT_EQ(form.log.back(), "second:end");
}

TEST(Keyboard, ShowsWhenATextInputTakesTheFocusAndHidesWhenTheLastOneResigns) {
    // A keyboard of no height must still send the same notifications, with 0 as the height in
    // their bounds.
    for (double height : {162.0, 0.0}) {
        SCOPED_TRACE(height);
        TestDriver driver;
        driver.setKeyboardHeight(height);
        Form form(driver);
        // Without consent the tap on the message below would leave the focus in the second field,
        // and the step would test nothing.
        form.delegate->answer = true;
        KeyboardLog keyboard;
        // The observers of will show find the field already the first responder.
        bool firstWasResponder = false;
        auto token = NotificationCenter::defaultCenter().addObserver(
            kKeyboardWillShowNotification, nullptr,
            [&](const Notification&) { firstWasResponder = form.first->isFirstResponder(); });

        driver.tap(Form::kFirst);
        EXPECT_TRUE(firstWasResponder);
        // Stops here on a mismatch, as the loop below would pass without a check if no
        // notification had come.
        ASSERT_EQ(keyboard.names,
                  (std::vector<std::string>{kKeyboardWillShowNotification, kKeyboardDidShowNotification}));
        for (const KeyboardInfo& info : keyboard.infos) {
            EXPECT_EQ(info.bounds, Rect(0, 0, 1024, height));
            EXPECT_DOUBLE_EQ(info.duration, 0.25);
            EXPECT_EQ(info.curve, AnimationCurve::EaseInOut);
        }
        keyboard.clear();

        // Moving between text inputs posts nothing.
        driver.tap(Form::kSecond);
        driver.tap(Form::kMessage);
        // The focus moved by code keeps the keyboard up just as a tap does.
        form.first->becomeFirstResponder();
        EXPECT_TRUE(keyboard.names.empty());

        form.first->resignFirstResponder();
        EXPECT_EQ(keyboard.names,
                  (std::vector<std::string>{kKeyboardWillHideNotification, kKeyboardDidHideNotification}));
        // The hide notifications carry the height too, so an observer can tell how much room comes
        // back.
        EXPECT_EQ(keyboard.infos.back().bounds.height(), height);
        keyboard.clear();
        // The field is no longer first responder, so resigning again has nothing to end and posts
        // nothing.
        form.first->resignFirstResponder();
        EXPECT_TRUE(keyboard.names.empty());
    }
}

TEST(Keyboard, AnObserverThatResignsAtOnceGetsTheNotificationsInOrder) {
    TestDriver driver;
    Form form(driver);
    KeyboardLog keyboard;
    // Resigns while will show is still being delivered. Did show is then left out, since the focus
    // has gone by the time it would be due, and the hide pair follows whole.
    auto token = NotificationCenter::defaultCenter().addObserver(
        kKeyboardWillShowNotification, nullptr, [&](const Notification&) { form.first->resignFirstResponder(); });
    driver.tap(Form::kFirst);
    EXPECT_FALSE(form.first->isFirstResponder());
    EXPECT_EQ(keyboard.names, (std::vector<std::string>{kKeyboardWillShowNotification, kKeyboardWillHideNotification,
                                                        kKeyboardDidHideNotification}));
}
