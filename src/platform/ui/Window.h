#pragma once
// The one window: the device's screen in points (tablet 1024 x 768, phone 480 x 320), landscape,
// shown in a desktop window of points x scale pixels. When that window is resized the content is
// scaled to fit and keeps its aspect ratio; the application always sees points.

#include <functional>
#include <memory>

#include "platform/ui/Geometry.h"
#include "platform/ui/InterfaceOrientation.h"

namespace platform::ui {

class Bitmap;
class View;
class ViewController;

class Window {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The window made key last (makeKeyAndVisible), or nullptr.
    static Window* keyWindow();

    void setRootViewController(std::shared_ptr<ViewController> controller);
    ViewController* rootViewController() const;
    void makeKeyAndVisible();
    bool isVisible() const;

    Rect bounds() const;    // (0, 0, width, height) in points
    double width() const;   // points
    double height() const;  // points
    double scale() const;   // pixels per point

    InterfaceOrientation interfaceOrientation() const;  // 3 at first
    // Turns to a landscape orientation that the visible screen accepts, with its will-rotate and
    // did-rotate calls; answers whether it turned. Portrait orientations are refused.
    bool rotateTo(InterfaceOrientation orientation);

    // The view that holds what the window shows: the root screen, modal screens, the alert panel.
    const std::shared_ptr<View>& rootView() const;

    // Draws the window as it is on screen now into a bitmap, at the bitmap's scale.
    void render(Bitmap& bitmap);

    // Runs once on the main thread, after the desktop window has painted its first frame; a callback
    // set after that runs at the next paint.
    void setFirstFramePainted(std::function<void()> callback);

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::ui
