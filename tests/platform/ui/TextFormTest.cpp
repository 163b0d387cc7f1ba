/*
 * Runs a whole form on a phone-sized window, from the first tap to the Done button. Form is the
 * controller: keyboard notifications and the text view's question lead to correctInterface, which
 * places the message and fades the rest, while the Done button leads through stopEditing to a
 * resign and so to will hide. The test finds views by their place in the window, advances the
 * clock past each animation, and at the end compares texts, layout and the order of events. The
 * form has to be shown before its inputs exist, because viewDidLoad makes them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardInfo.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

using namespace platform;
using namespace platform::ui;
using Key = TestDriver::Key;

namespace {

// A form laid out as the feedback screen is on a phone: the e-mail and name fields in framed
// containers with their captions, the message below. While the message is edited the captions and
// fields fade out and the message grows to fill the room above the keyboard; a Done button on the
// navigation bar ends the editing.
class Form : public ViewController, public TextViewDelegate {
public:
    std::shared_ptr<Label> emailLabel, nameLabel, inputLabel;
    std::shared_ptr<View> emailFieldContainer, nameFieldContainer;
    std::shared_ptr<TextField> emailField, nameField;
    std::shared_ptr<TextView> textView;
    // Taken from the last will show. It stays set after the keyboard hides, which does no harm
    // because the resting layout does not use it.
    double keyboardHeight = 0;
    std::vector<std::string> log;

    void viewDidLoad() override {
        view()->setBackgroundColor(Color::white());
        auto caption = [&](const Rect& frame) {
            auto label = std::make_shared<Label>(frame);
            view()->addSubview(label);
            return label;
        };
        // Makes a container and a field inside it, and hands the container back through the second
        // parameter. The field's frame is relative to the container: a width of 210 leaves 190,
        // with 10 points free on each side.
        auto field = [&](const Rect& frame, std::shared_ptr<View>& container) {
            container = std::make_shared<View>(frame);
            view()->addSubview(container);
            auto f = std::make_shared<TextField>(Rect(10, 5, frame.width() - 20, 24));
            container->addSubview(f);
            return f;
        };
        emailLabel = caption(Rect(20, 6, 210, 20));
        emailField = field(Rect(20, 28, 210, 34), emailFieldContainer);
        nameLabel = caption(Rect(250, 6, 210, 20));
        nameField = field(Rect(250, 28, 210, 34), nameFieldContainer);
        inputLabel = caption(Rect(20, 118, 440, 22));
        textView = std::make_shared<TextView>(Rect(20, 145, 440, 38));
        view()->addSubview(textView);
        // shared_from_this needs the form to be owned by a shared_ptr already, so it must be made
        // with make_shared and not on the stack. The cast crosses from the controller side to the
        // delegate side of the same object.
        textView->setDelegate(std::dynamic_pointer_cast<TextViewDelegate>(shared_from_this()));
        emailField->setPlaceholder("address");
        auto& center = NotificationCenter::defaultCenter();
        // Registering under this lets the destructor drop both observers with one call.
        center.addObserver(this, kKeyboardWillShowNotification, nullptr,
                           [this](const Notification& n) { keyboardWillShow(n); });
        center.addObserver(this, kKeyboardWillHideNotification, nullptr,
                           [this](const Notification& n) { keyboardWillHide(n); });
        // Sets the resting layout through the same code that later restores it.
        correctInterface(false);
    }
    // The observers hold a bare pointer to the form, so they must go before it does; a later
    // notification would otherwise call into a destroyed object.
    ~Form() override { NotificationCenter::defaultCenter().removeObserver(this); }

    // Asked while the previous input still has the focus. Coming from the e-mail the keyboard is
    // already up and no will show follows, so the room for the message must be made here, with the
    // height noted earlier. With no input focused, will show does that work.
    bool textViewShouldBeginEditing(TextView&) override {
        log.push_back(emailField->isFirstResponder() ? "should begin, from the e-mail" : "should begin");
        if (emailField->isFirstResponder())
            View::animate(View::kDefaultAnimationDuration, [&] { correctInterface(true); });
        return true;
    }

    // One input at a time has the focus, so the order of these checks does not matter. With none
    // focused, nothing happens.
    void stopEditing() {
        if (emailField->isFirstResponder())
            emailField->resignFirstResponder();
        else if (textView->isFirstResponder())
            textView->resignFirstResponder();
        else if (nameField->isFirstResponder())
            nameField->resignFirstResponder();
    }

private:
    void keyboardWillShow(const Notification& n) {
        log.push_back("will show");
        // Put up anew at each will show and taken away at will hide, so the button is there just
        // while the keyboard is.
        navigationItem().setRightBarButtonItem(
            std::make_shared<BarButtonItem>(BarButtonSystemItem::Done, [this] { stopEditing(); }));
        const KeyboardInfo info = KeyboardInfo::from(n);
        View::animate(info.duration, 0, info.curve, [&] {
            // The height must be stored before the layout is corrected, as the message's frame is
            // worked out from it.
            keyboardHeight = info.bounds.height();
            // The input taking the focus is already first responder here, so this is true for the
            // message and false for the two fields, which stay in view.
            correctInterface(textView->isFirstResponder());
        });
    }
    void keyboardWillHide(const Notification& n) {
        log.push_back("will hide");
        navigationItem().setRightBarButtonItem(nullptr);
        const KeyboardInfo info = KeyboardInfo::from(n);
        View::animate(info.duration, 0, info.curve, [&] { correctInterface(false); });
    }
    void correctInterface(bool active) {
        for (View* v : std::initializer_list<View*>{inputLabel.get(), emailLabel.get(), emailFieldContainer.get(),
                                                    nameLabel.get(), nameFieldContainer.get()})
            v->setAlpha(active ? 0 : 1);
        // While editing, the message starts at 20 and its height gives way to the keyboard: with
        // 162 points, 247 - 162 = 85. At rest it is one low box under its caption.
        textView->setFrame(active ? Rect(20, 20, 440, 247 - keyboardHeight) : Rect(20, 145, 440, 38));
    }
};

// The right-most button on the navigation bar.
Button* barButton(View& view, Button* best = nullptr) {
    // Walks the whole tree, handing the best button so far down into each child and taking it
    // back. Null comes back when no button qualifies.
    for (const auto& child : view.subviews()) {
        if (auto* b = dynamic_cast<Button*>(child.get())) {
            const Rect f = b->convertRectToView(b->bounds(), nullptr);
            // Only a button that ends within the top 32 points of the window counts as one on the
            // bar. Of two at the same x the first found stays, since the comparison is strict.
            if (f.maxY() <= 32 && (!best || f.x() > best->convertRectToView(best->bounds(), nullptr).x())) best = b;
        }
        best = barButton(*child, best);
    }
    return best;
}

// Taps are given in window points, while the inputs lie nested in containers.
Point centerInWindow(const View& v) { return v.convertPointToView(v.bounds().center(), nullptr); }

}  // namespace

TEST(TextForm, AFormIsFilledInAndLeftWithTheDoneButton) {
    TestDriver driver(Device::Idiom::Phone);
    driver.setKeyboardHeight(162);
    auto form = std::make_shared<Form>();
    driver.show(std::make_shared<NavigationController>(form));
    driver.advance(1);
    std::vector<std::string> notes;
    // Held to the end of the test, so that the hide notifications are recorded as well.
    ObserverToken tokens[4];
    int i = 0;
    for (const char* name : {kKeyboardWillShowNotification, kKeyboardDidShowNotification, kKeyboardWillHideNotification,
                             kKeyboardDidHideNotification})
        tokens[i++] = NotificationCenter::defaultCenter().addObserver(
            name, nullptr, [&](const Notification& n) { notes.push_back(n.name); });

    driver.tap(centerInWindow(*form->nameField));
    driver.typeText("Иван Петров");
    driver.tap(centerInWindow(*form->emailField));
    // Committed in one piece, as an input method does, where the name was typed key by key.
    driver.commitText("иван@пример.рф");
    driver.advance(0.5);
    EXPECT_EQ(form->textView->frame(), Rect(20, 145, 440, 38));  // the fields stay in view

    // From the e-mail to the message: the keyboard stays, the form makes room for the message.
    driver.tap(centerInWindow(*form->textView));
    ASSERT_TRUE(form->textView->isFirstResponder());
    // Lets the change of layout finish before the frame and alpha are read.
    driver.advance(0.5);
    EXPECT_EQ(form->textView->frame(), Rect(20, 20, 440, 85));
    EXPECT_EQ(form->emailFieldContainer->alpha(), 0);
    driver.typeText("Привет!");
    driver.pressKey(Key::Enter);
    driver.commitText("Как дела?");

    driver.render();  // the bar lays its buttons out
    Button* done = barButton(*driver.window().rootView());
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->title(), LocalizedStrings::get("PLATFORM_BAR_DONE"));
    // The tap runs stopEditing, the text view resigns, and will hide then restores the layout and
    // removes the button.
    driver.tap(centerInWindow(*done));
    driver.advance(0.5);
    EXPECT_FALSE(form->textView->isFirstResponder());
    EXPECT_EQ(form->textView->frame(), Rect(20, 145, 440, 38));
    EXPECT_EQ(form->emailFieldContainer->alpha(), 1);
    driver.render();
    // The search that found Done before now finds nothing, so the button has really left the bar.
    EXPECT_EQ(barButton(*driver.window().rootView()), nullptr);

    EXPECT_EQ(form->nameField->text(), "Иван Петров");
    EXPECT_EQ(form->emailField->text(), "иван@пример.рф");
    EXPECT_EQ(form->textView->text(), "Привет!\nКак дела?");
    // A single will show for three focused inputs: moving between them keeps the keyboard up. The
    // question from the message came while the e-mail still had the focus.
    EXPECT_EQ(form->log, (std::vector<std::string>{"will show", "should begin, from the e-mail", "will hide"}));
    EXPECT_EQ(notes, (std::vector<std::string>{kKeyboardWillShowNotification, kKeyboardDidShowNotification,
                                               kKeyboardWillHideNotification, kKeyboardDidHideNotification}));
}
