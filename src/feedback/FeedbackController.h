#pragma once
// The screen on which the user writes to the application's maker: a name, a reply address, a category
// and a message, sent with one button. Its views come from the interface file "FeedbackController";
// what the user typed is kept in the user defaults between visits. On a phone the message grows into
// the room above the keyboard while it is edited, and the other fields fade out. The upload reports
// its own outcome (FeedbackHttpRequest). Main thread only.

#include <memory>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class ActivityIndicatorView;
class Button;
class ImageView;
class Label;
class SegmentedControl;
class TextField;
}  // namespace platform::ui

class FeedbackController : public platform::ui::ViewController, public platform::ui::TextViewDelegate {
    struct Key {};

public:
    // The saved texts in the user defaults.
    static constexpr const char* kLastNameKey = "lastFeedbackName";
    static constexpr const char* kLastEmailKey = "lastFeedbackEmail";
    static constexpr const char* kLastMessageKey = "lastFeedback";

    static std::shared_ptr<FeedbackController> init();
    explicit FeedbackController(Key);
    ~FeedbackController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(platform::ui::InterfaceOrientation orientation) override;
    void willRotateToInterfaceOrientation(platform::ui::InterfaceOrientation orientation, double duration) override;

    // The phone layout for an orientation, with the message being edited or not; nothing on a tablet.
    void correctInterfaceForOrientation(platform::ui::InterfaceOrientation orientation, bool textFieldActive);
    // The category control's value changed.
    void segmentIndexChanged(platform::ui::View* sender);
    // Gives every segment label below the view the form's font, fitted to its width and centred.
    static void adjustSegmentFont(platform::ui::View& view);
    // The send button's action.
    void sendFeedback(platform::ui::View* sender);
    // Ends editing of whichever input has it.
    void stopEditing();

    bool textViewShouldBeginEditing(platform::ui::TextView& textView) override;

    // 0 inaccuracy, 1 error, 2 wish; not sent.
    int type() const { return type_; }
    double keyboardHeight() const { return keyboardHeight_; }

    // The views of the interface file.
    const std::shared_ptr<platform::ui::ImageView>& background() const { return background_; }
    const std::shared_ptr<platform::ui::Label>& emailLabel() const { return emailLabel_; }
    const std::shared_ptr<platform::ui::View>& emailFieldContainer() const { return emailFieldContainer_; }
    const std::shared_ptr<platform::ui::TextField>& emailField() const { return emailField_; }
    const std::shared_ptr<platform::ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<platform::ui::View>& nameFieldContainer() const { return nameFieldContainer_; }
    const std::shared_ptr<platform::ui::TextField>& nameField() const { return nameField_; }
    const std::shared_ptr<platform::ui::Label>& inputLabel() const { return inputLabel_; }
    const std::shared_ptr<platform::ui::TextView>& textView() const { return textView_; }
    const std::shared_ptr<platform::ui::SegmentedControl>& problemType() const { return problemType_; }
    const std::shared_ptr<platform::ui::Button>& sendButton() const { return sendButton_; }
    const std::shared_ptr<platform::ui::ActivityIndicatorView>& activityIndicator() const { return activityIndicator_; }

    bool setOutlet(const std::string& name, const Reference& object) override;
    bool connectAction(platform::ui::Control& control, const std::string& operation, unsigned events) override;

private:
    void keyboardWillShow(const platform::Notification& notification);
    void keyboardWillHide(const platform::Notification& notification);
    void saveTexts();

    std::shared_ptr<platform::ui::ImageView> background_;
    std::shared_ptr<platform::ui::Label> emailLabel_;
    std::shared_ptr<platform::ui::View> emailFieldContainer_;
    std::shared_ptr<platform::ui::TextField> emailField_;
    std::shared_ptr<platform::ui::Label> nameLabel_;
    std::shared_ptr<platform::ui::View> nameFieldContainer_;
    std::shared_ptr<platform::ui::TextField> nameField_;
    std::shared_ptr<platform::ui::Label> inputLabel_;
    std::shared_ptr<platform::ui::TextView> textView_;
    std::shared_ptr<platform::ui::SegmentedControl> problemType_;
    std::shared_ptr<platform::ui::Button> sendButton_;
    std::shared_ptr<platform::ui::ActivityIndicatorView> activityIndicator_;
    int type_ = 0;
    double keyboardHeight_ = 0;
};
