#pragma once
// Inside the UI layer only: a view's state, shared by the view, the animator and the compositor.

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace platform::ui {

class Image;
class ScrollInterceptor;
struct AnimationGroup;

// One animated property: it runs from `from` to the property's current model value.
struct PropertyAnimation {
    std::array<double, 2> from{};
    double begin = 0;
    double duration = 0;
    AnimationCurve curve = AnimationCurve::EaseInOut;
    std::shared_ptr<AnimationGroup> group;
};

enum AnimatedProperty { kAnimCenter = 0, kAnimSize = 1, kAnimAlpha = 2, kAnimCount = 3 };

enum class DrawState { Unknown, Draws, DoesNotDraw };

struct View::Impl {
    Point center;
    Rect bounds;
    View* superview = nullptr;
    std::vector<std::shared_ptr<View>> subviews;
    ViewController* controller = nullptr;  // the controller whose root view this is
    Window* hostWindow = nullptr;          // set on a window's root view only

    bool hidden = false;
    double alpha = 1;
    bool opaque = true;
    Color background = Color::clear();
    bool clips = false;
    int tag = 0;
    bool interaction = true;
    bool multipleTouch = false;
    unsigned autoresizing = AutoresizingNone;
    bool autoresizesSubviews = true;
    bool needsLayout = true;

    // Retained drawing.
    DrawState drawState = DrawState::Unknown;
    bool needsDisplay = true;
    bool redrawsOnResize = false;
    bool baseDrawCalled = false;
    std::shared_ptr<Image> contents;  // set directly (image views) or drawn (views that draw)
    bool contentsFromDraw = false;
    // Set on views that make their contents themselves (GL views): run in place of draw() when the
    // view was marked, before it is painted.
    std::function<void()> display;

    std::array<std::shared_ptr<PropertyAnimation>, kAnimCount> animations;

    // Scroll views: what watches the touches inside the view, and views painted over the
    // subviews (in bounds coordinates) that are not subviews themselves (scroll indicators).
    ScrollInterceptor* interceptor = nullptr;
    std::vector<std::shared_ptr<View>> overlays;
};

}  // namespace platform::ui
