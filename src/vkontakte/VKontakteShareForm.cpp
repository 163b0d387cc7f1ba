/*
 * Shows a modal editor for a status text and hands the result to its delegate. init() builds the
 * form with its buttons, loadView() creates the text view, and the keyboard is watched from
 * viewDidAppear() until viewDidDisappear(). The send button runs save(), which calls the
 * delegate's sendForm() and then close(); the delegate reads the text back from the form. Cancel
 * goes straight to close().
 */
#include "vkontakte/VKontakteShareForm.h"

#include "platform/foundation/LocalizedStrings.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/KeyboardInfo.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "vkontakte/VKontakteSharer.h"

using platform::LocalizedStrings;
using namespace platform::ui;

std::shared_ptr<VKontakteShareForm> VKontakteShareForm::init() {
    auto form = std::make_shared<VKontakteShareForm>(Key{});
    // The form holds its buttons and they hold these callbacks, so a strong pointer here would
    // make a cycle that keeps the form alive.
    std::weak_ptr<VKontakteShareForm> weak = form;
    form->navigationItem().setLeftBarButtonItem(std::make_shared<BarButtonItem>(BarButtonSystemItem::Cancel, [weak] {
        if (auto self = weak.lock()) self->close();
    }));
    form->navigationItem().setRightBarButtonItem(std::make_shared<BarButtonItem>(
        "Отправить в ВКонтакте",
        [weak] {
            if (auto self = weak.lock()) self->save();
        },
        BarButtonItemStyle::Done));
    return form;
}

void VKontakteShareForm::loadView() {
    ViewController::loadView();
    const std::shared_ptr<View>& view = this->view();
    view->setBackgroundColor(Color::white());
    textView_ = std::make_shared<TextView>(view->bounds());
    textView_->setDelegate(std::static_pointer_cast<VKontakteShareForm>(shared_from_this()));
    textView_->setFont(Font::system(15));
    textView_->setContentInset(EdgeInsets{5, 5, 0, 0});
    textView_->setBackgroundColor(Color::white());
    textView_->setAutoresizesSubviews(true);
    textView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    view->addSubview(textView_);
}

void VKontakteShareForm::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    std::weak_ptr<VKontakteShareForm> weak = std::static_pointer_cast<VKontakteShareForm>(shared_from_this());
    // Observing starts before the text view takes focus: focus raises the keyboard, and its first
    // notification must not be missed.
    keyboardObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
        kKeyboardWillShowNotification, nullptr, [weak](const platform::Notification& notification) {
            if (auto self = weak.lock()) self->keyboardWillShow(notification);
        });
    textView_->becomeFirstResponder();
}

void VKontakteShareForm::viewDidDisappear(bool animated) {
    ViewController::viewDidDisappear(animated);
    // Ends the observation, so a keyboard raised for another screen no longer resizes this text
    // view.
    keyboardObserver_.reset();
}

// The screen's frame is portrait, as the phone reports it, but window points are upright in every
// orientation here, and no status bar takes room: the view's top is its y in the window.
void VKontakteShareForm::keyboardWillShow(const platform::Notification& notification) {
    const double keyboardHeight = KeyboardInfo::from(notification).bounds.size.height;
    const std::shared_ptr<View>& root = view();
    const double top = root->convertPointToView(Point{0, 0}, nullptr).y;
    const Rect screen = Screen::main().applicationFrame();
    // In landscape the portrait frame's width is the upright height: a 320 by 480 frame gives 320.
    const double screenHeight = isLandscape(Application::statusBarOrientation()) ? screen.width() : screen.height();
    // The gap below the view, which the keyboard covers first. With a screen height of 480, a top
    // of 44 and a view height of 400 it is 36; a keyboard of 216 leaves 400 - 216 + 36 = 220, and
    // 44 + 220 = 264 is the keyboard's top.
    const double fromBottom = screenHeight - (top + root->bounds().size.height);
    textView_->setFrame(
        Rect(0, 0, root->bounds().size.width, root->bounds().size.height - keyboardHeight + fromBottom));
}

void VKontakteShareForm::close() {
    if (NavigationController* navigation = navigationController()) navigation->dismissModalViewController(true);
    else dismissModalViewController(true);
}

void VKontakteShareForm::save() {
    if (textView_->text().empty()) {
        Alert::show(LocalizedStrings::get("Message is empty"),
                    LocalizedStrings::get("You must enter a message in order to post."),
                    LocalizedStrings::get("Close"));
        return;
    }
    auto self = shared_from_this();  // sending may present or dismiss screens
    // No result comes back from sendForm(), so the form closes whatever becomes of the sending.
    if (delegate_) delegate_->sendForm(*this);
    close();
}
