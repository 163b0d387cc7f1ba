#pragma once
// Drives the UI headless for tests (Qt's offscreen platform): a window at a chosen device, touches
// at window points, keys and input-method text, the manual clock, pictures of the window, answers to
// alerts and action sheets.

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Device.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/IndexPath.h"

namespace platform::ui {

class TableView;
class Touch;
class ViewController;
class Window;

class TestDriver {
public:
    // Configures the device, switches to the manual clock (until the driver ends) and makes a window.
    explicit TestDriver(Device::Idiom idiom = Device::Idiom::Pad, double scale = 1);
    // Drives a window that exists, on whatever clock runs (the test-script hook of the executable).
    explicit TestDriver(Window& window);
    ~TestDriver();
    TestDriver(const TestDriver&) = delete;
    TestDriver& operator=(const TestDriver&) = delete;

    Window& window() { return *window_; }
    // Makes the controller the window's root and shows the window.
    void show(std::shared_ptr<ViewController> root);

    // Fingers at window points. press() answers the finger's number.
    int press(const Point& point, int tapCount = 1);
    std::vector<int> pressTogether(const std::vector<Point>& points);
    void move(int finger, const Point& point);
    void release(int finger);
    void release(int finger, const Point& point);
    void cancel(int finger);
    void tap(const Point& point, int tapCount = 1);
    // A finger that lands at `from` and moves to `to` at `speed` points per second over clock time, a
    // move every 1/60 s, then lifts there at once unless `lift` is false. Answers the finger.
    int drag(const Point& from, const Point& to, double speed, bool lift = true);
    // The touch object of a finger that is down, or nullptr.
    std::shared_ptr<Touch> touch(int finger) const;

    // The desktop mouse on the window's widget, at widget pixels.
    enum class Mouse { Press, DoubleClick, Move, Release };
    void mouse(Mouse action, double x, double y);
    void resizeWidget(int width, int height);
    // Mouse wheel notches at a window point, through the window's widget; positive notches scroll
    // toward the content's end (down, or right when `sideways`).
    void wheel(const Point& point, double notches, bool sideways = false);

    // Keys on the window's widget, as the desktop sends them: typeText() presses and releases one key
    // per character, giving that character as its text (any script); pressKey() an editing key,
    // with Ctrl when asked; paste() puts plain text on the clipboard and presses Ctrl+V.
    enum class Key { Backspace, Delete, Left, Right, Up, Down, Home, End, Enter, Tab, Escape };
    void typeText(const std::string& text);
    void pressKey(Key key, bool control = false);
    void paste(const std::string& text);
    // The input method's events on the widget: text committed, or composed (shown at the caret,
    // not typed yet).
    void commitText(const std::string& text);
    void composeText(const std::string& text);
    // What the widget tells an input method: whether it takes text, and the caret's rectangle in
    // widget pixels.
    bool inputMethodEnabled() const;
    Rect inputMethodCaretRect() const;
    // The keyboard height that the keyboard notifications give, until the driver ends.
    void setKeyboardHeight(double height);

    // The rows of a table whose cells show in the window, in order, and a row's centre in window points.
    std::vector<IndexPath> rowsOnScreen(TableView& table);
    Point centerOfRow(TableView& table, const IndexPath& row);

    // Moves the manual clock: timers fire and animations step on the way; queued main-thread calls run.
    void advance(double seconds);

    // The window as on screen now, at the window's scale (or the one given).
    Bitmap render(double scale = 0);
    Bitmap::Pixel pixel(const Point& point);  // renders first

    bool alertVisible() const;
    Alert::Visible alert() const;
    // Runs queued calls (alerts requested from other threads), then presses the button.
    bool answerAlert(int buttonIndex);
    bool actionSheetVisible() const;
    ActionSheet::Visible actionSheet() const;
    bool answerActionSheet(int buttonIndex);

    // Application lifecycle as the window's focus and state would report it.
    void launchApplication();
    void resignActive();
    void becomeActive();
    void enterBackground();
    void enterForeground();
    void terminateApplication();

private:
    std::unique_ptr<Window> ownedWindow_;
    Window* window_ = nullptr;
    bool ownsClock_ = false;
    int nextFinger_ = 1;
};

}  // namespace platform::ui
