/*
 * Implements a one-line text field on top of an editor that holds the text, the font and the
 * caret. Edits by the user arrive through the hooks of the nested input object, and changes by
 * code go through changed(); both adjust the sideways scroll first and then repaint. That scroll
 * is the state they share: follow() sets it and textOrigin() turns it into the place where the
 * text is drawn.
 */
#include "platform/ui/TextField.h"

#include <QPainterPath>

#include <algorithm>

#include "platform/ui/Touch.h"
#include "platform/ui/internal/QtInterop.h"
#include "platform/ui/internal/TextInput.h"
#include "platform/ui/internal/ViewInternal.h"
#include "platform/ui/internal/WindowInternal.h"

namespace platform::ui {

namespace {
constexpr double kRoundedInset = 8;  // between a rounded border and the text
constexpr double kCornerRadius = 6;
const Color kPlaceholderColor = Color::white(0.7);
const Color kBorderColor = Color::white(0.6);
}  // namespace

struct TextField::Editing final : TextInput {
    explicit Editing(TextField& field) : TextInput(field, field, false), field(field) {}

    TextField& field;
    // Stays 0 unless the field is being edited and the text is too wide.
    double scroll = 0;  // how far long text is moved left to keep the caret in view

    Point textOrigin() const override { return field.textOrigin(); }
    void didBeginEditing() override {
        follow();
        field.setNeedsDisplay();
        field.sendActions(ControlEventEditingDidBegin);
    }
    // Dropping the scroll shows long text from its start again.
    void didEndEditing() override {
        scroll = 0;
        field.setNeedsDisplay();
        field.sendActions(ControlEventEditingDidEnd);
    }
    void didEdit(bool textChanged) override {
        follow();
        field.setNeedsDisplay();
        // An edit that leaves the text as it was still scrolls and repaints, but sends no event.
        if (textChanged) field.sendActions(ControlEventEditingChanged);
    }

    // Moves long text so that the caret stays inside the text rectangle.
    void follow() {
        const Rect r = field.textRect();
        const Rect caret = editor.caretRect();
        // Leaves space for the caret itself, so it is not cut off at the right edge.
        const double room = r.width() - caret.width();
        const double width = editor.size().width;
        if (!isEditing() || width <= room) {
            scroll = 0;
            return;
        }
        // With a room of 98, a scroll of 0 and the caret at 120, the scroll becomes 22. If the
        // caret then goes back to 10, it would lie at -12, and the next line sets the scroll to
        // 10.
        if (caret.x() - scroll > room) scroll = caret.x() - room;
        if (caret.x() - scroll < 0) scroll = caret.x();
        // After a deletion the old scroll may be too large: text 110 wide in a room of 98 allows
        // at most 12. The early return above guarantees that the upper limit is not negative, as
        // std::clamp needs.
        scroll = std::clamp(scroll, 0.0, width - room);
    }
};

TextField::TextField(const Rect& frame) : Control(frame), editing_(std::make_unique<Editing>(*this)) {
    setOpaque(false);
    // Centered and right-aligned text and the border depend on the size.
    setRedrawsOnResize(true);
    impl().textInput = editing_.get();
}

// Clears the raw pointer before the members and base classes are destroyed, so that they do not
// find a dangling one.
TextField::~TextField() { impl().textInput = nullptr; }

std::string TextField::text() const { return editing_->editor.text(); }

void TextField::setText(const std::string& text) {
    editing_->editor.setText(text);
    changed();
}

void TextField::setPlaceholder(const std::string& placeholder) {
    placeholder_ = placeholder;
    setNeedsDisplay();
}

const Font& TextField::font() const { return editing_->editor.font(); }

void TextField::setFont(const Font& font) {
    editing_->editor.setFont(font);
    changed();
}

void TextField::setTextColor(const Color& color) {
    textColor_ = color;
    setNeedsDisplay();
}

void TextField::setTextAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    changed();
}

void TextField::setBorderStyle(TextBorderStyle style) {
    borderStyle_ = style;
    changed();
}

bool TextField::isEditing() const { return editing_->isEditing(); }

// After a change made by code: the text, the caret and the input method follow.
void TextField::changed() {
    // Comes before the caret view is placed, because the text's origin depends on the scroll.
    editing_->follow();
    editing_->placeCaretView();
    setNeedsDisplay();
    if (isFirstResponder()) textInputChanged(window());
}

Rect TextField::textRect() const {
    const Rect b = bounds();
    const double inset = borderStyle_ == TextBorderStyle::RoundedRect ? kRoundedInset : 0;
    // A rounded field 100 wide leaves 84 for the text, starting at 8; one narrower than 16 gets a
    // width of 0 and not a negative one.
    return {b.x() + inset, b.y(), std::max(0.0, b.width() - 2 * inset), b.height()};
}

Point TextField::textOrigin() const {
    const Rect r = textRect();
    const TextEditor& editor = editing_->editor;
    const double y = r.y() + (r.height() - editor.lineHeight()) / 2;
    const double width = editor.size().width;
    // Text too wide for the field ignores the alignment and starts at the left edge, less the
    // scroll.
    if (width > r.width()) return {r.x() - editing_->scroll, y};
    switch (alignment_) {
        case TextAlignment::Left: break;
        // In a rectangle from 8 to 92, text 40 wide starts at 30 when centered and at 52 when
        // aligned right.
        case TextAlignment::Center: return {r.x() + (r.width() - width) / 2, y};
        case TextAlignment::Right: return {r.maxX() - width, y};
    }
    return {r.x(), y};
}

void TextField::touchesEnded(const TouchSet& touches, const Event& event) {
    // Read before the base class handles the touch, since that call can end the tracking.
    const bool tracking = isTracking();
    const Point at = touches.front()->locationInView(this);
    Control::touchesEnded(touches, event);
    // Goes on only if this touch ended the tracking, and did so inside an enabled field.
    if (!tracking || isTracking() || !isEnabled() || !bounds().contains(at)) return;
    if (becomeFirstResponder()) editing_->placeCaret(at);
}

void TextField::layoutSubviews() {
    // A new width changes the room for the caret.
    editing_->follow();
    editing_->placeCaretView();
}

void TextField::draw(Canvas& canvas) {
    QPainter* p = canvas.impl().p();
    if (!p) return;
    const Rect b = bounds();
    if (borderStyle_ == TextBorderStyle::RoundedRect) {
        QPainterPath path;
        // Moved in by half the pen's width, so the line of width 1 falls within the bounds.
        path.addRoundedRect(qt::rect(b.insetBy(0.5, 0.5)), kCornerRadius, kCornerRadius);
        p->fillPath(path, Qt::white);
        p->setPen(QPen(qt::color(kBorderColor), 1));
        p->drawPath(path);
    }
    const Rect r = textRect();
    const TextEditor& editor = editing_->editor;
    p->save();
    // Keeps scrolled text out of the side insets; intersecting preserves any clip already set.
    p->setClipRect(qt::rect(Rect(r.x(), b.y(), r.width(), b.height())), Qt::IntersectClip);
    // Marked text, which the input method is still composing, also hides the placeholder.
    if (editor.isEmpty() && editor.markedText().isEmpty()) {
        if (!placeholder_.empty()) {
            TextStyle style;
            style.alignment = alignment_;
            // The same height as in textOrigin(), so the line does not jump when typing begins.
            const double y = r.y() + (r.height() - editor.lineHeight()) / 2;
            canvas.drawText(placeholder_, Rect(r.x(), y, r.width(), editor.lineHeight()), editor.font(),
                            kPlaceholderColor, style);
        }
    } else {
        p->setPen(qt::color(textColor_));
        editor.draw(*p, textOrigin());
    }
    p->restore();
}

}  // namespace platform::ui
