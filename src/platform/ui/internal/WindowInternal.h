#pragma once
// Inside the UI layer only: what views, touches and alerts need of the windows.

namespace platform::ui {

class View;
class Window;

void requestRepaint(Window* window);
void requestRepaintOfAllWindows();
// Cancels the touches that a view (or one of its subviews) tracks, before it leaves its window.
void cancelTouchesInView(Window* window, View* view);
// The visible alert or action sheet changed (shown, answered): the key window shows the new one.
void alertQueueChanged();

}  // namespace platform::ui
