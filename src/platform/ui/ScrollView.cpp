/*
 * Turns touches, wheel notches and offsets set by code into changes of the view's bounds origin.
 * State follows one finger and holds its touch back from the content for a while; on release it
 * gives each axis an AxisMotion, which a repeating ticker samples by the clock. Drags, ticks and
 * setContentOffset all end in State::apply, which updates the origin and the indicators, then
 * tells the subclass and last the delegate. A new motion calls stopMotion before it fills the
 * axes, because stopping clears them.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/Control.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"
#include "platform/ui/internal/Animator.h"
#include "platform/ui/internal/ScrollIndicator.h"
#include "platform/ui/internal/ScrollInterceptor.h"
#include "platform/ui/internal/ViewInternal.h"
#include "platform/ui/internal/WindowImpl.h"
#include "platform/ui/internal/WindowInternal.h"

namespace platform::ui {

namespace {
constexpr double kFrameInterval = 1.0 / 60.0;
constexpr double kVelocityWindow = 0.1;  // seconds of finger movement that give the release speed
constexpr double kRestDistance = 0.5;    // points: a motion this close to its end ends there
constexpr double kRestSpeed = 20;        // points per second: a spring this slow and close has settled
constexpr double kIndicatorFade = 0.3;

// The decay constant of the deceleration, per second: the speed is v0 * exp(-k t).
double decay() { return -1000.0 * std::log(ScrollView::kDecelerationRate); }

double& at(Point& p, int axis) { return axis == 0 ? p.x : p.y; }
double at(const Point& p, int axis) { return axis == 0 ? p.x : p.y; }
double at(const Size& s, int axis) { return axis == 0 ? s.width : s.height; }

// One axis's movement after the finger lifted, or of an animation, as a function of clock time.
struct AxisMotion {
    enum class Kind { None, Decay, Spring, Ease };
    Kind kind = Kind::None;
    double begin = 0;
    double from = 0;      // Decay, Ease: the start; Spring: the displacement from `to`
    double velocity = 0;  // at begin
    double to = 0;        // where it comes to rest (Decay: there, or the edge it reaches)
    double end = 0;       // Decay: when it reaches `to`; Ease: begin + duration
    bool edge = false;    // Decay: `to` is an edge, reached with speed `edgeSpeed`
    double edgeSpeed = 0;
    bool bounce = false;  // Decay at an edge: spring back from beyond it
    AnimationCurve curve = AnimationCurve::EaseOut;

    // With k about 2.002, a speed of 1000 points per second carries the content about 499.5
    // points. From x = 100 with hi = 300 the free resting place, 599.5, lies outside, so the
    // motion is cut at the edge.
    static AxisMotion decayFrom(double now, double x, double v, double lo, double hi, bool bounces) {
        const double k = decay();
        AxisMotion m;
        m.kind = Kind::Decay;
        m.begin = now;
        m.from = x;
        m.velocity = v;
        const double rest = x + v / k;
        if (rest < lo || rest > hi) {
            // x + v/k (1 - exp(-k t)) reaches the edge when exp(-k t) = 1 - (edge - x) k / v.
            const double edge = rest < lo ? lo : hi;
            // The share of the speed left at the edge: 1 - 200 * 2.002 / 1000 is about 0.6, so the
            // edge comes after about 0.26 s at about 600 points per second. The lower bound keeps
            // the logarithm finite when the edge all but coincides with the resting place.
            const double left = std::clamp(1 - (edge - x) * k / v, 1e-12, 1.0);
            m.end = now - std::log(left) / k;
            m.to = edge;
            m.edge = true;
            m.edgeSpeed = v * left;
            m.bounce = bounces;
        } else {
            // Ends when what is left to travel, |v| exp(-k t) / k, is under the rest distance.
            const double travel = std::fabs(v) / k;
            // A decay never quite reaches its rest, so distance sets the end: 499.5 points shrink
            // to 0.5 in about 3.45 s. A travel already that short ends at once.
            m.end = now + (travel > kRestDistance ? std::log(travel / kRestDistance) / k : 0);
            m.to = rest;
        }
        return m;
    }
    static AxisMotion springFrom(double now, double x, double target, double v) {
        AxisMotion m;
        m.kind = Kind::Spring;
        m.begin = now;
        m.from = x - target;
        m.velocity = v;
        m.to = target;
        return m;
    }
    static AxisMotion ease(double now, double x, double target, double duration, AnimationCurve curve) {
        AxisMotion m;
        m.kind = Kind::Ease;
        m.begin = now;
        m.from = x;
        m.to = target;
        m.end = now + duration;
        m.curve = curve;
        return m;
    }

    // The position at a time, and whether the motion is over then.
    std::pair<double, bool> at(double now) {
        switch (kind) {
            case Kind::None: return {to, true};
            case Kind::Decay: {
                if (now >= end) {
                    // The spring below starts at the moment the edge was reached, not at this
                    // tick, so a late tick still lands on the same curve. Arriving at 600 points
                    // per second, it swings out about 22 points after 0.1 s before it returns.
                    if (!edge || !bounce) return {to, true};
                    *this = springFrom(end, to, to, edgeSpeed);
                    return at(now);
                }
                const double k = decay();
                return {from + velocity / k * (1 - std::exp(-k * (now - begin))), false};
            }
            case Kind::Spring: {
                // Critically damped: d(t) = (d0 + (v0 + w d0) t) exp(-w t).
                const double w = ScrollView::kBounceStiffness, t = now - begin;
                const double e = std::exp(-w * t), a = velocity + w * from;
                const double d = (from + a * t) * e;
                const double speed = (a - w * (from + a * t)) * e;
                // Both tests are needed: a bounce begins with no displacement but at full speed,
                // and a slow spring may still be far out.
                if (std::fabs(d) < kRestDistance && std::fabs(speed) < kRestSpeed) return {to, true};
                return {to + d, false};
            }
            case Kind::Ease: {
                if (now >= end) return {to, true};
                const double u = Animator::ease(curve, (now - begin) / (end - begin));
                return {from + (to - from) * u, false};
            }
        }
        return {to, true};
    }
};
}  // namespace

struct ScrollView::State final : ScrollInterceptor {
    explicit State(ScrollView& v) : view(v) {}

    ScrollView& view;
    std::weak_ptr<ScrollViewDelegate> delegate;
    Size contentSize;
    EdgeInsets inset;
    bool paging = false, bounces = true, alwaysBounce[2] = {false, false}, shows[2] = {true, true};
    bool scrollEnabled = true;
    ScrollViewIndicatorStyle indicatorStyle = ScrollViewIndicatorStyle::Default;

    // The finger.
    std::shared_ptr<Touch> touch;
    bool dragging = false;
    bool stoppedMotion = false;  // it landed on moving content
    Point touchStart;
    Point rawOrigin;  // the offset at the drag's start as if no end had resisted
    std::shared_ptr<Timer> delay;
    struct Sample {
        double time;
        Point location;
    };
    std::vector<Sample> samples;

    // After the finger, or an animation.
    enum class Motion { None, Decelerating, Animating };
    Motion motion = Motion::None;
    AxisMotion axes[2];
    std::shared_ptr<Timer> ticker;

    std::shared_ptr<ScrollIndicator> indicators[2];
    // Parts of a notch not yet spent on a page turn; used by paging alone.
    double wheelCarry[2] = {0, 0};

    // Both timers' callbacks capture this State, so they must not fire once it is gone.
    ~State() override {
        if (delay) delay->invalidate();
        if (ticker) ticker->invalidate();
    }

    // --- range ---

    double minOffset(int axis) const { return axis == 0 ? -inset.left : -inset.top; }
    // Never below the minimum, so content that fits has a single offset: without insets, 1000
    // points of content in a 480-point view range from 0 to 520, while 300 points give 0 rather
    // than -180. The clamps rely on this order.
    double maxOffset(int axis) const {
        const double content = axis == 0 ? contentSize.width + inset.right : contentSize.height + inset.bottom;
        return std::max(minOffset(axis), content - at(view.bounds().size, axis));
    }
    bool overflows(int axis) const { return maxOffset(axis) > minOffset(axis); }
    bool scrolls(int axis) const { return overflows(axis) || alwaysBounce[axis]; }
    double clamp(double x, int axis) const { return std::clamp(x, minOffset(axis), maxOffset(axis)); }
    Point clamp(Point p) const { return {clamp(p.x, 0), clamp(p.y, 1)}; }
    // The offset for a finger movement past an end: half of it, or none without bouncing.
    double resist(double raw, int axis) const {
        const double lo = minOffset(axis), hi = maxOffset(axis);
        if (raw < lo) return bounces ? lo - (lo - raw) / 2 : lo;
        if (raw > hi) return bounces ? hi + (raw - hi) / 2 : hi;
        return raw;
    }
    // Undoes the halving of resist: with lo = 0, a shown offset of -30 is a raw -60. A drag that
    // catches content beyond its end thus goes on from there instead of halving the overshoot
    // again.
    double unresist(double offset, int axis) const {
        const double lo = minOffset(axis), hi = maxOffset(axis);
        if (offset < lo) return lo - (lo - offset) * 2;
        if (offset > hi) return hi + (offset - hi) * 2;
        return offset;
    }

    // --- the offset ---

    void apply(const Point& p) {
        View::Impl& im = view.impl();
        if (im.bounds.origin == p) return;
        im.bounds.origin = p;  // directly: an animation around this call must not animate the bounds
        requestRepaint(view.window());
        placeIndicators();
        view.contentOffsetDidChange();
        if (auto d = delegate.lock()) d->scrollViewDidScroll(view);
    }

    // --- indicators ---

    void placeIndicators() {
        // The frames are in content coordinates, so they must move with the bounds origin to stand
        // still on the screen; hence each change of the offset places them anew.
        const Rect b = view.bounds();
        const Point off = b.origin;
        for (int axis = 0; axis < 2; ++axis) {
            auto& ind = indicators[axis];
            if (!ind) continue;
            const double viewLength = at(b.size, axis);
            const double track = std::max(0.0, viewLength - 2 * ScrollIndicator::kInset);
            const double lo = minOffset(axis), hi = maxOffset(axis), x = at(off, axis);
            const double content = hi - lo + viewLength;
            // The share of the content in view: with a range of 0 to 520 and a view of 480 points,
            // the content counts 1000 and the indicator takes 48% of the track.
            double length = content > 0 ? track * viewLength / content : track;
            if (x < lo) length -= lo - x;  // squeezed while the content is pulled past an end
            if (x > hi) length -= x - hi;
            // The lower bound must not exceed the track, or the clamp would have crossed limits in
            // a very short view.
            length = std::clamp(length, std::min(ScrollIndicator::kMinLength, track), track);
            const double fraction = hi > lo ? std::clamp((x - lo) / (hi - lo), 0.0, 1.0) : 0;
            const double start = ScrollIndicator::kInset + (track - length) * fraction;
            const double across = ScrollIndicator::kThickness + ScrollIndicator::kInset;
            if (axis == 0)
                ind->setFrame(Rect(b.x() + start, b.maxY() - across, length, ScrollIndicator::kThickness));
            else
                ind->setFrame(Rect(b.maxX() - across, b.y() + start, ScrollIndicator::kThickness, length));
        }
    }

    void showIndicators() {
        for (int axis = 0; axis < 2; ++axis) {
            if (!shows[axis] || !overflows(axis)) continue;
            auto& ind = indicators[axis];
            if (!ind) {
                ind = std::make_shared<ScrollIndicator>(indicatorStyle);
                view.impl().overlays.push_back(ind);
            }
            ind->setAlpha(1);
        }
        placeIndicators();
        requestRepaint(view.window());
    }

    void hideIndicators() {
        View::animate(kIndicatorFade, [&] {
            for (auto& ind : indicators)
                if (ind) ind->setAlpha(0);
        });
    }

    // --- motion ---

    void stopMotion() {
        // Clears the axes too, so new ones must be filled in after this call. The delegate is not
        // told that a motion was cut short.
        motion = Motion::None;
        axes[0] = axes[1] = {};
        if (ticker) {
            ticker->invalidate();
            ticker.reset();
        }
    }

    void startMotion(Motion kind) {
        motion = kind;
        if (!ticker) ticker = Timer::schedule(kFrameInterval, true, [this] { tick(); });
    }

    void tick() {
        // Keeps the view, and with it this State, alive through the callbacks below, where a
        // delegate may drop the last reference.
        auto keep = view.weak_from_this().lock();
        const double now = Clock::now();
        Point off = view.contentOffset();
        bool done = true;
        for (int axis = 0; axis < 2; ++axis) {
            if (axes[axis].kind == AxisMotion::Kind::None) continue;
            auto [x, over] = axes[axis].at(now);
            at(off, axis) = x;
            if (over) axes[axis] = {};
            else done = false;
        }
        // Taken before stopMotion resets it. Stopping comes before apply so that a motion the
        // delegate starts in scrollViewDidScroll is not stopped here; the test below then leaves
        // the indicators shown for it.
        const Motion ended = motion;
        if (done) stopMotion();
        apply(off);
        if (!done) return;
        if (motion == Motion::None && !touch) hideIndicators();
        if (auto d = delegate.lock()) {
            if (ended == Motion::Decelerating) d->scrollViewDidEndDecelerating(view);
            else if (ended == Motion::Animating) d->scrollViewDidEndScrollingAnimation(view);
        }
    }

    // The page a release settles on: the next one in the finger's direction when it flicks,
    // else the nearest.
    double pageTarget(double x, double v, int axis) const {
        // On 320-point pages, an offset of 100 goes to 320 when released at 300 points per second
        // and back to 0 when released at rest; from 500 at -300 it goes to 320. The clamp lets a
        // partial last page settle at the far end of the range.
        const double page = at(view.bounds().size, axis);
        if (page <= 0) return clamp(x, axis);
        const double p = x / page;
        double n = std::round(p);
        // The small term counts 1.9999999 as page 2, so a flick from there goes on to page 3 and
        // not to the page already shown.
        if (v > kPagingFlickSpeed) n = std::floor(p + 1e-6) + 1;
        else if (v < -kPagingFlickSpeed) n = std::ceil(p - 1e-6) - 1;
        return clamp(n * page, axis);
    }

    // After the finger: decelerate, spring back or settle on a page. Answers whether anything moves.
    bool release(const Point& velocity) {
        const double now = Clock::now();
        const Point off = view.contentOffset();
        stopMotion();
        bool moves = false;
        for (int axis = 0; axis < 2; ++axis) {
            if (!scrolls(axis)) continue;
            const double x = at(off, axis), v = at(velocity, axis);
            const double lo = minOffset(axis), hi = maxOffset(axis);
            AxisMotion& m = axes[axis];
            if (paging) {
                const double target = pageTarget(x, v, axis);
                if (std::fabs(target - x) > 1e-9) m = AxisMotion::ease(now, x, target, kPagingDuration, AnimationCurve::EaseOut);
            } else if (x < lo || x > hi) {
                m = AxisMotion::springFrom(now, x, clamp(x, axis), 0);
            } else if (std::fabs(v) / decay() > kRestDistance) {
                // A coast no longer than the rest distance is not begun; that means speeds up to
                // about 1 point per second.
                m = AxisMotion::decayFrom(now, x, v, lo, hi, bounces);
            }
            moves = moves || m.kind != AxisMotion::Kind::None;
        }
        // Settling on a page and springing back count as decelerating too, so
        // scrollViewDidEndDecelerating reports their end.
        if (moves) startMotion(Motion::Decelerating);
        return moves;
    }

    // The content's speed at the finger's release: the finger's over the last moments, reversed.
    Point releaseVelocity() const {
        if (samples.size() < 2) return {};
        const Sample& last = samples.back();
        const Sample* first = &samples.front();
        // Finds the oldest sample at most 0.1 s before the last. A finger that rested longer
        // before lifting leaves just the last sample itself, so dt is 0 and so is the speed.
        for (const auto& s : samples)
            if (s.time >= last.time - kVelocityWindow - 1e-9) {
                first = &s;
                break;
            }
        const double dt = last.time - first->time;
        if (dt <= 0) return {};
        // The offset grows as the finger's coordinate falls: a finger going from y = 300 to 240 in
        // 0.1 s gives +600.
        Point v{-(last.location.x - first->location.x) / dt, -(last.location.y - first->location.y) / dt};
        for (int axis = 0; axis < 2; ++axis)
            if (!scrolls(axis)) at(v, axis) = 0;
        return v;
    }

    void addSample(const Touch& t) {
        samples.push_back({t.timestamp(), t.locationInView(nullptr)});
        const double oldest = t.timestamp() - kVelocityWindow - kFrameInterval;
        while (samples.size() > 2 && samples.front().time < oldest) samples.erase(samples.begin());
    }

    static TouchDispatch* dispatchOf(const Touch& t) { return t.window() ? &t.window()->impl().touches : nullptr; }

    void endTouch() {
        touch.reset();
        if (delay) {
            delay->invalidate();
            delay.reset();
        }
    }

    // --- ScrollInterceptor ---

    bool touchBegan(const std::shared_ptr<Touch>& t, View&) override {
        view.layoutIfNeeded();  // a table that has not shown yet learns its content size
        if (touch || !scrollEnabled || (!scrolls(0) && !scrolls(1))) return false;
        touch = t;
        dragging = false;
        touchStart = t->locationInView(nullptr);
        samples.clear();
        addSample(*t);
        stoppedMotion = motion != Motion::None;
        if (stoppedMotion) {
            stopMotion();  // a touch on moving content only stops it
            return true;
        }
        // The timer holds the touch weakly and compares it with the current one, so a finger that
        // has lifted, or been replaced by another, is not handed on to the content.
        std::weak_ptr<Touch> weak = t;
        delay = Timer::schedule(kContentTouchDelay, false, [this, weak] {
            auto held = weak.lock();
            if (!held || held != touch || dragging) return;
            if (TouchDispatch* d = dispatchOf(*held)) d->releaseHeld(held);
        });
        return true;
    }

    void touchMoved(const std::shared_ptr<Touch>& t) override {
        if (t != touch) return;
        addSample(*t);
        const Point now = t->locationInView(nullptr);
        if (!dragging) {
            // Movement along an axis that does not scroll counts as 0: in a view that scrolls only
            // vertically, a move of (12, 4) measures 4 and starts no drag.
            const double dx = scrolls(0) ? now.x - touchStart.x : 0, dy = scrolls(1) ? now.y - touchStart.y : 0;
            if (std::hypot(dx, dy) <= kDragThreshold) return;
            TouchDispatch* d = dispatchOf(*t);
            if (!d) return;
            auto* control = dynamic_cast<Control*>(t->view().get());
            // A touch still held back has not reached the control, so the drag may start; once
            // delivered to an enabled control, it stays there.
            if (!d->isHeld(*t) && control && control->isEnabled()) {
                endTouch();  // a control that has the touch keeps it
                return;
            }
            dragging = true;
            if (delay) {
                delay->invalidate();
                delay.reset();
            }
            d->takeFromContent(t);
            const Point off = view.contentOffset();
            rawOrigin = {unresist(off.x, 0), unresist(off.y, 1)};
            showIndicators();
            if (auto del = delegate.lock()) del->scrollViewWillBeginDragging(view);
            if (touch != t) return;  // the delegate ended it
        }
        // Worked out from the landing point each time, not from the last move: landed at y = 300
        // with a raw origin of 100, a finger at 285 gives 115. A finger coming back from beyond an
        // end thus retraces the same offsets.
        Point off = view.contentOffset();
        for (int axis = 0; axis < 2; ++axis)
            if (scrolls(axis)) at(off, axis) = resist(at(rawOrigin, axis) - (at(now, axis) - at(touchStart, axis)), axis);
        apply(off);
    }

    void touchEnded(const std::shared_ptr<Touch>& t) override {
        if (t != touch) return;
        addSample(*t);
        endTouch();
        if (!dragging) {
            if (!stoppedMotion) return;
            // Keeps the touch that stopped a motion from the content. Releasing at zero speed
            // still springs back content caught past an end, or settles it on a page.
            if (TouchDispatch* d = dispatchOf(*t)) d->takeFromContent(t);
            if (!release({})) hideIndicators();
            return;
        }
        // Cleared first, so isDragging() is already false in the callbacks. The motion starts
        // before the delegate hears of the release, so an offset the delegate sets there replaces
        // it.
        dragging = false;
        const bool moves = release(releaseVelocity());
        if (!moves) hideIndicators();
        if (auto d = delegate.lock()) d->scrollViewDidEndDragging(view, moves);
    }

    void touchCancelled(const std::shared_ptr<Touch>& t) override {
        if (t != touch) return;
        endTouch();
        const bool wasDragging = dragging;
        dragging = false;
        if (!wasDragging && !stoppedMotion) return;
        // A cancelled touch passes on no speed, yet the content still returns into range or to a
        // page.
        const bool moves = release({});
        if (!moves) hideIndicators();
        if (wasDragging)
            if (auto d = delegate.lock()) d->scrollViewDidEndDragging(view, moves);
    }

    bool wheel(double nx, double ny) override {
        if (!scrollEnabled) return false;
        view.layoutIfNeeded();
        const bool sideways = scrolls(0), upDown = scrolls(1);
        if (!sideways && !upDown) return false;
        // A vertical wheel on a view that only scrolls sideways scrolls it sideways.
        if (!upDown && nx == 0) std::swap(nx, ny);
        if (!sideways) nx = 0;
        if (!upDown) ny = 0;
        if (nx == 0 && ny == 0) return false;
        // While a finger is down the wheel is swallowed, so it does not move the content under the
        // finger.
        if (touch) return true;
        const double notches[2] = {nx, ny};
        if (paging) {
            // One page per whole notch, from the page an animation is heading for.
            Point target = view.contentOffset();
            // Lets quick notches add up: with 320-point pages, at offset 100 on the way to 320,
            // another notch aims at 640; counted from the offset it would aim at 320 again.
            for (int axis = 0; axis < 2; ++axis)
                if (motion == Motion::Animating && axes[axis].kind == AxisMotion::Kind::Ease) at(target, axis) = axes[axis].to;
            bool changed = false;
            for (int axis = 0; axis < 2; ++axis) {
                // Fractions are saved up: three turns of 0.4 give 1.2, which is one page, and
                // leave 0.2.
                wheelCarry[axis] += notches[axis];
                const double steps = std::trunc(wheelCarry[axis]);
                wheelCarry[axis] -= steps;
                const double page = at(view.bounds().size, axis);
                if (steps == 0 || page <= 0) continue;
                at(target, axis) = (std::round(at(target, axis) / page) + steps) * page;
                changed = true;
            }
            if (changed) view.setContentOffset(target, true);
            return true;
        }
        Point off = view.contentOffset();
        off.x += nx * kWheelStep;
        off.y += ny * kWheelStep;
        // Shown at full strength, then left to fade, so each notch starts the fade again.
        // setContentOffset clamps, so the wheel does not pull the content past an end.
        showIndicators();
        view.setContentOffset(off);
        hideIndicators();
        return true;
    }
};

ScrollView::ScrollView(const Rect& frame) : View(frame), state_(std::make_unique<State>(*this)) {
    setClipsToBounds(true);
    impl().interceptor = state_.get();
}

// state_ is destroyed before the View base, which must not be left with a pointer to it.
ScrollView::~ScrollView() { impl().interceptor = nullptr; }

std::shared_ptr<ScrollViewDelegate> ScrollView::delegate() const { return state_->delegate.lock(); }
void ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { state_->delegate = std::move(delegate); }

Size ScrollView::contentSize() const { return state_->contentSize; }
void ScrollView::setContentSize(const Size& size) {
    state_->contentSize = size;
    state_->placeIndicators();
}

Point ScrollView::contentOffset() const { return bounds().origin; }

void ScrollView::setContentOffset(const Point& offset) { setContentOffset(offset, false); }

void ScrollView::setContentOffset(const Point& offset, bool animated) {
    State& s = *state_;
    const Point target = s.clamp(offset);
    s.stopMotion();
    const Point now = contentOffset();
    // When the clamped target is the present offset, nothing is animated, so no
    // scrollViewDidEndScrollingAnimation follows.
    if (!animated || target == now) {
        s.apply(target);
        return;
    }
    const double t = Clock::now();
    for (int axis = 0; axis < 2; ++axis)
        if (at(target, axis) != at(now, axis))
            s.axes[axis] = AxisMotion::ease(t, at(now, axis), at(target, axis), kAnimationDuration, AnimationCurve::EaseInOut);
    s.showIndicators();
    s.startMotion(State::Motion::Animating);
}

void ScrollView::scrollRectToVisible(const Rect& rect, bool animated) {
    const Rect b = bounds();
    Point target = b.origin;
    // The far end is brought in first and the near end last, so the near end wins when both cannot
    // fit. In a 480-point view at offset 0, a rectangle from 500 to 560 gives 80; one from 100 to
    // 700 gives 220, then 100.
    for (int axis = 0; axis < 2; ++axis) {
        const double lo = axis == 0 ? rect.minX() : rect.minY(), hi = axis == 0 ? rect.maxX() : rect.maxY();
        const double length = at(b.size, axis);
        double& off = at(target, axis);
        if (hi > off + length) off = hi - length;
        if (lo < off) off = lo;
    }
    target = state_->clamp(target);
    // No call when nothing changes, so a motion under way goes on.
    if (!(target == b.origin)) setContentOffset(target, animated);
}

EdgeInsets ScrollView::contentInset() const { return state_->inset; }
void ScrollView::setContentInset(const EdgeInsets& inset) { state_->inset = inset; }

bool ScrollView::isPagingEnabled() const { return state_->paging; }
void ScrollView::setPagingEnabled(bool enabled) { state_->paging = enabled; }
bool ScrollView::bounces() const { return state_->bounces; }
void ScrollView::setBounces(bool bounces) { state_->bounces = bounces; }
bool ScrollView::alwaysBounceHorizontal() const { return state_->alwaysBounce[0]; }
void ScrollView::setAlwaysBounceHorizontal(bool always) { state_->alwaysBounce[0] = always; }
bool ScrollView::alwaysBounceVertical() const { return state_->alwaysBounce[1]; }
void ScrollView::setAlwaysBounceVertical(bool always) { state_->alwaysBounce[1] = always; }
bool ScrollView::showsHorizontalScrollIndicator() const { return state_->shows[0]; }
void ScrollView::setShowsHorizontalScrollIndicator(bool shows) { state_->shows[0] = shows; }
bool ScrollView::showsVerticalScrollIndicator() const { return state_->shows[1]; }
void ScrollView::setShowsVerticalScrollIndicator(bool shows) { state_->shows[1] = shows; }
ScrollViewIndicatorStyle ScrollView::indicatorStyle() const { return state_->indicatorStyle; }
// Indicators not made yet take the stored style when showIndicators makes them.
void ScrollView::setIndicatorStyle(ScrollViewIndicatorStyle style) {
    state_->indicatorStyle = style;
    for (auto& ind : state_->indicators)
        if (ind) ind->setStyle(style);
}
bool ScrollView::isScrollEnabled() const { return state_->scrollEnabled; }
// Read when a finger lands or the wheel turns; a drag already begun goes on.
void ScrollView::setScrollEnabled(bool enabled) { state_->scrollEnabled = enabled; }

bool ScrollView::isTracking() const { return state_->touch != nullptr; }
bool ScrollView::isDragging() const { return state_->dragging; }
bool ScrollView::isDecelerating() const { return state_->motion == State::Motion::Decelerating; }

// A new size changes the track, so the indicators are placed again even though the offset has not
// moved.
void ScrollView::layoutSubviews() { state_->placeIndicators(); }

}  // namespace platform::ui
