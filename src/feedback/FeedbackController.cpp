/*
 * Runs the feedback form from loading to sending. Loading the view fills the inputs from the user
 * defaults, sets the localized texts and starts listening for the keyboard; leaving the screen
 * stores the inputs again. Focus, keyboard and rotation events all end in
 * correctInterfaceForOrientation, which computes the phone layout from the orientation, the
 * keyboard height stored last and whether the message is being edited. Sending checks that there
 * is a message, escapes the texts and hands them to a FeedbackHttpRequest, which this controller
 * does not keep.
 */
#include "feedback/FeedbackController.h"

#include <initializer_list>

#include "core/base/SelectorTable.h"
#include "core/settings/LanguageHandler.h"
#include "core/statistics/CrashBreadcrumb.h"
#include "feedback/FeedbackHttpRequest.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Alert.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KeyboardInfo.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/SegmentLabel.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TextField.h"

using namespace platform::ui;
using platform::UserDefaults;

namespace {

std::string text(const char* key) { return LanguageHandler::manager().stringForKey(key); }

// One table serves both the actions named in the interface file, through connectAction, and the
// connection viewDidLoad makes itself. It is built on first use.
const SelectorTable<FeedbackController>& operations() {
    static const SelectorTable<FeedbackController> table = {
        {"sendFeedback:", &FeedbackController::sendFeedback},
        {"segmentIndexChanged:", &FeedbackController::segmentIndexChanged},
    };
    return table;
}

// Answers true whatever as<T>() gives, so a name listed in setOutlet never goes on to the base
// class, and an outlet may be empty. That is why the rest of the code tests each view before using
// it.
template <class T>
bool take(std::shared_ptr<T>& outlet, const InterfaceConnectable::Reference& object) {
    outlet = object.as<T>();
    return true;
}

}  // namespace

// make_shared needs a public constructor; the private Key marks it as meant for init. The
// controller must be owned by a shared_ptr, because shared_from_this() is used in viewDidLoad and
// connectAction.
std::shared_ptr<FeedbackController> FeedbackController::init() { return std::make_shared<FeedbackController>(Key{}); }

FeedbackController::FeedbackController(Key) : ViewController("FeedbackController") {}

// The keyboard observers added in viewDidLoad hold a plain this, so they must go before the object
// does.
FeedbackController::~FeedbackController() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

bool FeedbackController::setOutlet(const std::string& name, const Reference& object) {
    if (name == "background") return take(background_, object);
    if (name == "emailLabel") return take(emailLabel_, object);
    if (name == "emailFieldContainer") return take(emailFieldContainer_, object);
    if (name == "emailField") return take(emailField_, object);
    if (name == "nameLabel") return take(nameLabel_, object);
    if (name == "nameFieldContainer") return take(nameFieldContainer_, object);
    if (name == "nameField") return take(nameField_, object);
    if (name == "inputLabel") return take(inputLabel_, object);
    if (name == "textView") return take(textView_, object);
    if (name == "problemType") return take(problemType_, object);
    if (name == "sendButton") return take(sendButton_, object);
    if (name == "activityIndicator") return take(activityIndicator_, object);
    return ViewController::setOutlet(name, object);
}

bool FeedbackController::connectAction(Control& control, const std::string& operation, unsigned events) {
    return operations().connect(control, std::static_pointer_cast<FeedbackController>(shared_from_this()), operation,
                                events);
}

void FeedbackController::viewDidLoad() {
    ViewController::viewDidLoad();
    auto self = std::static_pointer_cast<FeedbackController>(shared_from_this());
    auto& defaults = UserDefaults::standard();
    // Missing views (a damaged file) leave their part of the form out.
    auto restore = [&](const char* key, const auto& input) {
        const std::string saved = defaults.stringForKey(key);
        if (input && !saved.empty()) input->setText(saved);
    };
    restore(kLastEmailKey, emailField_);
    restore(kLastNameKey, nameField_);
    restore(kLastMessageKey, textView_);

    // Plain View pointers let three outlets of different types share one list; get() on an empty
    // outlet gives null, which the loop skips.
    for (View* framed :
         std::initializer_list<View*>{emailFieldContainer_.get(), nameFieldContainer_.get(), textView_.get()}) {
        if (!framed) continue;
        framed->layer().setBorderColor(Color::rgb255(180, 180, 180, 0.5));
        framed->layer().setBorderWidth(1.0);
        framed->layer().setCornerRadius(10.0);
    }
    if (textView_) {
        // The message's font is the model for both one-line fields, so all three inputs look
        // alike. Without a text view they keep their own fonts.
        if (emailField_) emailField_->setFont(textView_->font());
        if (nameField_) nameField_->setFont(textView_->font());
        // Needed for textViewShouldBeginEditing to be called.
        textView_->setDelegate(self);
    }

    if (problemType_) {
        operations().connect(*problemType_, self, "segmentIndexChanged:", ControlEventValueChanged);
        problemType_->setTitle(text("INACCURACY"), 0);
        problemType_->setTitle(text("ERROR"), 1);
        problemType_->setTitle(text("WISH"), 2);
        adjustSegmentFont(*problemType_);
    }

    navigationItem().setTitle(text("FEEDBACK"));
    if (platform::Device::current().isTablet()) {
        if (background_) background_->setImage(Image::named("tableBg~ipad.png"));
    } else if (textView_) {
        // On a phone correctInterfaceForOrientation sets this frame outright, and automatic
        // resizing would change it again. A tablet keeps its mask, because that method does
        // nothing there.
        textView_->setAutoresizingMask(AutoresizingNone);
    }

    if (emailLabel_) emailLabel_->setText(text("BACK_MAIL"));
    if (emailField_) emailField_->setPlaceholder(text("FILL_IT"));
    if (nameLabel_) nameLabel_->setText(text("FEEDBACK_NAME"));
    if (nameField_) nameField_->setPlaceholder(text("ENTER_FEEDBACK_NAME"));
    if (inputLabel_) inputLabel_->setText(text("MESSAGE_TEXT"));
    if (sendButton_) {
        sendButton_->setTitle(text("SEND_MESSAGE"), ControlStateNormal);
        sendButton_->titleLabel().setTextAlignment(TextAlignment::Center);
    }

    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, kKeyboardWillShowNotification, nullptr,
                       [this](const platform::Notification& n) { keyboardWillShow(n); });
    center.addObserver(this, kKeyboardWillHideNotification, nullptr,
                       [this](const platform::Notification& n) { keyboardWillHide(n); });

    // Gives the phone its first layout. keyboardHeight_ is still 0 unless a keyboard notification
    // has come.
    correctInterfaceForOrientation(interfaceOrientation(), textView_ && textView_->isFirstResponder());
}

void FeedbackController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    CrashBreadcrumb::enter("Pelkora: Feedback controller");
}

void FeedbackController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    saveTexts();
}

// Called as the screen goes away, whether or not anything was sent, so a message already sent is
// restored at the next visit too.
void FeedbackController::saveTexts() {
    // An emptied field keeps the text saved before; the defaults are written out later.
    auto& defaults = UserDefaults::standard();
    auto save = [&](const char* key, const std::string& value) {
        if (!value.empty()) defaults.setString(key, value);
    };
    if (emailField_) save(kLastEmailKey, emailField_->text());
    if (nameField_) save(kLastNameKey, nameField_->text());
    if (textView_) save(kLastMessageKey, textView_->text());
}

bool FeedbackController::shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) {
    return isLandscape(orientation);
}

// Lays out for the orientation passed in, since interfaceOrientation() still names the old one
// before the turn.
void FeedbackController::willRotateToInterfaceOrientation(InterfaceOrientation orientation, double) {
    correctInterfaceForOrientation(orientation, textView_ && textView_->isFirstResponder());
}

void FeedbackController::correctInterfaceForOrientation(InterfaceOrientation orientation, bool textFieldActive) {
    if (platform::Device::current().isTablet() || !textView_) return;
    if (inputLabel_) {
        // The input label stands for the whole group: its alpha tells whether the fields are
        // already in the wanted state, and then none is touched. For example, with editing
        // starting and alpha 1, all five go to 0; a second call finds 0 and skips them. Without
        // that label nothing fades.
        const bool fade = textFieldActive ? inputLabel_->alpha() > 0 : inputLabel_->alpha() < 1;
        if (fade) {
            for (View* v :
                 std::initializer_list<View*>{inputLabel_.get(), emailLabel_.get(), emailFieldContainer_.get(),
                                              nameLabel_.get(), nameFieldContainer_.get()})
                if (v) v->setAlpha(textFieldActive ? 0 : 1);
        }
    }
    // The editing frames give the keyboard's height away from the bottom. With a keyboard of 216
    // points in portrait the message is 396 - 216 = 180 high; with one of 162 in landscape it is
    // 247 - 162 = 85. The resting frames do not depend on the keyboard.
    if (isPortrait(orientation))
        textView_->setFrame(textFieldActive ? Rect(20, 20, 280, 396 - keyboardHeight_) : Rect(20, 120, 280, 174));
    else
        textView_->setFrame(textFieldActive ? Rect(20, 20, 440, 247 - keyboardHeight_) : Rect(20, 145, 440, 38));
}

void FeedbackController::segmentIndexChanged(View*) {
    if (!problemType_) return;
    const int index = problemType_->selectedSegmentIndex();
    // An index other than 0 and 2 counts as 1, including the -1 of a control with nothing
    // selected.
    type_ = index == 2 ? 2 : index == 0 ? 0 : 1;
    adjustSegmentFont(*problemType_);
}

// Walks the view tree depth first and stops at each segment label, whose own subviews are not
// visited. Used after the titles are set and again after each change of selection.
void FeedbackController::adjustSegmentFont(View& view) {
    for (const auto& child : view.subviews()) {
        if (auto* label = dynamic_cast<SegmentLabel*>(child.get())) {
            label->setFont(Font::named("PTSans-Regular", 14));
            label->setAdjustsFontSizeToFitWidth(true);
            label->setTextAlignment(TextAlignment::Center);
        } else {
            adjustSegmentFont(*child);
        }
    }
}

// Only the message is required; name and address may be empty, and a message of spaces alone
// passes. The address is not checked here: the server may refuse it, and the request then shows
// the alert.
void FeedbackController::sendFeedback(View*) {
    const std::string message = textView_ ? textView_->text() : std::string();
    if (message.empty()) {
        Alert::show(text("ERROR"), text("ENTER_FEEDBACK"), text("OK"));
        if (sendButton_) sendButton_->setTitle(text("SEND_MESSAGE"), ControlStateNormal);
        return;
    }
    const std::string name = nameField_ ? nameField_->text() : std::string();
    const std::string email = emailField_ ? emailField_->text() : std::string();
    // The upload owns itself until it has told how it went; every tap sends again.
    FeedbackHttpRequest::initWithName(FeedbackHttpRequest::escape(name), FeedbackHttpRequest::escape(email),
                                      FeedbackHttpRequest::escape(message))
        ->request();
}

// At most one input has the focus, so the first match ends the search.
void FeedbackController::stopEditing() {
    if (emailField_ && emailField_->isFirstResponder())
        emailField_->resignFirstResponder();
    else if (textView_ && textView_->isFirstResponder())
        textView_->resignFirstResponder();
    else if (nameField_ && nameField_->isFirstResponder())
        nameField_->resignFirstResponder();
}

void FeedbackController::keyboardWillShow(const platform::Notification& notification) {
    navigationItem().setRightBarButtonItem(
        std::make_shared<BarButtonItem>(BarButtonSystemItem::Done, [weak = weak_from_this()] {
            if (auto self = weak.lock()) static_cast<FeedbackController&>(*self).stopEditing();
        }));
    const KeyboardInfo info = KeyboardInfo::from(notification);
    View::animate(info.duration, 0, info.curve, [&] {
        // Stored before the layout, which subtracts it. Both changes sit in the animation, with
        // the keyboard's own duration and curve, so the message moves along with it.
        keyboardHeight_ = info.bounds.height();
        correctInterfaceForOrientation(interfaceOrientation(), textView_ && textView_->isFirstResponder());
    });
}

// Passes false outright rather than asking the text view, which may still have the focus.
// keyboardHeight_ keeps its old value, which the resting frames do not use.
void FeedbackController::keyboardWillHide(const platform::Notification& notification) {
    navigationItem().setRightBarButtonItem(nullptr);
    const KeyboardInfo info = KeyboardInfo::from(notification);
    View::animate(info.duration, 0, info.curve, [&] { correctInterfaceForOrientation(interfaceOrientation(), false); });
}

// At this point the text view does not have the focus yet, so isFirstResponder() would give the
// resting layout; true is passed instead. The keyboard is already up for the address, and its
// stored height is used.
bool FeedbackController::textViewShouldBeginEditing(TextView&) {
    // The focus moves from the address to the message: lay out for the message now.
    if (emailField_ && emailField_->isFirstResponder())
        View::animate(View::kDefaultAnimationDuration,
                      [&] { correctInterfaceForOrientation(interfaceOrientation(), true); });
    return true;
}
