#include "platform/ui/internal/FirstResponder.h"

#include <QGuiApplication>
#include <QInputMethod>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/KeyboardInfo.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/internal/TextInput.h"
#include "platform/ui/internal/ViewInternal.h"
#include "platform/ui/internal/WindowImpl.h"
#include "platform/ui/internal/WindowInternal.h"

namespace platform::ui {

namespace {
double gKeyboardHeight = 0;

TextInput* textInputOf(View* view) { return view ? view->impl().textInput : nullptr; }

// Shows the keyboard while the first responder takes text, hides it otherwise.
void syncKeyboard(Window& window) {
    Window::Impl& w = window.impl();
    const bool wanted = textInputOf(firstResponder::of(window)) != nullptr;
    if (wanted == w.keyboardShown) return;
    w.keyboardShown = wanted;
    KeyboardInfo info;
    info.bounds = Rect(0, 0, window.width(), gKeyboardHeight);
    info.duration = keyboard::kDuration;
    info.curve = AnimationCurve::EaseInOut;
    const Value userInfo = info.userInfo();
    auto& center = NotificationCenter::defaultCenter();
    center.post(wanted ? kKeyboardWillShowNotification : kKeyboardWillHideNotification, nullptr, userInfo);
    // An observer of the first may already have turned the keyboard back.
    if (w.keyboardShown != wanted) return;
    center.post(wanted ? kKeyboardDidShowNotification : kKeyboardDidHideNotification, nullptr, userInfo);
}

// The widget takes input-method text only while a text input is the first responder.
void syncInputMethod(Window& window) {
    QWidget* widget = window.impl().widget.get();
    if (!widget) return;
    QGuiApplication::inputMethod()->reset();
    widget->setAttribute(Qt::WA_InputMethodEnabled, textInputOf(firstResponder::of(window)) != nullptr);
    if (widget->hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImQueryAll);
}

bool changeTo(Window& window, View* next, bool force) {
    Window::Impl& w = window.impl();
    auto old = w.firstResponder.lock();
    if (old.get() == next) return true;
    if (old && !force && !old->canResignFirstResponder()) return false;
    std::shared_ptr<View> incoming = next ? next->weak_from_this().lock() : nullptr;
    if (next && !incoming) return false;  // not owned by a shared_ptr: its lifetime cannot be followed
    w.firstResponder = incoming;
    if (TextInput* t = textInputOf(old.get())) t->endEditing();
    // Unless the one before handed the place on while it stopped editing.
    if (incoming && w.firstResponder.lock() == incoming)
        if (TextInput* t = textInputOf(incoming.get())) t->beginEditing();
    syncInputMethod(window);
    syncKeyboard(window);
    return w.firstResponder.lock() == incoming;
}
}  // namespace

View* firstResponder::of(Window& window) { return window.impl().firstResponder.lock().get(); }

bool firstResponder::change(Window& window, View* next) { return changeTo(window, next, false); }

void resignFirstResponderInView(Window* window, View* view) {
    if (!window) return;
    View* current = firstResponder::of(*window);
    if (current && current->isDescendantOf(view)) changeTo(*window, nullptr, true);
}

void textInputChanged(Window* window) {
    if (window && window->impl().widget && window->impl().widget->hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
}

double keyboard::height() { return gKeyboardHeight; }
void keyboard::setHeight(double height) { gKeyboardHeight = height; }

}  // namespace platform::ui
