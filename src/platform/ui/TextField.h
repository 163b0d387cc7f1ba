#pragma once
// A one-line text input. A tap makes it the first responder with the caret where the finger lifted;
// while it is, the keys and the input method edit it (Enter does nothing, line breaks pasted in become
// spaces). The placeholder shows, grey, while the text is empty. Text longer than the field moves
// sideways to keep the caret in view while editing and shows from its start otherwise.
//
// Events: editing did begin (it became the first responder), editing changed (the user changed the
// text; setText() sends nothing), editing did end (it resigned).

#include <memory>
#include <string>

#include "platform/ui/Canvas.h"
#include "platform/ui/Control.h"

namespace platform::ui {

enum class TextBorderStyle { None, RoundedRect };

class TextField : public Control {
public:
    explicit TextField(const Rect& frame = {});
    ~TextField() override;

    std::string text() const;
    void setText(const std::string& text);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(const std::string& placeholder);
    const Font& font() const;
    void setFont(const Font& font);
    Color textColor() const { return textColor_; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    TextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(TextBorderStyle style);
    bool isEditing() const;

    bool canBecomeFirstResponder() const override { return isEnabled(); }
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void draw(Canvas& canvas) override;
    void layoutSubviews() override;

private:
    struct Editing;
    Rect textRect() const;
    // Where the text's first line begins, in the field.
    Point textOrigin() const;
    void changed();
    std::unique_ptr<Editing> editing_;
    std::string placeholder_;
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Left;
    TextBorderStyle borderStyle_ = TextBorderStyle::None;
};

}  // namespace platform::ui
