#pragma once
// Inside the UI layer only: a view's state, shared by the view, the animator and the compositor.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/AffineTransform.h"
#include "platform/ui/BasicAnimation.h"
#include "platform/ui/Layer.h"
#include "platform/ui/View.h"

namespace platform::ui {

class Image;
class ScrollInterceptor;
class TextInput;
struct AnimationGroup;
struct FlipState;
struct Look;

// One animated property: it runs from `from` to the property's current model value.
struct PropertyAnimation {
    std::array<double, 2> from{};
    double begin = 0;
    double duration = 0;
    AnimationCurve curve = AnimationCurve::EaseInOut;
    std::shared_ptr<AnimationGroup> group;
};

// kAnimFlip is a flip transition: it has no value, only its time and group.
enum AnimatedProperty { kAnimCenter = 0, kAnimSize = 1, kAnimAlpha = 2, kAnimFlip = 3, kAnimCount = 4 };

enum class DrawState { Unknown, Draws, DoesNotDraw };

struct Layer::Animations {
    struct Running {
        std::string key;
        BasicAnimation animation;
        double begin = 0;
        bool ended = false;  // its did-stop was delivered
    };
    std::vector<Running> list;

    // The rotation shown now when a rotation animation runs or holds its end value.
    bool rotation(double now, double& angle) const;
    // Tells the delegate, later, that an animation stopped before its end (nothing once it ended).
    static void stopped(const BasicAnimation& animation, bool ended);
};

struct View::Impl {
    Point center;  // where the layer's anchor point lies in the superview
    Rect bounds;
    AffineTransform transform;
    View* superview = nullptr;
    std::vector<std::shared_ptr<View>> subviews;
    ViewController* controller = nullptr;  // the controller whose root view this is
    Window* hostWindow = nullptr;          // set on a window's root view only
    std::unique_ptr<Layer> layer;

    bool hidden = false;
    double alpha = 1;
    bool opaque = true;
    Color background = Color::clear();
    bool clips = false;
    int tag = 0;
    bool interaction = true;
    bool multipleTouch = false;
    bool exclusiveTouch = false;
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
    std::shared_ptr<FlipState> flip;  // while a flip transition runs
    std::shared_ptr<Look> look;       // what the view showed at the last frame it was drawn

    // Views that take text (text fields and text views): their editing, which the window's keys reach.
    TextInput* textInput = nullptr;
};

// Maps a view's bounds coordinates to its superview's, from model or presentation values:
// p -> center + transform(p - bounds origin - anchor point x size).
AffineTransform placementInSuperview(const View& view, bool presentation);
// Tells a view and its subviews that their window changed.
void windowChangedBelow(View& view);

}  // namespace platform::ui
