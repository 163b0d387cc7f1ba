#pragma once
// Inside the UI layer only: what views, touches and alerts need of the windows.

namespace platform::ui {

class View;
class Window;

void requestRepaint(Window* window);
void requestRepaintOfAllWindows();
// Cancels the touches that a view (or one of its subviews) tracks, before it leaves its window.
void cancelTouchesInView(Window* window, View* view);
// Before a view leaves its window: it, or the subview of it that is the first responder, resigns.
void resignFirstResponderInView(Window* window, View* view);
// The first responder's text or caret changed: the input method asks anew.
void textInputChanged(Window* window);
// The visible alert or action sheet changed (shown, answered): the key window shows the new one.
void alertQueueChanged();

}  // namespace platform::ui
