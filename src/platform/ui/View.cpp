/*
 * Keeps the tree of views and the geometry that hangs on it. A frame is not stored but computed
 * from centre, size, anchor point and transform. The centre, size and alpha setters store the end
 * value at once, and inside an animation block first record a start value with the Animator. A
 * size change runs down the tree through autoresizing, while layoutSubviews() waits for
 * layoutIfNeeded(). Points are converted by climbing to the root and coming down again. Parents
 * own their subviews through shared pointers; the way back is a raw pointer that must be kept in
 * step.
 */
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/internal/Animator.h"
#include "platform/ui/internal/FirstResponder.h"
#include "platform/ui/internal/ViewInternal.h"
#include "platform/ui/internal/WindowInternal.h"

namespace platform::ui {

View::View(const Rect& frame) : impl_(std::make_unique<Impl>()) {
    impl_->layer = std::make_unique<Layer>(*this);
    impl_->center = frame.center();
    impl_->bounds = Rect(0, 0, frame.width(), frame.height());
}

View::~View() {
    // Subviews may live on through other references, so their raw pointer to this view has to go.
    for (auto& child : impl_->subviews) child->impl_->superview = nullptr;
}

// --- geometry ---

namespace {
// The upright box around a view of a size whose anchor point lies at `center`.
Rect boxAround(const Point& center, const Size& s, const Point& anchor, const AffineTransform& t) {
    // The anchor is a fraction of the size: 100 x 40 with anchor (0.5, 0.5) starts at (-50, -20).
    // With the anchor at zero the transform turns and scales about it, and the move to the centre
    // comes last.
    const Rect local(-anchor.x * s.width, -anchor.y * s.height, s.width, s.height);
    if (t.isIdentity()) return local.offsetBy(center.x, center.y);
    return t.apply(local).offsetBy(center.x, center.y);
}

Size presentedSize(const View& view) {
    const Size model = view.impl().bounds.size;
    auto s = Animator::presented(view, kAnimSize, {model.width, model.height});
    return {s[0], s[1]};
}

// A point in the superview's bounds coordinates to the view's, and back (model values).
Point fromSuperview(const View& view, const Point& p) {
    const auto& im = view.impl();
    // With frame origin (10, 20) and bounds origin (0, 5), the point (15, 30) becomes (5, 15). The
    // frame's origin serves only without a transform; a turned view's box corner is not its own
    // corner.
    if (im.transform.isIdentity()) return p - view.frame().origin + im.bounds.origin;
    return placementInSuperview(view, false).inverted().apply(p);
}
Point toSuperview(const View& view, const Point& p) {
    const auto& im = view.impl();
    if (im.transform.isIdentity()) return p - im.bounds.origin + view.frame().origin;
    return placementInSuperview(view, false).apply(p);
}
}  // namespace

AffineTransform placementInSuperview(const View& view, bool presentation) {
    const auto& im = view.impl();
    const Point c = presentation ? view.presentationCenter() : im.center;
    const Size s = presentation ? presentedSize(view) : im.bounds.size;
    const AffineTransform t = presentation ? view.presentationTransform() : im.transform;
    const Point a = im.layer->anchorPoint();
    // The factors act from left to right: the anchor point goes to zero, the transform works about
    // it, then it goes to the centre. With no transform, size 100 x 40, a middle anchor and centre
    // (60, 30), the bounds point (0, 0) goes to (-50, -20) and then to (10, 10).
    return AffineTransform::translation(-im.bounds.origin.x - a.x * s.width, -im.bounds.origin.y - a.y * s.height)
        .concatenated(t)
        .concatenated(AffineTransform::translation(c.x, c.y));
}

Rect View::frame() const { return boxAround(impl_->center, impl_->bounds.size, impl_->layer->anchorPoint(), impl_->transform); }

void View::setFrame(const Rect& frame) {
    const AffineTransform& t = impl_->transform;
    Size size = frame.size;
    if (!t.isIdentity()) {
        // The turned box of w x h is (|a| w + |c| h) x (|b| w + |d| h); solve for w and h.
        const double a = std::fabs(t.a), b = std::fabs(t.b), c = std::fabs(t.c), d = std::fabs(t.d);
        const double det = a * d - c * b;
        // A quarter turn has |a| = |d| = 0 and |b| = |c| = 1, so det is -1 and a frame of 40 x 100
        // gives w = 100 and h = 40.
        const double w = (d * frame.width() - c * frame.height()) / det;
        const double h = (a * frame.height() - b * frame.width()) / det;
        // At 45 degrees det is about zero: the box is a square that depends only on w + h, so it
        // cannot tell the two apart. A negative result means that no size has such a box. In both
        // cases the present size stays, and the quotients computed above are dropped.
        size = std::fabs(det) > 1e-9 && w >= 0 && h >= 0 ? Size{w, h} : impl_->bounds.size;
    }
    setSize(size);
    // Where the anchor point goes so that the box's centre is the frame's.
    const Point anchor = impl_->layer->anchorPoint();
    const double ox = (0.5 - anchor.x) * size.width, oy = (0.5 - anchor.y) * size.height;
    // With anchor (0, 0) and size 100 x 40 the offset is (50, 20), which puts the centre on the
    // frame's top left corner. t.apply() includes the transform's translation, so that is taken
    // off as well and the box still lands on the frame.
    const Point offset = t.isIdentity() ? Point{ox, oy} : t.apply(Point{ox, oy});
    setCenter({frame.midX() - offset.x, frame.midY() - offset.y});
}

Rect View::bounds() const { return impl_->bounds; }

// A new origin shifts the contents and leaves the view's own frame alone. It is not recorded with
// the Animator, so it jumps even inside an animation block. A new size grows or shrinks the view
// about its anchor point, because the centre stays.
void View::setBounds(const Rect& bounds) {
    if (!(impl_->bounds.origin == bounds.origin)) {
        impl_->bounds.origin = bounds.origin;
        markWindowDirty();
    }
    setSize(bounds.size);
}

Point View::center() const { return impl_->center; }

const AffineTransform& View::transform() const { return impl_->transform; }

void View::setTransform(const AffineTransform& transform) {
    impl_->transform = transform;
    markWindowDirty();
}

Layer& View::layer() const { return *impl_->layer; }

void View::setCenter(const Point& center) {
    // The start is read before the new centre is stored below, so a view caught in mid-animation
    // goes on from where it is seen.
    if (Animator::current()) {
        Point p = presentationCenter();
        Animator::record(*this, kAnimCenter, {p.x, p.y});
    }
    impl_->center = center;
    markWindowDirty();
}

void View::setSize(const Size& size) {
    const Size old = impl_->bounds.size;
    if (Animator::current()) {
        Size s = presentationFrame().size;
        Animator::record(*this, kAnimSize, {s.width, s.height});
    }
    impl_->bounds.size = size;
    if (old == size) return;
    // Needs the new size in bounds already, as it shares out the difference from the old one. Each
    // child's setFrame() can lead back to setSize(), which carries the change down the tree.
    resizeSubviews(old);
    impl_->needsLayout = true;
    if (impl_->redrawsOnResize) impl_->needsDisplay = true;
    markWindowDirty();
}

Point View::presentationCenter() const {
    auto v = Animator::presented(*this, kAnimCenter, {impl_->center.x, impl_->center.y});
    return {v[0], v[1]};
}

Rect View::presentationFrame() const {
    return boxAround(presentationCenter(), presentedSize(*this), impl_->layer->anchorPoint(), presentationTransform());
}

AffineTransform View::presentationTransform() const {
    const AffineTransform& t = impl_->transform;
    double angle = 0;
    // A running rotation gives the whole angle, so only the difference is added: with an own angle
    // of 0.5 and an animated one of 2, the turn is 1.5.
    if (!impl_->layer->animations().rotation(Clock::now(), angle)) return t;
    // The animation's turn replaces the transform's own; scale and translation stay.
    const AffineTransform turned =
        AffineTransform{t.a, t.b, t.c, t.d, 0, 0}.concatenated(AffineTransform::rotation(angle - t.rotationAngle()));
    // The translation was left out of the turn, which would have swung it round; it comes back
    // unchanged.
    return {turned.a, turned.b, turned.c, turned.d, t.tx, t.ty};
}

double View::presentationAlpha() const { return Animator::presented(*this, kAnimAlpha, {impl_->alpha, 0})[0]; }

bool View::hasAnimations() const {
    return std::any_of(impl_->animations.begin(), impl_->animations.end(), [](const auto& a) { return a != nullptr; });
}

// --- hierarchy ---

View* View::superview() const { return impl_->superview; }
const std::vector<std::shared_ptr<View>>& View::subviews() const { return impl_->subviews; }

void View::addSubview(std::shared_ptr<View> view) { insertSubview(std::move(view), impl_->subviews.size()); }

void View::insertSubview(std::shared_ptr<View> view, size_t index) {
    if (!view || view.get() == this) return;
    // A loop in the tree would keep window() climbing for ever.
    if (isDescendantOf(view.get())) {
        Log::line("View: a view cannot become a subview of its own subview");
        return;
    }
    Window* const before = view->window();
    // Done while the view still hangs in its old window. A move within one window keeps the first
    // responder.
    if (before && before != window()) resignFirstResponderInView(before, view.get());
    if (View* old = view->impl_->superview) {
        auto& list = old->impl_->subviews;
        auto it = std::find(list.begin(), list.end(), view);
        if (it != list.end()) {
            // Erasing an earlier entry shifts the rest down. In A B C, moving A to index 2 leaves
            // B C and index 1, giving B A C: A still lands in front of the view that was at 2.
            if (old == this && size_t(it - list.begin()) < index) --index;
            // The parameter holds its own reference, so the view survives leaving the old list.
            list.erase(it);
        }
        old->markWindowDirty();
    }
    auto& list = impl_->subviews;
    index = std::min(index, list.size());
    list.insert(list.begin() + long(index), view);
    view->impl_->superview = this;
    markWindowDirty();
    // Compared only after the superview is set, since window() climbs through it. A move inside
    // one window calls no window hooks.
    if (window() != before) windowChangedBelow(*view);
    view->didMoveToSuperview();
}

void View::removeFromSuperview() {
    View* parent = impl_->superview;
    if (!parent) return;
    auto keep = shared_from_this();  // the superview may hold the last reference
    // Touches and first responder are given up while the view is still attached, so their handlers
    // can still reach the window.
    if (Window* w = window()) {
        cancelTouchesInView(w, this);
        resignFirstResponderInView(w, this);
    }
    parent = impl_->superview;  // a cancel handler may have moved it already
    if (!parent) return;
    // Asked again, because those handlers may have moved the view to another window.
    Window* const before = window();
    auto& list = parent->impl_->subviews;
    auto it = std::find(list.begin(), list.end(), keep);
    if (it != list.end()) list.erase(it);
    impl_->superview = nullptr;
    // Goes through the parent: this view no longer leads to the window.
    parent->markWindowDirty();
    if (before) windowChangedBelow(*this);
    didMoveToSuperview();
}

void View::bringSubviewToFront(View* view) {
    auto& list = impl_->subviews;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& v) { return v.get() == view; });
    if (it == list.end()) return;
    std::rotate(it, it + 1, list.end());
    markWindowDirty();
}

void View::sendSubviewToBack(View* view) {
    auto& list = impl_->subviews;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& v) { return v.get() == view; });
    if (it == list.end()) return;
    std::rotate(list.begin(), it, it + 1);
    markWindowDirty();
}

bool View::isDescendantOf(const View* view) const {
    for (const View* v = this; v; v = v->impl_->superview)
        if (v == view) return true;
    return false;
}

Window* View::window() const {
    const View* v = this;
    while (v->impl_->superview) v = v->impl_->superview;
    // Only the root's hostWindow counts, so moving a subtree needs no update in the views below
    // it.
    return v->impl_->hostWindow;
}

// Tells a subtree, from the top down, that its window has changed, on entering as on leaving. The
// list is copied after the view's own hook, so subviews which that hook adds are visited too; one
// removed by a sibling's hook is still visited, kept alive by the copy.
void windowChangedBelow(View& view) {
    if (!view.impl().layer->animations().list.empty()) Animator::watchLayer(view);
    view.didMoveToWindow();
    auto children = view.impl().subviews;  // a hook may change the list
    for (auto& child : children) windowChangedBelow(*child);
}

// --- appearance ---

bool View::isHidden() const { return impl_->hidden; }
void View::setHidden(bool hidden) {
    if (impl_->hidden == hidden) return;
    impl_->hidden = hidden;
    markWindowDirty();
}

double View::alpha() const { return impl_->alpha; }
void View::setAlpha(double alpha) {
    alpha = std::clamp(alpha, 0.0, 1.0);
    // Starts from the alpha on screen: a fade out stopped at 0.4 goes on from 0.4, not from the
    // stored 0.
    if (Animator::current()) Animator::record(*this, kAnimAlpha, {presentationAlpha(), 0});
    impl_->alpha = alpha;
    markWindowDirty();
}

bool View::isOpaque() const { return impl_->opaque; }
void View::setOpaque(bool opaque) { impl_->opaque = opaque; }

Color View::backgroundColor() const { return impl_->background; }
void View::setBackgroundColor(const Color& color) {
    impl_->background = color;
    markWindowDirty();
}

bool View::clipsToBounds() const { return impl_->clips; }
void View::setClipsToBounds(bool clips) {
    impl_->clips = clips;
    markWindowDirty();
}

int View::tag() const { return impl_->tag; }
void View::setTag(int tag) { impl_->tag = tag; }

// --- touches ---

bool View::isUserInteractionEnabled() const { return impl_->interaction; }
void View::setUserInteractionEnabled(bool enabled) { impl_->interaction = enabled; }
bool View::isMultipleTouchEnabled() const { return impl_->multipleTouch; }
void View::setMultipleTouchEnabled(bool enabled) { impl_->multipleTouch = enabled; }
bool View::exclusiveTouch() const { return impl_->exclusiveTouch; }
void View::setExclusiveTouch(bool exclusive) { impl_->exclusiveTouch = exclusive; }

View* View::hitTest(const Point& point) {
    // A point outside ends the search for the whole subtree, so with the default pointInside() a
    // subview reaching beyond these bounds cannot be hit there, even if it is drawn.
    if (impl_->hidden || !impl_->interaction || impl_->alpha < 0.01 || !pointInside(point)) return nullptr;
    // A copy: a hit test may not change the list, but an override could.
    auto children = impl_->subviews;
    // The conversion uses model values: a view in mid-animation is hit at its end position, not
    // where it is seen.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (View* hit = (*it)->hitTest(fromSuperview(**it, point))) return hit;
    return this;
}

bool View::pointInside(const Point& point) const { return impl_->bounds.contains(point); }

Responder* View::nextResponder() const {
    // The controller comes between its view and the view's superview; its own nextResponder() goes
    // on from there.
    if (impl_->controller) return impl_->controller;
    return impl_->superview;
}

ViewController* View::viewController() const { return impl_->controller; }

// --- first responder ---

bool View::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    Window* w = window();
    if (!w || !canBecomeFirstResponder()) return false;
    return firstResponder::change(*w, this);
}

bool View::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    // window() cannot be null here, since isFirstResponder() has just found one.
    return firstResponder::change(*window(), nullptr);
}

bool View::isFirstResponder() const {
    Window* w = window();
    return w && firstResponder::of(*w) == this;
}

// --- layout ---

unsigned View::autoresizingMask() const { return impl_->autoresizing; }
void View::setAutoresizingMask(unsigned mask) { impl_->autoresizing = mask; }
bool View::autoresizesSubviews() const { return impl_->autoresizesSubviews; }
void View::setAutoresizesSubviews(bool autoresizes) { impl_->autoresizesSubviews = autoresizes; }

namespace {
// Shares a change of length among the flexible parts (margin, size, margin) in proportion to
// their lengths, or evenly when they are all zero.
void distribute(double delta, bool flexA, bool flexSize, bool flexB, double& a, double& size, double& b) {
    double parts[3] = {a, size, b};
    bool flex[3] = {flexA, flexSize, flexB};
    double total = 0;
    int count = 0;
    for (int i = 0; i < 3; ++i)
        if (flex[i]) {
            // A negative margin, of a child that sticks out, weighs nothing and so takes no share
            // unless all the flexible parts weigh zero.
            total += std::max(0.0, parts[i]);
            ++count;
        }
    // With nothing flexible the position and size stay, and the far margin takes up the change by
    // itself.
    if (count == 0) return;
    for (int i = 0; i < 3; ++i) {
        if (!flex[i]) continue;
        // A change of 100 over a flexible margin of 20 and a flexible size of 60 gives them 25 and
        // 75. Two flexible parts of zero length get 50 each.
        double share = total > 0 ? std::max(0.0, parts[i]) / total : 1.0 / count;
        parts[i] += delta * share;
    }
    a = parts[0];
    size = parts[1];
    b = parts[2];
}
}  // namespace

void View::resizeSubviews(const Size& oldSize) {
    if (!impl_->autoresizesSubviews) return;
    const Size now = impl_->bounds.size;
    auto children = impl_->subviews;
    for (auto& child : children) {
        unsigned m = child->impl_->autoresizing;
        if (m == AutoresizingNone) continue;
        Rect f = child->frame();
        // The child still has its old frame, so its margins are measured against the old size: in
        // a width of 320, x 20 and width 100 leave 200 on the right.
        double left = f.x(), width = f.width(), right = oldSize.width - f.x() - f.width();
        double top = f.y(), height = f.height(), bottom = oldSize.height - f.y() - f.height();
        distribute(now.width - oldSize.width, m & AutoresizingFlexibleLeftMargin, m & AutoresizingFlexibleWidth,
                   m & AutoresizingFlexibleRightMargin, left, width, right);
        distribute(now.height - oldSize.height, m & AutoresizingFlexibleTopMargin, m & AutoresizingFlexibleHeight,
                   m & AutoresizingFlexibleBottomMargin, top, height, bottom);
        // A width of 30 that alone takes a change of -50 comes to -20 and is held at 0. The 30 is
        // not remembered: growing by 50 again gives 50.
        Rect next(left, top, std::max(0.0, width), std::max(0.0, height));
        // setFrame() is virtual, so a subclass's version runs here; inside an animation block the
        // child records its own start values.
        if (!(next == f)) child->setFrame(next);
    }
}

void View::setNeedsLayout() {
    impl_->needsLayout = true;
    markWindowDirty();
}

void View::layoutIfNeeded() {
    if (impl_->needsLayout) {
        // Cleared first, so that a setNeedsLayout() from within layoutSubviews() survives for the
        // next pass.
        impl_->needsLayout = false;
        layoutSubviews();
    }
    // Subviews follow their parent, whose layout may just have resized and so marked them. The
    // walk goes on even where this view needed nothing, as a deeper one may.
    auto children = impl_->subviews;
    for (auto& child : children) child->layoutIfNeeded();
}

// --- drawing ---

void View::draw(Canvas&) { impl_->baseDrawCalled = true; }

void View::setNeedsDisplay() {
    impl_->needsDisplay = true;
    markWindowDirty();
}

void View::setContents(std::shared_ptr<Image> image) {
    impl_->contents = std::move(image);
    impl_->contentsFromDraw = false;
    markWindowDirty();
}

void View::setRedrawsOnResize(bool redraws) { impl_->redrawsOnResize = redraws; }

void View::markWindowDirty() const {
    // A view outside any window has nothing to repaint, so the setters need not check.
    if (Window* w = window()) requestRepaint(w);
}

// --- conversion ---

namespace {
Point toWindow(const View* view, Point p) {
    // The root is converted too, from its bounds to the window. A null view leaves the point as it
    // is.
    for (const View* v = view; v; v = v->superview()) p = toSuperview(*v, p);
    return p;
}
Point fromWindow(const View* view, Point p) {
    std::vector<const View*> chain;
    for (const View* v = view; v; v = v->superview()) chain.push_back(v);
    // The way down starts at the root, but views only know the way up, hence the collected chain.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = fromSuperview(**it, p);
    return p;
}
bool upright(const View* view) {
    for (const View* v = view; v; v = v->superview())
        if (!v->transform().isIdentity()) return false;
    return true;
}
// Window coordinates from a view's bounds coordinates.
AffineTransform windowPlacement(const View* view) {
    AffineTransform t;
    for (const View* v = view; v; v = v->superview()) t = t.concatenated(placementInSuperview(*v, false));
    return t;
}
}  // namespace

Point View::convertPointToView(const Point& point, const View* view) const {
    // Both views must hang under one root for the result to mean anything. With the root at zero,
    // this view at (10, 10) and the other at (50, 0), the point (5, 5) becomes (15, 15) and then
    // (-35, 15).
    Point w = toWindow(this, point);
    return view ? fromWindow(view, w) : w;
}

Point View::convertPointFromView(const Point& point, const View* view) const {
    Point w = view ? toWindow(view, point) : point;
    return fromWindow(this, w);
}

// Upright on both sides the rectangle keeps its size; otherwise it becomes the box around its corners.
Rect View::convertRectToView(const Rect& rect, const View* view) const {
    if (upright(this) && upright(view)) return {convertPointToView(rect.origin, view), rect.size};
    // The matrices are joined before apply(), so the box is taken once. For two views turned alike
    // by 45 degrees a 10 x 10 square stays 10 x 10; boxing it in the window and again in the
    // target would give 20 x 20.
    return windowPlacement(this).concatenated(windowPlacement(view).inverted()).apply(rect);
}

Rect View::convertRectFromView(const Rect& rect, const View* view) const {
    if (upright(this) && upright(view)) return {convertPointFromView(rect.origin, view), rect.size};
    return windowPlacement(view).concatenated(windowPlacement(this).inverted()).apply(rect);
}

// --- animations ---

void View::animate(double duration, double delay, AnimationCurve curve, const std::function<void()>& changes,
                   Completion completion) {
    // No view is named: the setters called in `changes` join the group by themselves through
    // Animator::current().
    Animator::run(duration, delay, curve, changes, std::move(completion));
}

void View::animate(double duration, const std::function<void()>& changes, Completion completion) {
    Animator::run(duration, 0, AnimationCurve::EaseInOut, changes, std::move(completion));
}

void View::transition(View& view, Transition transition, double duration, AnimationCurve curve,
                      const std::function<void()>& changes, Completion completion) {
    Animator::transition(view, transition, duration, curve, changes, std::move(completion));
}

void View::transition(View& view, Transition transition, const std::function<void()>& changes, Completion completion) {
    Animator::transition(view, transition, kDefaultAnimationDuration, AnimationCurve::EaseInOut, changes,
                         std::move(completion));
}

}  // namespace platform::ui
