#pragma once
// Inside the UI layer only: the editing side of a view that takes text (TextField, TextView). The
// window finds it through View::Impl::textInput: it tells it when its view becomes or stops being the
// first responder, and hands it the keys and input-method events of its widget.
//
// The caret is a thin view inside the caret host (the view the text is drawn in); it blinks on the
// platform clock and shows steadily for a moment after every edit.

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QVariant>

#include <memory>

#include "platform/ui/Geometry.h"
#include "platform/ui/internal/TextEditor.h"

namespace platform {
class Timer;
}

namespace platform::ui {

class View;

class TextInput {
public:
    static constexpr double kBlinkInterval = 0.5;

    TextInput(View& view, View& caretHost, bool multiline);
    virtual ~TextInput();
    TextInput(const TextInput&) = delete;
    TextInput& operator=(const TextInput&) = delete;

    TextEditor editor;

    bool isEditing() const { return editing_; }
    // The first responder changed.
    void beginEditing();
    void endEditing();

    // From the window's widget; a key answers whether it was used.
    bool keyPress(const QKeyEvent& event);
    void inputMethod(const QInputMethodEvent& event);
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const;
    Rect caretRectInWindow() const;

    // A tap at a point of the caret host: the caret goes there.
    void placeCaret(const Point& point);
    // Puts the caret view where the editor's caret is (after a change of layout); it shows steadily.
    void placeCaretView();

protected:
    // Where the editor's layout origin lies in the caret host.
    virtual Point textOrigin() const = 0;
    virtual void didBeginEditing() {}
    virtual void didEndEditing() {}
    // After the text or the caret changed through the keys, the input method or a tap.
    virtual void didEdit(bool textChanged) = 0;

private:
    void edited(bool textChanged);
    // Takes the input method's composition as typed before the caret moves away from it.
    void commitMarkedText();
    void restartBlink();

    View& view_;
    View& caretHost_;
    std::shared_ptr<View> caret_;
    std::shared_ptr<Timer> blink_;
    bool editing_ = false;
};

}  // namespace platform::ui
