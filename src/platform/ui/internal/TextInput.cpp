/*
 * Turns keys, input-method events and taps into changes of the editor, and keeps a blinking caret
 * view where the editor's caret is. Such a change ends in edited(), which tells the subclass,
 * places the caret view and then has the window refresh the input method. The caret view shows
 * only between beginEditing() and endEditing(). Marked text, the input method's unfinished
 * composition, is taken into the text before a movement key or tap moves the caret and before
 * editing ends.
 */
#include "platform/ui/internal/TextInput.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethod>

#include "platform/foundation/Timer.h"
#include "platform/ui/View.h"
#include "platform/ui/internal/QtInterop.h"
#include "platform/ui/internal/WindowInternal.h"

namespace platform::ui {

namespace {
const Color kCaretColor = Color::rgb255(66, 107, 242);

// One character that is not a control character is enough, so "a\t" is text; an empty string, as a
// modifier key alone gives, is not.
bool isText(const QString& text) {
    for (QChar c : text)
        if (c.category() != QChar::Other_Control) return true;
    return false;
}
}  // namespace

TextInput::TextInput(View& view, View& caretHost, bool multiline)
    : editor(multiline), view_(view), caretHost_(caretHost), caret_(std::make_shared<View>()) {
    caret_->setBackgroundColor(kCaretColor);
    caret_->setUserInteractionEnabled(false);
    caret_->setHidden(true);
    caretHost_.addSubview(caret_);
}

TextInput::~TextInput() {
    // The timer's callback holds a bare this, so it must not fire after the destructor.
    if (blink_) blink_->invalidate();
}

void TextInput::beginEditing() {
    if (editing_) return;
    // Set before placing the caret, as placeCaretView() hides it when not editing.
    editing_ = true;
    placeCaretView();
    didBeginEditing();
}

void TextInput::endEditing() {
    if (!editing_) return;
    // Done while still editing, so the subclass hears didEdit(true) before didEndEditing().
    commitMarkedText();
    editing_ = false;
    // Stopped before the caret is hidden, or a later tick would show it again.
    if (blink_) blink_->invalidate();
    blink_.reset();
    caret_->setHidden(true);
    didEndEditing();
}

bool TextInput::keyPress(const QKeyEvent& event) {
    using Move = TextEditor::Move;
    const bool control = event.modifiers() & Qt::ControlModifier;
    auto move = [&](Move m) {
        // The composition belongs at the old caret, so it is committed before the move.
        commitMarkedText();
        editor.move(m);
        edited(false);
        return true;
    };
    switch (event.key()) {
        case Qt::Key_Backspace: edited(editor.deleteBackward()); return true;
        case Qt::Key_Delete: edited(editor.deleteForward()); return true;
        case Qt::Key_Left: return move(Move::Left);
        case Qt::Key_Right: return move(Move::Right);
        case Qt::Key_Up: return move(Move::Up);
        case Qt::Key_Down: return move(Move::Down);
        case Qt::Key_Home: return move(control ? Move::Start : Move::LineStart);
        case Qt::Key_End: return move(control ? Move::End : Move::LineEnd);
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // A field has no second line; its Enter does nothing.
            if (editor.isMultiline()) edited(editor.insert(QStringLiteral("\n")));
            return true;
        default: break;
    }
    if (event.matches(QKeySequence::Paste)) {
        // Plain text only; the editor turns a field's line breaks into spaces.
        edited(editor.insert(QGuiApplication::clipboard()->text()));
        return true;
    }
    // Checked after paste and the movement keys, which may themselves come with Control.
    if (control || (event.modifiers() & Qt::MetaModifier)) return false;
    // Keys that give control characters (Tab, Escape) are not text.
    if (!isText(event.text())) return false;
    edited(editor.insert(event.text()));
    return true;
}

void TextInput::inputMethod(const QInputMethodEvent& event) {
    bool changed = false;
    // The order matters: the replaced range goes first, then the committed text comes in, then the
    // new composition. The insert stands left of the ||, so it runs even when the removal already
    // changed the text.
    if (event.replacementLength() > 0) changed = editor.remove(event.replacementStart(), event.replacementLength());
    if (!event.commitString().isEmpty()) changed = editor.insert(event.commitString()) || changed;
    // Without a cursor attribute the caret stands at the composition's end: 3 for three
    // characters.
    int cursor = int(event.preeditString().size());
    for (const auto& a : event.attributes())
        if (a.type == QInputMethodEvent::Cursor) cursor = a.start;
    editor.setMarkedText(event.preeditString(), cursor);
    edited(changed);
}

QVariant TextInput::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
        case Qt::ImEnabled: return true;
        case Qt::ImFont: return qt::font(editor.font());
        // There is no selection, so anchor and cursor are the same position and the current
        // selection is empty.
        case Qt::ImCursorPosition:
        case Qt::ImAnchorPosition: return editor.caret();
        case Qt::ImSurroundingText: return editor.qtext();
        case Qt::ImCurrentSelection: return QString();
        case Qt::ImTextBeforeCursor: return editor.qtext().left(editor.caret());
        case Qt::ImTextAfterCursor: return editor.qtext().mid(editor.caret());
        case Qt::ImHints: return int(editor.isMultiline() ? Qt::ImhMultiLine : Qt::ImhNone);
        default: return {};
    }
}

Rect TextInput::caretRectInWindow() const {
    const Point o = textOrigin();
    return caretHost_.convertRectToView(editor.caretRect().offsetBy(o.x, o.y), nullptr);
}

void TextInput::placeCaret(const Point& point) {
    commitMarkedText();
    // Read after the commit, as didEdit() may have moved the origin. With the origin at (8, 4), a
    // tap at (20, 10) is (12, 6) to the editor.
    const Point o = textOrigin();
    editor.placeCaret(point - o);
    edited(false);
}

void TextInput::placeCaretView() {
    if (!editing_) {
        caret_->setHidden(true);
        return;
    }
    const Point o = textOrigin();
    caret_->setFrame(editor.caretRect().offsetBy(o.x, o.y));
    caret_->setHidden(false);
    restartBlink();
}

void TextInput::edited(bool textChanged) {
    // The subclass goes first: it may lay out or scroll, which changes the textOrigin() that the
    // caret's frame is computed from.
    didEdit(textChanged);
    placeCaretView();
    if (Window* w = view_.window()) textInputChanged(w);
}

void TextInput::commitMarkedText() {
    if (editor.markedText().isEmpty()) return;
    // Taken as typed here: an input method asked to commit may answer only later, twice over.
    const QString marked = editor.markedText();
    // Emptied before the reset, so the composition is no longer in the editor if the reset calls
    // back.
    editor.setMarkedText({}, 0);
    QGuiApplication::inputMethod()->reset();
    editor.insert(marked);
    // Not edited(): the callers place or hide the caret themselves right after.
    didEdit(true);
}

void TextInput::restartBlink() {
    // A new timer counts from now, so the caret stays visible for a full interval after the latest
    // edit.
    if (blink_) blink_->invalidate();
    blink_ = Timer::schedule(kBlinkInterval, true, [this] { caret_->setHidden(!caret_->isHidden()); });
}

}  // namespace platform::ui
