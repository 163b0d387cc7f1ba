#include "platform/ui/TestDriver.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/foundation/MainThread.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/internal/ApplicationInternal.h"
#include "platform/ui/internal/WindowImpl.h"

namespace platform::ui {

TestDriver::TestDriver(Device::Idiom idiom, double scale) {
    Device::configure(idiom, scale);
    if (!Clock::isManual()) {
        Clock::useManualClock();
        ownsClock_ = true;
    }
    window_ = std::make_unique<Window>();
}

TestDriver::~TestDriver() {
    window_.reset();
    if (ownsClock_) Clock::useRealClock();
}

void TestDriver::show(std::shared_ptr<ViewController> root) {
    window_->setRootViewController(std::move(root));
    window_->makeKeyAndVisible();
}

int TestDriver::press(const Point& point, int tapCount) {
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
    window_->impl().touches.began(inputs);
    return fingers;
}

void TestDriver::move(int finger, const Point& point) { window_->impl().touches.moved({{finger, point, 1}}); }

void TestDriver::release(int finger) {
    auto t = touch(finger);
    if (!t) return;
    release(finger, t->locationInView(nullptr));
}

void TestDriver::release(int finger, const Point& point) { window_->impl().touches.ended({{finger, point, 1}}); }

void TestDriver::cancel(int finger) { window_->impl().touches.cancelled({finger}); }

void TestDriver::tap(const Point& point, int tapCount) {
    int f = press(point, tapCount);
    release(f, point);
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
    QMouseEvent event(type, local, local, global, action == Mouse::Move ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

void TestDriver::resizeWidget(int width, int height) {
    window_->impl().widget->resize(width, height);
    QCoreApplication::processEvents();
}

void TestDriver::advance(double seconds) {
    MainThread::runPending();
    Clock::advance(seconds);
}

Bitmap TestDriver::render(double scale) {
    MainThread::runPending();
    if (scale <= 0) scale = window_->scale();
    Bitmap bitmap(int(std::lround(window_->width() * scale)), int(std::lround(window_->height() * scale)), scale);
    window_->render(bitmap);
    return bitmap;
}

Bitmap::Pixel TestDriver::pixel(const Point& point) { return render().pixelAtPoint(point); }

bool TestDriver::alertVisible() const {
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

void TestDriver::launchApplication() { lifecycle::launch(); }
void TestDriver::resignActive() { lifecycle::resignActive(); }
void TestDriver::becomeActive() { lifecycle::becomeActive(); }
void TestDriver::enterBackground() { lifecycle::enterBackground(); }
void TestDriver::enterForeground() { lifecycle::enterForeground(); }
void TestDriver::terminateApplication() { lifecycle::terminate(); }

}  // namespace platform::ui
