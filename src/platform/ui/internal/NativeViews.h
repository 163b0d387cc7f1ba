#pragma once
// Inside the platform only: views whose picture a Qt widget of their own shows (the web view).
// Such a widget lies over the window's widget, where no painted view can cover it. So before every
// frame the window tells each one where its view is and whether a view drawn later overlaps it;
// while one does (or the view is partly transparent), the view shows a still picture in the tree
// and its widget hides.

#include <QPointF>

#include "platform/ui/Geometry.h"

class QImage;
class QPainter;
class QWidget;

namespace platform::ui {

class View;
class Window;

struct NativePlacement {
    Window* window = nullptr;  // nullptr: the view is on no window, or hidden, or fully transparent
    QWidget* windowWidget = nullptr;
    Rect frame;         // the view's bounds in window points, as on screen now
    Rect visible;       // the part of it that its clipping ancestors and the window leave
    double alpha = 0;   // the view's alpha times its ancestors'
    bool covered = false;  // a view drawn after it overlaps the visible part
    double fit = 1;        // window widget pixels per point
    QPointF offset;        // of the window's content in the widget, in pixels

    // Shown by the widget; otherwise by the still picture in the tree (when on a window at all).
    bool native() const { return window && !covered && alpha >= 0.999 && !visible.isEmpty(); }
    bool operator==(const NativePlacement& o) const;
};

class NativeView {
public:
    virtual ~NativeView() = default;
    virtual View& nativeHostView() = 0;
    // Before a frame of the window the view is on (and once more whenever that may have changed it).
    virtual void placeNativeView(const NativePlacement& placement) = 0;
    // The widget's picture now, at its size in pixels; transparent where the page is.
    virtual QImage nativePicture() = 0;
};

void addNativeView(NativeView* view);
void removeNativeView(NativeView* view);

// Places every native view; a window calls it before each frame.
void placeNativeViews();
// After the frame: whether a placement made now would differ (a view found out only while being
// drawn that it draws nothing), so the window draws one more frame.
bool nativePlacementsChanged();
// Window::render: the widgets shown on `window` drawn where they are; the painter is in window points.
void drawNativeViews(QPainter& painter, Window& window);

}  // namespace platform::ui
