#pragma once
// Text on many lines that the user edits: a scroll view whose content is the text, wrapped at the
// view's width less the content insets. A tap makes an editable text view the first responder, when
// its delegate agrees, with the caret where the finger lifted; while it is, the keys and the input
// method edit it (Enter gives a new line) and the view scrolls to keep the caret in view. The
// content insets add room around the text: a view at its top shows the room above it. In an interface
// file its outlet "delegate" names the delegate.

#include <memory>
#include <string>

#include "platform/ui/Font.h"
#include "platform/ui/InterfaceConnectable.h"
#include "platform/ui/ScrollView.h"

namespace platform::ui {

class TextView;

class TextViewDelegate : public ScrollViewDelegate {
public:
    // Asked before the text view becomes the first responder; false keeps it from editing.
    virtual bool textViewShouldBeginEditing(TextView& /*textView*/) { return true; }
    // After each change of the text by the user (setText() tells nothing).
    virtual void textViewDidChange(TextView& /*textView*/) {}
};

class TextView : public ScrollView, public InterfaceConnectable {
public:
    explicit TextView(const Rect& frame = {});
    ~TextView() override;

    std::shared_ptr<TextViewDelegate> delegate() const;
    // Also the scroll view's delegate.
    void setDelegate(std::weak_ptr<TextViewDelegate> delegate);

    std::string text() const;
    void setText(const std::string& text);
    const Font& font() const;
    void setFont(const Font& font);
    Color textColor() const { return textColor_; }
    void setTextColor(const Color& color);
    bool isEditable() const { return editable_; }
    // A text view made read-only while editing resigns.
    void setEditable(bool editable);
    void setContentInset(const EdgeInsets& inset) override;
    bool isEditing() const;

    bool canBecomeFirstResponder() const override { return editable_; }
    bool becomeFirstResponder() override;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;
    void layoutSubviews() override;
    bool setOutlet(const std::string& name, const Reference& object) override;

private:
    struct Editing;
    class Content;
    // Lays the text out for the width and sizes the content to it.
    void relayout();
    // Keeps the offset within range, and the caret in view while editing.
    void settle();
    // After a change made by code or of the size: the layout, the offset, the caret and the input
    // method follow.
    void refresh();
    std::shared_ptr<Content> content_;
    std::unique_ptr<Editing> editing_;
    std::weak_ptr<TextViewDelegate> delegate_;
    Color textColor_ = Color::black();
    bool editable_ = true;
};

}  // namespace platform::ui
