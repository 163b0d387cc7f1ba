#pragma once
// Inside the UI layer only: each window's first responder, and the keyboard that follows it.

namespace platform::ui {

class View;
class Window;

namespace firstResponder {

View* of(Window& window);
// Makes `next` (nullptr: nobody) the window's first responder: the one before resigns and stops
// editing, the new one starts, and the keyboard shows or hides when a text input came or went.
// Answers whether `next` is the first responder afterwards.
bool change(Window& window, View* next);

}  // namespace firstResponder

namespace keyboard {

// The height the keyboard notifications give (0 on the desktop).
double height();
void setHeight(double height);
constexpr double kDuration = 0.25;

}  // namespace keyboard

}  // namespace platform::ui
