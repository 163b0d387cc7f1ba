#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/internal/Animator.h"
#include "platform/ui/internal/ViewInternal.h"
#include "platform/ui/internal/WindowInternal.h"

namespace platform::ui {

View::View(const Rect& frame) : impl_(std::make_unique<Impl>()) {
    impl_->center = frame.center();
    impl_->bounds = Rect(0, 0, frame.width(), frame.height());
}

View::~View() {
    for (auto& child : impl_->subviews) child->impl_->superview = nullptr;
}

// --- geometry ---

Rect View::frame() const {
    const Size s = impl_->bounds.size;
    return {impl_->center.x - s.width / 2, impl_->center.y - s.height / 2, s.width, s.height};
}

void View::setFrame(const Rect& frame) {
    setSize(frame.size);
    setCenter(frame.center());
}

Rect View::bounds() const { return impl_->bounds; }

void View::setBounds(const Rect& bounds) {
    if (!(impl_->bounds.origin == bounds.origin)) {
        impl_->bounds.origin = bounds.origin;
        markWindowDirty();
    }
    setSize(bounds.size);
}

Point View::center() const { return impl_->center; }

void View::setCenter(const Point& center) {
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
    Point c = presentationCenter();
    auto s = Animator::presented(*this, kAnimSize, {impl_->bounds.size.width, impl_->bounds.size.height});
    return {c.x - s[0] / 2, c.y - s[1] / 2, s[0], s[1]};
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
    if (isDescendantOf(view.get())) {
        Log::line("View: a view cannot become a subview of its own subview");
        return;
    }
    if (View* old = view->impl_->superview) {
        auto& list = old->impl_->subviews;
        auto it = std::find(list.begin(), list.end(), view);
        if (it != list.end()) {
            if (old == this && size_t(it - list.begin()) < index) --index;
            list.erase(it);
        }
        old->markWindowDirty();
    }
    auto& list = impl_->subviews;
    index = std::min(index, list.size());
    list.insert(list.begin() + long(index), view);
    view->impl_->superview = this;
    markWindowDirty();
    view->didMoveToSuperview();
}

void View::removeFromSuperview() {
    View* parent = impl_->superview;
    if (!parent) return;
    auto keep = shared_from_this();  // the superview may hold the last reference
    if (Window* w = window()) cancelTouchesInView(w, this);
    parent = impl_->superview;  // a cancel handler may have moved it already
    if (!parent) return;
    auto& list = parent->impl_->subviews;
    auto it = std::find(list.begin(), list.end(), keep);
    if (it != list.end()) list.erase(it);
    impl_->superview = nullptr;
    parent->markWindowDirty();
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
    return v->impl_->hostWindow;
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

View* View::hitTest(const Point& point) {
    if (impl_->hidden || !impl_->interaction || impl_->alpha < 0.01 || !pointInside(point)) return nullptr;
    // A copy: a hit test may not change the list, but an override could.
    auto children = impl_->subviews;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const View& child = **it;
        Rect f = child.frame();
        Point local = point - f.origin + child.impl_->bounds.origin;
        if (View* hit = (*it)->hitTest(local)) return hit;
    }
    return this;
}

bool View::pointInside(const Point& point) const { return impl_->bounds.contains(point); }

Responder* View::nextResponder() const {
    if (impl_->controller) return impl_->controller;
    return impl_->superview;
}

ViewController* View::viewController() const { return impl_->controller; }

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
            total += std::max(0.0, parts[i]);
            ++count;
        }
    if (count == 0) return;
    for (int i = 0; i < 3; ++i) {
        if (!flex[i]) continue;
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
        double left = f.x(), width = f.width(), right = oldSize.width - f.x() - f.width();
        double top = f.y(), height = f.height(), bottom = oldSize.height - f.y() - f.height();
        distribute(now.width - oldSize.width, m & AutoresizingFlexibleLeftMargin, m & AutoresizingFlexibleWidth,
                   m & AutoresizingFlexibleRightMargin, left, width, right);
        distribute(now.height - oldSize.height, m & AutoresizingFlexibleTopMargin, m & AutoresizingFlexibleHeight,
                   m & AutoresizingFlexibleBottomMargin, top, height, bottom);
        Rect next(left, top, std::max(0.0, width), std::max(0.0, height));
        if (!(next == f)) child->setFrame(next);
    }
}

void View::setNeedsLayout() {
    impl_->needsLayout = true;
    markWindowDirty();
}

void View::layoutIfNeeded() {
    if (impl_->needsLayout) {
        impl_->needsLayout = false;
        layoutSubviews();
    }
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
    if (Window* w = window()) requestRepaint(w);
}

// --- conversion ---

namespace {
Point toWindow(const View* view, Point p) {
    for (const View* v = view; v; v = v->superview()) p = p - v->bounds().origin + v->frame().origin;
    return p;
}
Point fromWindow(const View* view, Point p) {
    std::vector<const View*> chain;
    for (const View* v = view; v; v = v->superview()) chain.push_back(v);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = p - (*it)->frame().origin + (*it)->bounds().origin;
    return p;
}
}  // namespace

Point View::convertPointToView(const Point& point, const View* view) const {
    Point w = toWindow(this, point);
    return view ? fromWindow(view, w) : w;
}

Point View::convertPointFromView(const Point& point, const View* view) const {
    Point w = view ? toWindow(view, point) : point;
    return fromWindow(this, w);
}

Rect View::convertRectToView(const Rect& rect, const View* view) const {
    return {convertPointToView(rect.origin, view), rect.size};
}

Rect View::convertRectFromView(const Rect& rect, const View* view) const {
    return {convertPointFromView(rect.origin, view), rect.size};
}

// --- animations ---

void View::animate(double duration, double delay, AnimationCurve curve, const std::function<void()>& changes,
                   Completion completion) {
    Animator::run(duration, delay, curve, changes, std::move(completion));
}

void View::animate(double duration, const std::function<void()>& changes, Completion completion) {
    Animator::run(duration, 0, AnimationCurve::EaseInOut, changes, std::move(completion));
}

}  // namespace platform::ui
