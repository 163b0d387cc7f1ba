#pragma once
// A web view on the test driver's window, a delegate that writes down what it hears, and waiting
// for the engine (which works in real time, beside the manual clock).

#include <QWebEngineView>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/testing/TestSupport.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/internal/WindowImpl.h"
#include "platform/web/WebView.h"
#include "RecordingDelegate.h"

namespace webtest {

using namespace platform::ui;
using platform::Device;

// Whether the pixel is within `tolerance` of the colour, per channel (0-255).
inline bool near(const Bitmap::Pixel& p, int r, int g, int b, int tolerance = 12) {
    return std::abs(int(p.red) - r) <= tolerance && std::abs(int(p.green) - g) <= tolerance &&
           std::abs(int(p.blue) - b) <= tolerance;
}

// A root screen whose view holds one web view, shown on a tablet window.
struct WebScreen {
    explicit WebScreen(const Rect& frame = Rect(100, 100, 400, 300), Device::Idiom idiom = Device::Idiom::Pad,
                       double scale = 1)
        : driver(idiom, scale) {
        controller = std::make_shared<ViewController>();
        controller->view()->setBackgroundColor(Color::rgb255(200, 200, 200));
        web = std::make_shared<WebView>(frame);
        controller->view()->addSubview(web);
        web->setDelegate(delegate);
        driver.show(controller);
        fullSize(driver);
    }

    // A small screen shrinks the window to fit; the tests count in its full pixels.
    static void fullSize(TestDriver& driver) {
        Window& w = driver.window();
        driver.resizeWidget(int(w.width() * w.scale()), int(w.height() * w.scale()));
    }

    // Loads and waits for the finish (or a failure).
    bool load(const std::string& address) {
        const size_t finished = delegate->count("finish");
        const size_t failed = delegate->errors.size();
        web->loadRequest(address);
        return platform::test::pumpUntil(
                   [&] { return delegate->count("finish") > finished || delegate->errors.size() > failed; }, 30) &&
               delegate->errors.size() == failed;
    }

    QWidget& windowWidget() { return *driver.window().impl().widget; }
    QWebEngineView* engineView() { return windowWidget().findChild<QWebEngineView*>(); }
    // Where the page's widget is, in the window widget's pixels.
    QRect nativeGeometry() {
        QWebEngineView* v = engineView();
        return v ? QRect(v->mapTo(&windowWidget(), QPoint(0, 0)), v->size()) : QRect();
    }
    bool nativeShown() {
        QWebEngineView* v = engineView();
        return v && v->isVisibleTo(&windowWidget()) && v->parentWidget() && v->parentWidget()->isVisible();
    }
    // Delivers the window's pending frame, in which it places its widgets, and the one it may ask for after.
    void settle() {
        platform::test::pumpMainLoop();
        platform::test::pumpMainLoop();
    }
    // The page as the window shows it, through render().
    Bitmap::Pixel pixel(const Point& p) { return driver.pixel(p); }
    // Waits for the engine to draw the colour at a window point (its first frame follows the load's end).
    bool waitForPixel(const Point& p, int r, int g, int b) {
        return platform::test::pumpUntil([&] { return near(pixel(p), r, g, b); }, 10);
    }

    TestDriver driver;
    std::shared_ptr<ViewController> controller;
    std::shared_ptr<WebView> web;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

}  // namespace webtest
