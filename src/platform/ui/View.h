#pragma once
// A rectangle on screen with ordered subviews. Frames are in the superview's points; a view is
// owned by its superview (make views with std::make_shared). UI on the main thread only.
//
// Drawing is retained: a view that overrides draw() is drawn into a cached backing image, again only
// after setNeedsDisplay(); when its size changes the cached image is stretched, not redrawn. Plain
// coloured views and image views are composited directly.
//
// A view may be turned, scaled and moved by its transform, about its layer's anchor point (the
// centre by default); drawing, hit testing and point conversion follow it, and its frame is then the
// upright box around it.

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/AffineTransform.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Responder.h"

namespace platform::ui {

class Canvas;
class Image;
class Layer;
class ViewController;
class Window;

// How a view follows a change of its superview's size.
enum AutoresizingMask : unsigned {
    AutoresizingNone = 0,
    AutoresizingFlexibleLeftMargin = 1 << 0,
    AutoresizingFlexibleWidth = 1 << 1,
    AutoresizingFlexibleRightMargin = 1 << 2,
    AutoresizingFlexibleTopMargin = 1 << 3,
    AutoresizingFlexibleHeight = 1 << 4,
    AutoresizingFlexibleBottomMargin = 1 << 5,
};

enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

// Which way a flip transition turns: from the left, the left edge comes towards the viewer.
enum class Transition { FlipFromLeft, FlipFromRight };

class View : public Responder, public std::enable_shared_from_this<View> {
public:
    explicit View(const Rect& frame = {});
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Geometry (the model values; inside an animation they jump to the end value at once).
    // With a transform other than the identity, setFrame() keeps the box's centre and gives the
    // bounds the size whose turned box has the frame's size, where one exists.
    Rect frame() const;
    virtual void setFrame(const Rect& frame);
    Rect bounds() const;
    void setBounds(const Rect& bounds);
    Point center() const;  // where the anchor point lies in the superview
    void setCenter(const Point& center);
    const AffineTransform& transform() const;
    void setTransform(const AffineTransform& transform);
    Layer& layer() const;

    // What is on screen now, also in the middle of an animation.
    Rect presentationFrame() const;
    Point presentationCenter() const;
    double presentationAlpha() const;
    // The transform with the turn of a running keyed rotation in place of its own.
    AffineTransform presentationTransform() const;
    bool hasAnimations() const;  // view animations and flips, not keyed layer animations

    // Hierarchy. Adding a view that has a superview moves it.
    View* superview() const;
    const std::vector<std::shared_ptr<View>>& subviews() const;
    void addSubview(std::shared_ptr<View> view);
    void insertSubview(std::shared_ptr<View> view, size_t index);  // index past the end appends
    void removeFromSuperview();
    void bringSubviewToFront(View* view);
    void sendSubviewToBack(View* view);
    bool isDescendantOf(const View* view) const;  // itself included
    Window* window() const;
    // After the view (or an ancestor) came into a window or left it; before didMoveToSuperview().
    virtual void didMoveToWindow() {}
    virtual void didMoveToSuperview() {}

    // Appearance.
    bool isHidden() const;
    void setHidden(bool hidden);
    double alpha() const;
    void setAlpha(double alpha);
    bool isOpaque() const;
    void setOpaque(bool opaque);
    Color backgroundColor() const;
    void setBackgroundColor(const Color& color);
    bool clipsToBounds() const;
    void setClipsToBounds(bool clips);
    int tag() const;
    void setTag(int tag);

    // Touches.
    bool isUserInteractionEnabled() const;
    void setUserInteractionEnabled(bool enabled);
    bool isMultipleTouchEnabled() const;
    void setMultipleTouchEnabled(bool enabled);
    // While this view tracks a touch no other view gets a new one, and it gets none while others do.
    bool exclusiveTouch() const;
    void setExclusiveTouch(bool exclusive);
    // The deepest visible, interactive view under a point in this view's coordinates; nullptr when
    // this view is hidden, nearly transparent (alpha below 0.01), takes no interaction or does not
    // contain the point. Later subviews are tried first.
    virtual View* hitTest(const Point& point);
    virtual bool pointInside(const Point& point) const;
    Responder* nextResponder() const override;
    // The controller whose root view this is, if any.
    ViewController* viewController() const;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool isFirstResponder() const override;

    // Layout: autoresizing follows a change of this view's size at once; layoutSubviews() runs
    // before the next frame is drawn after setNeedsLayout(), or at once with layoutIfNeeded().
    unsigned autoresizingMask() const;
    void setAutoresizingMask(unsigned mask);
    bool autoresizesSubviews() const;
    void setAutoresizesSubviews(bool autoresizes);
    void setNeedsLayout();
    void layoutIfNeeded();
    virtual void layoutSubviews() {}

    // Drawing.
    virtual void draw(Canvas& canvas);  // canvas.bounds() is the view's bounds
    void setNeedsDisplay();

    // Points between views of one window; nullptr names the window.
    Point convertPointToView(const Point& point, const View* view) const;
    Point convertPointFromView(const Point& point, const View* view) const;
    Rect convertRectToView(const Rect& rect, const View* view) const;
    Rect convertRectFromView(const Rect& rect, const View* view) const;

    // Animations: the frame, centre and alpha changes made inside `changes`, on any views, animate
    // from what is on screen to the new values after `delay`. A new animation of a property replaces
    // a running one from its present value; the replaced group then reports finished = false.
    // The completion runs once on the main thread, never inside animate() and never once a view the
    // group animated is destroyed.
    static constexpr double kDefaultAnimationDuration = 0.2;
    using Completion = std::function<void(bool finished)>;
    static void animate(double duration, double delay, AnimationCurve curve, const std::function<void()>& changes,
                        Completion completion = nullptr);
    static void animate(double duration, const std::function<void()>& changes, Completion completion = nullptr);

    // Flip transitions: what the view showed at the last frame (its whole subtree) turns about its
    // vertical axis, in perspective, into what it shows after `changes`. Frame and alpha changes made
    // in `changes` animate in the same group, and the completion waits for them too. A view outside
    // any window flips as well; a new flip of a turning view replaces it (finished = false).
    static void transition(View& view, Transition transition, double duration, AnimationCurve curve,
                           const std::function<void()>& changes, Completion completion = nullptr);
    // With the platform's default duration and curve.
    static void transition(View& view, Transition transition, const std::function<void()>& changes,
                           Completion completion = nullptr);

    struct Impl;
    Impl& impl() const { return *impl_; }

protected:
    // The picture shown stretched over the bounds (image views); nullptr shows none.
    void setContents(std::shared_ptr<Image> image);
    // A view whose drawing depends on its size redraws when its size changes.
    void setRedrawsOnResize(bool redraws);

private:
    friend class ViewController;
    void setSize(const Size& size);
    void resizeSubviews(const Size& oldSize);
    void markWindowDirty() const;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::ui
