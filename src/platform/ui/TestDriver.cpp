/*
 * Turns a test's calls into the input a running window gets, and reads back what the window shows.
 * Finger calls go straight to the window's touch dispatch in window points, while mouse, wheel,
 * key and input-method calls become Qt events sent to its widget, handled before the call returns.
 * Time moves only through advance(), which drag() also uses between its moves. Rendering and the
 * alert and action sheet calls first run queued main-thread work, so they see its results.
 */
#include "platform/ui/TestDriver.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/foundation/MainThread.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/internal/ApplicationInternal.h"
#include "platform/ui/internal/FirstResponder.h"
#include "platform/ui/internal/QtInterop.h"
#include "platform/ui/internal/WindowImpl.h"

namespace platform::ui {

TestDriver::TestDriver(Device::Idiom idiom, double scale) {
    Device::configure(idiom, scale);
    // A manual clock that already runs is left alone, and ownsClock_ stays false, so the
    // destructor does not switch back a clock this driver did not set.
    if (!Clock::isManual()) {
        Clock::useManualClock();
        ownsClock_ = true;
    }
    ownedWindow_ = std::make_unique<Window>();
    window_ = ownedWindow_.get();
}

// The window is borrowed and must outlive the driver; device and clock stay as they are.
TestDriver::TestDriver(Window& window) : window_(&window) {}

TestDriver::~TestDriver() {
    // The driver's own window goes while the manual clock still runs; the real clock returns last.
    // For a borrowed window this does nothing, but the keyboard height is still set to 0.
    ownedWindow_.reset();
    keyboard::setHeight(0);
    if (ownsClock_) Clock::useRealClock();
}

void TestDriver::show(std::shared_ptr<ViewController> root) {
    window_->setRootViewController(std::move(root));
    window_->makeKeyAndVisible();
}

int TestDriver::press(const Point& point, int tapCount) {
    // Numbers count up and are not used again by this driver, so an old number cannot mean a newer
    // finger.
    int finger = nextFinger_++;
    window_->impl().touches.began({{finger, point, tapCount}});
    return finger;
}

std::vector<int> TestDriver::pressTogether(const std::vector<Point>& points) {
    std::vector<TouchDispatch::Input> inputs;
    std::vector<int> fingers;
    for (const auto& p : points) {
        fingers.push_back(nextFinger_++);
        inputs.push_back({fingers.back(), p, 1});
    }
    // One call for all the fingers, so they land together; repeated press() calls would hand them
    // over one by one.
    window_->impl().touches.began(inputs);
    return fingers;
}

void TestDriver::move(int finger, const Point& point) { window_->impl().touches.moved({{finger, point, 1}}); }

void TestDriver::release(int finger) {
    auto t = touch(finger);
    // A finger that is not down is ignored; otherwise it lifts where its touch last was.
    if (!t) return;
    release(finger, t->locationInView(nullptr));
}

void TestDriver::release(int finger, const Point& point) { window_->impl().touches.ended({{finger, point, 1}}); }

void TestDriver::cancel(int finger) { window_->impl().touches.cancelled({finger}); }

void TestDriver::tap(const Point& point, int tapCount) {
    // No clock time passes between landing and lifting.
    int f = press(point, tapCount);
    release(f, point);
}

int TestDriver::drag(const Point& from, const Point& to, double speed, bool lift) {
    const int finger = press(from);
    const double length = std::hypot(to.x - from.x, to.y - from.y);
    const double duration = speed > 0 ? length / speed : 0;
    // 100 points at 200 points per second take 0.5 s, so 30 moves. The tiny subtraction keeps a
    // rounding error just above a whole number from adding a move. A speed of 0 or less gives no
    // duration and a single move straight to the end.
    const int steps = std::max(1, int(std::ceil(duration * 60 - 1e-9)));
    for (int i = 1; i <= steps; ++i) {
        // Time passes before the move, so each move comes at the end of its interval and the last
        // one when the full duration is over.
        advance(duration / steps);
        const double f = double(i) / steps;
        move(finger, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
    }
    if (lift) release(finger, to);
    return finger;
}

std::shared_ptr<Touch> TestDriver::touch(int finger) const { return window_->impl().touches.touch(finger); }

void TestDriver::mouse(Mouse action, double x, double y) {
    QWidget* w = window_->impl().widget.get();
    const QPointF local(x, y);
    const QPointF global = w->mapToGlobal(local);
    QEvent::Type type = QEvent::MouseButtonPress;
    Qt::MouseButtons buttons = Qt::LeftButton;
    switch (action) {
        case Mouse::Press: type = QEvent::MouseButtonPress; break;
        case Mouse::DoubleClick: type = QEvent::MouseButtonDblClick; break;
        case Mouse::Move: type = QEvent::MouseMove; break;
        case Mouse::Release:
            type = QEvent::MouseButtonRelease;
            buttons = Qt::NoButton;
            break;
    }
    // Qt names the button that caused the event apart from those held after it: a move has no
    // causing button but the left one held, as in a drag, and a release has the left as cause and
    // none held.
    QMouseEvent event(type, local, local, global, action == Mouse::Move ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

void TestDriver::resizeWidget(int width, int height) {
    window_->impl().widget->resize(width, height);
    // Lets events queued by the resize be handled before the caller goes on.
    QCoreApplication::processEvents();
}

void TestDriver::wheel(const Point& point, double notches, bool sideways) {
    QWidget* w = window_->impl().widget.get();
    const double f = window_->impl().fitFactor();
    // From window points to widget pixels: with a factor of 1.5 and an offset of 20, point 100
    // lands at pixel 170.
    const QPointF local = window_->impl().fitOffset() + QPointF(point.x * f, point.y * f);
    // Qt counts 120 per notch, positive away from the user, hence the sign: 2 notches toward the
    // content's end give -240.
    const int delta = int(std::lround(-notches * 120));
    const QPoint angle = sideways ? QPoint(delta, 0) : QPoint(0, delta);
    QWheelEvent event(local, w->mapToGlobal(local), QPoint(), angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(w, &event);
}

namespace {
void sendKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}
}  // namespace

void TestDriver::typeText(const std::string& text) {
    QWidget* w = window_->impl().widget.get();
    const QString all = qt::string(text);
    for (qsizetype i = 0; i < all.size(); ++i) {
        // A character outside the basic plane takes two UTF-16 units, which must go out as one
        // key's text; half a pair is no character.
        const qsizetype length = all[i].isHighSurrogate() && i + 1 < all.size() ? 2 : 1;
        const QString one = all.mid(i, length);
        i += length - 1;
        // Printable ASCII has key codes of its own (the capital letter's); other scripts none.
        const char16_t c = one.size() == 1 ? one[0].toUpper().unicode() : 0;
        // For "a" the key is that of "A", 0x41, while the text stays "a"; no Shift is sent for
        // capitals either.
        sendKey(w, c >= 0x20 && c < 0x7f ? int(c) : Qt::Key_unknown, Qt::NoModifier, one);
    }
}

void TestDriver::pressKey(Key key, bool control) {
    int code = 0;
    QString text;
    switch (key) {
        case Key::Backspace: code = Qt::Key_Backspace; text = QStringLiteral("\b"); break;
        case Key::Delete: code = Qt::Key_Delete; text = QString(QChar(0x7f)); break;
        case Key::Left: code = Qt::Key_Left; break;
        case Key::Right: code = Qt::Key_Right; break;
        case Key::Up: code = Qt::Key_Up; break;
        case Key::Down: code = Qt::Key_Down; break;
        case Key::Home: code = Qt::Key_Home; break;
        case Key::End: code = Qt::Key_End; break;
        case Key::Enter: code = Qt::Key_Return; text = QStringLiteral("\r"); break;
        case Key::Tab: code = Qt::Key_Tab; text = QStringLiteral("\t"); break;
        case Key::Escape: code = Qt::Key_Escape; text = QString(QChar(0x1b)); break;
    }
    if (control) text.clear();  // Ctrl with a key gives no text
    sendKey(window_->impl().widget.get(), code, control ? Qt::ControlModifier : Qt::NoModifier, text);
}

void TestDriver::paste(const std::string& text) {
    // The clipboard is filled before the key goes out, since the key event is handled at once. Its
    // former contents are lost.
    QGuiApplication::clipboard()->setText(qt::string(text));
    sendKey(window_->impl().widget.get(), Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16)));
}

void TestDriver::commitText(const std::string& text) {
    QInputMethodEvent event;
    event.setCommitString(qt::string(text));
    QApplication::sendEvent(window_->impl().widget.get(), &event);
}

void TestDriver::composeText(const std::string& text) {
    const QString preedit = qt::string(text);
    // Puts the caret after the last composed character; the length of 1 makes it visible, as Qt
    // hides a caret of length 0.
    const QInputMethodEvent::Attribute caret(QInputMethodEvent::Cursor, int(preedit.size()), 1);
    QInputMethodEvent event(preedit, {caret});
    QApplication::sendEvent(window_->impl().widget.get(), &event);
}

bool TestDriver::inputMethodEnabled() const {
    QWidget* w = window_->impl().widget.get();
    return w->testAttribute(Qt::WA_InputMethodEnabled) && w->inputMethodQuery(Qt::ImEnabled).toBool();
}

Rect TestDriver::inputMethodCaretRect() const {
    const QRectF r = window_->impl().widget->inputMethodQuery(Qt::ImCursorRectangle).toRectF();
    return {r.x(), r.y(), r.width(), r.height()};
}

void TestDriver::setKeyboardHeight(double height) { keyboard::setHeight(height); }

std::vector<IndexPath> TestDriver::rowsOnScreen(TableView& table) {
    std::vector<IndexPath> out;
    // The part of the table inside the window, in window points. The table's own visible rows are
    // not enough, as the table may reach past the window's edge; a row partly inside counts.
    const Rect visible = table.convertRectToView(table.bounds(), nullptr).intersection(window_->bounds());
    for (const auto& ip : table.indexPathsForVisibleRows()) {
        const Rect r = table.convertRectToView(table.rectForRowAtIndexPath(ip), nullptr);
        if (r.intersects(visible)) out.push_back(ip);
    }
    return out;
}

Point TestDriver::centerOfRow(TableView& table, const IndexPath& row) {
    return table.convertPointToView(table.rectForRowAtIndexPath(row).center(), nullptr);
}

void TestDriver::advance(double seconds) {
    // Work queued earlier runs before the clock moves, so timers it starts get the whole time.
    MainThread::runPending();
    Clock::advance(seconds);
}

Bitmap TestDriver::render(double scale) {
    MainThread::runPending();
    // Zero or less means the window's own scale; a window 320 points wide at scale 2 gives 640
    // pixels.
    if (scale <= 0) scale = window_->scale();
    Bitmap bitmap(int(std::lround(window_->width() * scale)), int(std::lround(window_->height() * scale)), scale);
    window_->render(bitmap);
    return bitmap;
}

// Draws the whole window on each call; to compare many points of one picture, keep the result of
// render().
Bitmap::Pixel TestDriver::pixel(const Point& point) { return render().pixelAtPoint(point); }

bool TestDriver::alertVisible() const {
    // An alert asked for from another thread waits in the queue and would not count as visible
    // yet. So even this const query can run application code.
    MainThread::runPending();
    return Alert::isVisible();
}

Alert::Visible TestDriver::alert() const {
    MainThread::runPending();
    return Alert::visible();
}

bool TestDriver::answerAlert(int buttonIndex) {
    MainThread::runPending();
    return Alert::answer(buttonIndex);
}

bool TestDriver::actionSheetVisible() const {
    MainThread::runPending();
    return ActionSheet::isVisible();
}

ActionSheet::Visible TestDriver::actionSheet() const {
    MainThread::runPending();
    return ActionSheet::visible();
}

bool TestDriver::answerActionSheet(int buttonIndex) {
    MainThread::runPending();
    return ActionSheet::answer(buttonIndex);
}

void TestDriver::launchApplication() { lifecycle::launch(); }
void TestDriver::resignActive() { lifecycle::resignActive(); }
void TestDriver::becomeActive() { lifecycle::becomeActive(); }
void TestDriver::enterBackground() { lifecycle::enterBackground(); }
void TestDriver::enterForeground() { lifecycle::enterForeground(); }
void TestDriver::terminateApplication() { lifecycle::terminate(); }

}  // namespace platform::ui
