/*
 * Checks that text inputs described in interface files come out with their properties, outlets,
 * events and delegate in place, and that they can then be typed into. Screen acts as the owner:
 * the loader hands it objects through setOutlet and actions through connectAction, and it logs
 * what the inputs later send. One test loads a file directly and sets its view by hand, the other
 * lets the controller load its form by name.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

using namespace platform;
using namespace platform::ui;

namespace {

// The source directory is joined on when compiling, so the data is found from whatever directory
// the tests are run in.
const std::string kData = AC_SOURCE_DIR "/tests/platform/ui/data";

Point centerInWindow(const View& v) { return v.convertPointToView(v.bounds().center(), nullptr); }

// The owner of a file with text inputs: keeps its text inputs' outlets, logs the field's editing and the text
// view's questions.
class Screen : public ViewController, public TextViewDelegate {
public:
    explicit Screen(std::string file = {}) : ViewController(std::move(file)) {}
    std::shared_ptr<TextField> field, emailField, nameField;
    std::shared_ptr<TextView> message, readOnly, textView;
    std::vector<std::string> log;

    bool setOutlet(const std::string& name, const Reference& object) override {
        // Maps an outlet's name to the member that should receive it; the pointers to members let
        // one line below fill whichever was found.
        std::map<std::string, std::shared_ptr<TextField>*> fields = {
            {"field", &field}, {"emailField", &emailField}, {"nameField", &nameField}};
        std::map<std::string, std::shared_ptr<TextView>*> views = {
            {"message", &message}, {"readOnly", &readOnly}, {"textView", &textView}};
        if (auto f = fields.find(name); f != fields.end()) *f->second = object.as<TextField>();
        else if (auto v = views.find(name); v != views.end()) *v->second = object.as<TextView>();
        else ViewController::setOutlet(name, object);  // the form's other views are not looked at
        return true;
    }
    // Instead of calling a method, logs the operation's name when one of the given events comes,
    // so the log shows which actions the file connected and in what order they ran.
    bool connectAction(Control& control, const std::string& operation, unsigned events) override {
        control.addTarget(this, [this, operation](Control&) { log.push_back(operation); }, events);
        return true;
    }
    bool textViewShouldBeginEditing(TextView&) override {
        log.push_back("should begin");
        return true;
    }
    void textViewDidChange(TextView& v) override { log.push_back("changed: " + v.text()); }
};

}  // namespace

TEST(TextInterfaceFile, FieldsAndTextViewsTakeTheirKeysEventsAndDelegate) {
    TestDriver driver(Device::Idiom::Phone);
    auto screen = std::make_shared<Screen>();
    // Must start before the load, so that complaints logged while reading the file are caught;
    // each one becomes a failure below.
    Log::Capture log;
    auto objects = InterfaceFile::loadFile(kData + "/interfaces/TextInputs.plist", screen);
    for (const auto& line : log.lines()) ADD_FAILURE() << line;
    // Stops the test here, because objects[0] and the outlets are used further down.
    ASSERT_EQ(objects.size(), 1u);
    ASSERT_TRUE(screen->field && screen->message && screen->readOnly);

    TextField& field = *screen->field;
    EXPECT_EQ(field.text(), "Имя");
    EXPECT_EQ(field.placeholder(), "Your name");
    EXPECT_EQ(field.font(), Font::named("PTSans-Regular", 15));
    EXPECT_EQ(field.textColor(), Color::rgb255(0, 0x50, 0x6A));
    EXPECT_EQ(field.textAlignment(), TextAlignment::Right);
    EXPECT_EQ(field.borderStyle(), TextBorderStyle::RoundedRect);
    TextView& message = *screen->message;
    EXPECT_EQ(message.text(), "Line one");
    EXPECT_EQ(message.font(), Font::system(13));
    EXPECT_EQ(message.textColor(), Color::rgb(1, 0, 0));
    EXPECT_EQ(message.contentInset(), (EdgeInsets{5, 5, 0, 0}));
    EXPECT_TRUE(message.isEditable());
    // The delegate is the owner passed to loadFile.
    EXPECT_EQ(message.delegate(), screen);
    EXPECT_FALSE(screen->readOnly->isEditable());

    screen->setView(objects[0]);
    driver.show(screen);
    // The text is aligned right, so a tap 10 points from the right edge falls at its end and the
    // "!" is added after the last letter.
    driver.tap(field.convertPointToView({field.bounds().maxX() - 10, 15}, nullptr));  // after the text
    driver.typeText("!");
    driver.tap(centerInWindow(message));
    // The tap in the middle may leave the caret elsewhere; this takes it to the end of the text.
    driver.pressKey(TestDriver::Key::End, true);
    driver.typeText("?");
    driver.tap(centerInWindow(*screen->readOnly));
    // Tapping the read-only view does not take the focus from the message.
    EXPECT_TRUE(message.isFirstResponder());
    EXPECT_EQ(field.text(), "Имя!");
    // The question comes before "ended:", since the field keeps the focus until the text view has
    // agreed. The change is logged with the text as it stands after the key.
    EXPECT_EQ(screen->log, (std::vector<std::string>{"began:", "changed:", "should begin", "ended:",
                                                     "changed: Line one?"}));
}

TEST(TextInterfaceFile, TheFeedbackFormFromTheBundleIsTypedInto) {
    TestDriver driver(Device::Idiom::Phone);
    // The name goes on to ViewController, which loads the form's view from it, so nothing is
    // loaded by hand here.
    auto screen = std::make_shared<Screen>("FeedbackController");
    driver.show(screen);
    // Checked after show, as the outlets are filled when the view is loaded.
    ASSERT_TRUE(screen->emailField && screen->nameField && screen->textView);
    EXPECT_EQ(screen->textView->delegate(), screen);

    driver.tap(centerInWindow(*screen->emailField));
    driver.commitText("почта@пример.рф");
    driver.tap(centerInWindow(*screen->nameField));
    driver.typeText("Аня");
    driver.tap(centerInWindow(*screen->textView));
    driver.typeText("Спасибо");
    EXPECT_EQ(screen->emailField->text(), "почта@пример.рф");
    EXPECT_EQ(screen->nameField->text(), "Аня");
    EXPECT_EQ(screen->textView->text(), "Спасибо");
    // First in the log, so typing into the two fields before it logged nothing.
    EXPECT_EQ(screen->log.front(), "should begin");
}
