#pragma once
// The VKontakte compose form: the status text in an editable text view, Cancel on the left of the
// navigation bar and "Отправить в ВКонтакте" on the right. The text view takes the keyboard when the
// form appears and is fitted above the keyboard. Presented modally inside a navigation controller.
// Main thread only.

#include <memory>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

class VKontakteSharer;

class VKontakteShareForm : public platform::ui::ViewController, public platform::ui::TextViewDelegate {
    struct Key {};

public:
    // With its two bar buttons.
    static std::shared_ptr<VKontakteShareForm> init();
    explicit VKontakteShareForm(Key) {}

    void loadView() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // The text view's height ends at the keyboard's top.
    void keyboardWillShow(const platform::Notification& notification);
    // Dismisses the form, animated.
    void close();
    // Sends a text of at least one character and closes; an empty one gets the kit's alert.
    void save();

    const std::shared_ptr<VKontakteSharer>& delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<VKontakteSharer> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<platform::ui::TextView>& textView() const { return textView_; }
    void setTextView(std::shared_ptr<platform::ui::TextView> textView) { textView_ = std::move(textView); }

private:
    std::shared_ptr<VKontakteSharer> delegate_;
    std::shared_ptr<platform::ui::TextView> textView_;
    platform::ObserverToken keyboardObserver_;
};
