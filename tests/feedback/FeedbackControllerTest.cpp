/*
 * Runs the feedback form as a user would: it is opened on a navigation stack, filled in, sent to a
 * local test server and left again. FormFixture holds the server, the driver and the stack, and
 * its open(), send() and leave() are the steps the tests are built from. Two clocks are in play:
 * driver.advance() moves the interface on, while the pump functions run the main loop so that
 * uploads and their alerts can arrive. Texts are saved when the form is left and read by the next
 * form opened. The rest checks layout around the keyboard, error alerts and the exact body sent.
 */
#include "feedback/FeedbackController.h"

#include <gtest/gtest.h>

#include "FeedbackTestSupport.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SegmentLabel.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

using namespace platform;
using namespace platform::ui;
using feedbacktest::deviceFields;
using feedbacktest::takeAlerts;
using feedbacktest::text;

namespace {

// A null view stands for the window, whose coordinates driver.tap() takes. Work it out just before
// the tap, as the layout moves with the keyboard.
Point centerInWindow(const View& v) { return v.convertPointToView(v.bounds().center(), nullptr); }

// The form pushed on a navigation stack of a phone or a tablet, with a keyboard of 162 points and a
// feedback server that takes every message.
struct FormFixture {
    // Declared first and so destroyed last: the server is still there while the navigation stack
    // and its form go away.
    feedbacktest::UploadFixture upload;
    TestDriver driver;
    std::shared_ptr<NavigationController> navigation;

    explicit FormFixture(Device::Idiom idiom = Device::Idiom::Phone) : driver(idiom) {
        upload.server.route("POST", FeedbackHttpRequest::kFeedbackPath, feedbacktest::sentReply());
        driver.setKeyboardHeight(162);
        // A plain controller lies at the bottom, so that the form can be pushed and popped like
        // any other page.
        navigation = std::make_shared<NavigationController>(std::make_shared<ViewController>());
        driver.show(navigation);
        driver.advance(1);
    }
    std::shared_ptr<FeedbackController> open() {
        // A new controller every time, so texts that come back on a second open() must have been
        // saved and cannot come from the old object.
        auto form = FeedbackController::init();
        navigation->pushViewController(form, false);
        driver.advance(1);
        return form;
    }
    void leave() {
        // The form saves when it is popped, not when it is destroyed: callers still hold it while
        // they look at the saved values.
        navigation->popViewController(false);
        driver.advance(1);
    }
    // Taps the send button and waits for the upload to reach the server and for its alert.
    std::vector<testsupport::RecordedRequest> send(FeedbackController& form, size_t expected) {
        // expected is the total number of requests since the server started or was reset, not the
        // number of new ones: the second send of a test passes 2. The result holds all of them
        // too. Alerts have to be taken between two sends, or the wait below would end at once on
        // the old alert.
        driver.tap(centerInWindow(*form.sendButton()));
        test::pumpUntil([&] { return upload.server.requests().size() >= expected; });
        test::pumpUntil([] { return ui::Alert::isVisible(); }, 2);
        return upload.server.requests();
    }
};

std::vector<double> alphas(FeedbackController& f) {
    return {f.inputLabel()->alpha(), f.emailLabel()->alpha(), f.emailFieldContainer()->alpha(), f.nameLabel()->alpha(),
            f.nameFieldContainer()->alpha()};
}
// Five values each, one for every view in alphas(). Round brackets matter here: braces would make
// a list of two numbers.
const std::vector<double> kShown(5, 1.0), kFaded(5, 0.0);

}  // namespace

// A Cyrillic message typed into the form and sent; the server's answers come back in their alerts.
TEST(FeedbackController, ATypedMessageIsSentAndTheRepliesAreShown) {
    FormFixture f;
    // Removes the answer set up by the fixture, which takes every message, so that the two answers
    // below decide.
    f.upload.server.reset();
    // Used for one request; the second request then gets the refusal that follows.
    f.upload.server.route("POST", FeedbackHttpRequest::kFeedbackPath,
                          Value::dictionary({{"json", Value::dictionary({{"ok", 1}})}, {"times", 1}}));
    // Error code 4 has to come out as the INVALID_EMAIL alert, not as the server's own msg.
    f.upload.server.route("POST", FeedbackHttpRequest::kFeedbackPath,
                          Value::dictionary({{"body", R"({"ok":0,"error":{"code":4,"msg":"bad address"}})"}}));
    auto form = f.open();
    f.driver.tap(centerInWindow(*form->nameField()));
    f.driver.typeText("Иван & Co");
    f.driver.tap(centerInWindow(*form->emailField()));
    f.driver.typeText("ivan@example");
    f.driver.tap(centerInWindow(*form->textView()));
    f.driver.typeText("Привет, мир!");
    // Ends editing and lets the form settle, since the message fills the room above the keyboard
    // until then and the send button is about to be tapped.
    form->stopEditing();
    f.driver.advance(1);

    auto requests = f.send(*form, 1);
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{text("FEEDBACK_WAS_SEND")});
    requests = f.send(*form, 2);
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{text("INVALID_EMAIL")});
    ASSERT_EQ(requests.size(), 2u);
    // Each text is sent as percent-encoded UTF-8: the first letter of the name becomes %D0%98, the
    // space %20 and @ %40. The & in the name must become %26, or it would end the field there.
    const std::string body =
        "name=%D0%98%D0%B2%D0%B0%D0%BD%20%26%20Co&email=ivan%40example"
        "&text=%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82%2C%20%D0%BC%D0%B8%D1%80%21" +
        deviceFields();
    EXPECT_EQ(requests[0].body, body);
    EXPECT_EQ(requests[1].body, body) << "every tap sends the same form again";
    EXPECT_EQ(form->textView()->text(), "Привет, мир!") << "a sent message stays";
}

TEST(FeedbackController, SetsItselfUpFromTheInterfaceFile) {
    FormFixture f;
    auto form = f.open();
    // Checked first and with ASSERT, because the lines below use these views without asking again.
    for (const View* outlet : std::initializer_list<const View*>{
             form->background().get(), form->emailLabel().get(), form->emailFieldContainer().get(),
             form->emailField().get(), form->nameLabel().get(), form->nameFieldContainer().get(),
             form->nameField().get(), form->inputLabel().get(), form->textView().get(), form->problemType().get(),
             form->sendButton().get(), form->activityIndicator().get()})
        ASSERT_NE(outlet, nullptr);
    EXPECT_EQ(form->navigationItem().title(), text("FEEDBACK"));
    EXPECT_EQ(form->emailLabel()->text(), text("BACK_MAIL"));
    EXPECT_EQ(form->emailField()->placeholder(), text("FILL_IT"));
    EXPECT_EQ(form->nameLabel()->text(), text("FEEDBACK_NAME"));
    EXPECT_EQ(form->nameField()->placeholder(), text("ENTER_FEEDBACK_NAME"));
    EXPECT_EQ(form->inputLabel()->text(), text("MESSAGE_TEXT"));
    EXPECT_EQ(form->sendButton()->title(), text("SEND_MESSAGE"));
    // The comparisons above would also hold if a text were missing and both sides were empty, so
    // each key must have a text of its own.
    for (const char* key : {"FEEDBACK", "BACK_MAIL", "FILL_IT", "FEEDBACK_NAME", "ENTER_FEEDBACK_NAME", "MESSAGE_TEXT",
                            "SEND_MESSAGE", "INACCURACY", "ERROR", "WISH", "ENTER_FEEDBACK", "OK"})
        EXPECT_FALSE(text(key).empty()) << key;
    // The list needs one common pointer type, hence the cast of the text view.
    for (View* framed : {form->emailFieldContainer().get(), form->nameFieldContainer().get(),
                         static_cast<View*>(form->textView().get())}) {
        EXPECT_EQ(framed->layer().borderColor(), Color::rgb255(180, 180, 180, 0.5));
        EXPECT_EQ(framed->layer().borderWidth(), 1.0);
        EXPECT_EQ(framed->layer().cornerRadius(), 10.0);
    }
    // Both fields take over the font of the text view, so the three inputs look alike.
    EXPECT_EQ(form->emailField()->font(), form->textView()->font());
    EXPECT_EQ(form->nameField()->font(), form->textView()->font());
    EXPECT_EQ(UserDefaults::standard().stringForKey("lastRanBlock"), "Pelkora: Feedback controller");
}

TEST(FeedbackController, SavedTextsComeBackAndAClearedFieldKeepsItsText) {
    FormFixture f;
    auto form = f.open();
    EXPECT_EQ(form->nameField()->text(), "");
    EXPECT_EQ(form->emailField()->text(), "");
    EXPECT_EQ(form->textView()->text(), "");
    form->nameField()->setText("Анна");
    form->emailField()->setText("anna@example.org");
    form->textView()->setText("Спасибо!");
    f.leave();
    auto& defaults = UserDefaults::standard();
    // The old form is still held here, so these values were written by leaving it.
    EXPECT_EQ(defaults.stringForKey("lastFeedbackName"), "Анна");
    EXPECT_EQ(defaults.stringForKey("lastFeedbackEmail"), "anna@example.org");
    EXPECT_EQ(defaults.stringForKey("lastFeedback"), "Спасибо!");

    form = f.open();
    EXPECT_EQ(form->nameField()->text(), "Анна");
    EXPECT_EQ(form->emailField()->text(), "anna@example.org");
    EXPECT_EQ(form->textView()->text(), "Спасибо!");
    // The name is emptied and the message changed, to show the difference: an empty text does not
    // overwrite the saved one, a new text does.
    form->nameField()->setText("");
    form->textView()->setText("Ещё раз");
    f.leave();
    form = f.open();
    EXPECT_EQ(form->nameField()->text(), "Анна") << "an emptied field keeps what was saved before";
    EXPECT_EQ(form->textView()->text(), "Ещё раз");
}

TEST(FeedbackController, AnEmptyMessageIsRefusedAndSpacesAreSent) {
    FormFixture f;
    auto form = f.open();
    // A name is filled in, so the refusal below can come from the empty message alone.
    form->nameField()->setText("Name");
    f.driver.tap(centerInWindow(*form->sendButton()));
    f.driver.advance(0.1);
    ASSERT_TRUE(f.driver.alertVisible());
    EXPECT_EQ(f.driver.alert().title, text("ERROR"));
    EXPECT_EQ(f.driver.alert().message, text("ENTER_FEEDBACK"));
    EXPECT_EQ(f.driver.alert().buttons, std::vector<std::string>{text("OK")});
    f.driver.answerAlert(0);
    EXPECT_EQ(form->sendButton()->title(), text("SEND_MESSAGE"));
    // Gives a request that was started by mistake time to arrive before the server is asked.
    test::pumpMainLoop(0.2);
    EXPECT_TRUE(f.upload.server.requests().empty());

    // Spaces are not trimmed: three of them count as a message and go out as %20%20%20. The empty
    // address is no obstacle either and is sent as an empty field.
    form->textView()->setText("   ");
    auto requests = f.send(*form, 1);
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{text("FEEDBACK_WAS_SEND")});
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].body, "name=Name&email=&text=%20%20%20" + deviceFields());
}

TEST(FeedbackController, WithoutAFeedbackServerSendSaysSoAndSendsNothing) {
    FormFixture f;
    // Set after the fixture is built and before the form opens, so the form finds no server
    // address when send is tapped.
    testsupport::EnvScope none(BuildSettings::environmentName("FeedbackURL"), "");
    auto form = f.open();
    form->textView()->setText("Hello");
    f.driver.tap(centerInWindow(*form->sendButton()));
    f.driver.advance(0.1);
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{text("FEEDBACK_NOT_SET_UP")});
    // The alert alone would not prove that nothing was sent, so the main loop gets time to deliver
    // a request.
    test::pumpMainLoop(0.2);
    EXPECT_TRUE(f.upload.server.requests().empty());
}

// On a phone the message takes the room above the keyboard while it is edited; Done gives the form back.
TEST(FeedbackController, PhoneLayoutAroundTheKeyboard) {
    FormFixture f;
    auto form = f.open();
    auto& message = *form->textView();
    EXPECT_EQ(message.frame(), Rect(20, 145, 440, 38));
    EXPECT_EQ(alphas(*form), kShown);
    // The form works out this frame itself, so automatic resizing must not change it as well.
    EXPECT_EQ(message.autoresizingMask(), AutoresizingNone);

    f.driver.tap(centerInWindow(message));
    ASSERT_TRUE(message.isFirstResponder());
    f.driver.advance(1);
    EXPECT_EQ(form->keyboardHeight(), 162);
    // The message moves up to y 20 and gets 247 - 162 = 85 points of height, which is what the
    // keyboard leaves free.
    EXPECT_EQ(message.frame(), Rect(20, 20, 440, 247 - 162));
    EXPECT_EQ(alphas(*form), kFaded);
    auto done = form->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(done);
    EXPECT_EQ(done->title(), LocalizedStrings::get("PLATFORM_BAR_DONE"));
    EXPECT_EQ(done->style(), BarButtonItemStyle::Done);

    // Called directly, since the form does not allow portrait by itself. The keyboard is still up,
    // so its height is taken off here too: 396 - 162 = 234.
    form->willRotateToInterfaceOrientation(kOrientationPortrait, 0);
    EXPECT_EQ(message.frame(), Rect(20, 20, 280, 396 - 162));
    form->willRotateToInterfaceOrientation(kOrientationLandscapeLeft, 0);
    EXPECT_EQ(message.frame(), Rect(20, 20, 440, 247 - 162));

    // Runs the action of the Done button without a tap on the bar.
    done->action()();
    f.driver.advance(1);
    EXPECT_FALSE(message.isFirstResponder());
    EXPECT_EQ(message.frame(), Rect(20, 145, 440, 38));
    EXPECT_EQ(alphas(*form), kShown);
    // Done is there only while something is being edited.
    EXPECT_FALSE(form->navigationItem().rightBarButtonItem());
    // Without a keyboard, portrait has a layout of its own, from y 120 and 174 high. The call
    // after the check goes back to landscape, which the next steps count on.
    form->correctInterfaceForOrientation(kOrientationPortrait, false);
    EXPECT_EQ(message.frame(), Rect(20, 120, 280, 174));
    form->correctInterfaceForOrientation(kOrientationLandscapeRight, false);

    // The address first: the keyboard comes and the form stays; on to the message, which takes the room.
    f.driver.tap(centerInWindow(*form->emailField()));
    f.driver.advance(1);
    // The keyboard is up, but only the message makes the form change its layout; an address field
    // leaves it as it was.
    EXPECT_EQ(message.frame(), Rect(20, 145, 440, 38));
    EXPECT_EQ(alphas(*form), kShown);
    EXPECT_TRUE(form->navigationItem().rightBarButtonItem());
    f.driver.tap(centerInWindow(message));
    f.driver.advance(1);
    // The keyboard was already there when the message was tapped, so the layout must follow the
    // change of field and not just the keyboard's arrival.
    EXPECT_EQ(message.frame(), Rect(20, 20, 440, 247 - 162));
    EXPECT_EQ(alphas(*form), kFaded);
    form->stopEditing();
    f.driver.advance(1);
    EXPECT_EQ(message.frame(), Rect(20, 145, 440, 38));
    // Landscape is allowed and upright portrait is not, although the form has portrait frames.
    EXPECT_TRUE(form->shouldAutorotateToInterfaceOrientation(kOrientationLandscapeLeft));
    EXPECT_FALSE(form->shouldAutorotateToInterfaceOrientation(kOrientationPortrait));
}

TEST(FeedbackController, ATabletKeepsItsLayoutButShowsDone) {
    FormFixture f(Device::Idiom::Pad);
    auto form = f.open();
    auto& message = *form->textView();
    // Kept to compare with later, as the point is that the frame does not change, whatever its
    // numbers are.
    const Rect frame = message.frame();
    ASSERT_TRUE(form->background()->image());
    EXPECT_EQ(form->background()->image()->size(), (Size{1024, 768})) << "tableBg~ipad.png";

    f.driver.tap(centerInWindow(message));
    f.driver.advance(1);
    ASSERT_TRUE(message.isFirstResponder());
    // The same tap on a phone would enlarge the message and fade the fields; here the keyboard
    // changes neither.
    EXPECT_EQ(message.frame(), frame);
    EXPECT_EQ(alphas(*form), kShown);
    ASSERT_TRUE(form->navigationItem().rightBarButtonItem());
    form->navigationItem().rightBarButtonItem()->action()();
    f.driver.advance(1);
    EXPECT_FALSE(message.isFirstResponder());
    EXPECT_FALSE(form->navigationItem().rightBarButtonItem());
    EXPECT_EQ(message.frame(), frame);
}

// The category follows the segments and is never sent.
TEST(FeedbackController, TheCategoryChangesNothingThatIsSent) {
    FormFixture f;
    auto form = f.open();
    auto& segments = *form->problemType();
    EXPECT_EQ(segments.titleForSegment(0), text("INACCURACY"));
    EXPECT_EQ(segments.titleForSegment(1), text("ERROR"));
    EXPECT_EQ(segments.titleForSegment(2), text("WISH"));
    // Looks through the whole tree below the control, since the labels need not be its direct
    // children. The lambda is a std::function because it calls itself by name.
    auto expectLabelsStyled = [&] {
        int labels = 0;
        std::function<void(View&)> walk = [&](View& v) {
            for (const auto& child : v.subviews()) {
                if (auto* label = dynamic_cast<SegmentLabel*>(child.get())) {
                    ++labels;
                    EXPECT_EQ(label->font(), Font::named("PTSans-Regular", 14));
                    EXPECT_TRUE(label->adjustsFontSizeToFitWidth());
                    EXPECT_EQ(label->textAlignment(), TextAlignment::Center);
                }
                walk(*child);
            }
        };
        walk(segments);
        // Without this count the style checks would pass even if no label were found.
        EXPECT_EQ(labels, 3);
    };
    expectLabelsStyled();
    EXPECT_EQ(form->type(), 0);

    form->textView()->setText("Идея");
    auto requests = f.send(*form, 1);
    // Clears the alert of the first send, so that the next send waits for its own.
    takeAlerts();
    const Rect bounds = segments.bounds();
    auto tapSegment = [&](int i) {
        // Middle of segment i out of three: for i = 2 that is 2.5 / 3 of the width.
        f.driver.tap(segments.convertPointToView({bounds.width() * (i + 0.5) / 3, bounds.height() / 2}, nullptr));
    };
    tapSegment(2);
    EXPECT_EQ(segments.selectedSegmentIndex(), 2);
    EXPECT_EQ(form->type(), 2);
    // Checked again because a change of selection must not lose the label style.
    expectLabelsStyled();
    requests = f.send(*form, 2);
    takeAlerts();
    tapSegment(1);
    EXPECT_EQ(form->type(), 1);
    tapSegment(0);
    EXPECT_EQ(form->type(), 0);
    ASSERT_EQ(requests.size(), 2u);
    // The first was sent with category 0 and the second with category 2, and the bodies are still
    // the same.
    EXPECT_EQ(requests[0].body, requests[1].body);
}
