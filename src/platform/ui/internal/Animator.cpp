/*
 * Times view property changes, flips and keyed layer animations with one shared repeating timer.
 * run() and transition() push a context while the caller's changes run; setters inside reach
 * record(), which puts a timed slot on the view and counts it in the context's group. Values are
 * not stored per frame: presented() and flipProgress() work them out from Clock when asked. tick()
 * clears slots whose time is over, asks for a repaint, then completes groups whose count fell to
 * zero. The lists, context stack and timer are shared without a lock, so calls belong on the main
 * thread.
 */
#include "platform/ui/internal/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/internal/Compositor.h"
#include "platform/ui/internal/WindowInternal.h"

namespace platform::ui {

namespace {
constexpr double kFrameInterval = 1.0 / 60.0;
constexpr double kEpsilon = 1e-9;

// Allocated once and never freed, like the other lists here, so destructors running at exit can
// still reach it.
std::vector<Animator::Context>& contexts() {
    static auto* v = new std::vector<Animator::Context>;
    return *v;
}
std::vector<std::weak_ptr<View>>& animating() {
    static auto* v = new std::vector<std::weak_ptr<View>>;
    return *v;
}
// Views whose layers have keyed animations to step.
std::vector<std::weak_ptr<View>>& layered() {
    static auto* v = new std::vector<std::weak_ptr<View>>;
    return *v;
}
std::shared_ptr<Timer>& ticker() {
    static auto* t = new std::shared_ptr<Timer>;
    return *t;
}

// The completion runs from the main loop, not inside the caller, and the lambda keeps the group
// alive until then. The views are checked at that moment, so one destroyed in the meantime
// silences it.
void deliverLater(const std::shared_ptr<AnimationGroup>& group, bool finished, double delay = 0) {
    if (!group->completion) return;
    auto run = [group, finished] {
        if (group->viewsAlive()) group->completion(finished);
    };
    if (delay > 0) MainThread::after(delay, run);
    else MainThread::post(run);
}

// An ended keyed animation, copied out because its delegate is told after the lists are walked,
// when the layer may have dropped the original.
struct Stop {
    std::weak_ptr<AnimationDelegate> delegate;
    BasicAnimation animation;
};

// Ends the keyed animations whose time is over; keeps the views whose layers still have some running.
void stepLayers(double now, std::vector<Stop>& stops) {
    auto& list = layered();
    for (size_t i = 0; i < list.size();) {
        auto view = list[i].lock();
        bool keep = false;
        if (view) {
            auto& running = view->layer().animations().list;
            for (size_t k = 0; k < running.size();) {
                auto& r = running[k];
                // The tolerance absorbs rounding: 0.1 plus 0.2 gives 0.30000000000000004, which a
                // clock at 0.3 would miss for a frame. `ended` keeps an animation that stays in
                // the list from being reported twice.
                if (!r.ended && now + kEpsilon >= r.begin + r.animation.totalDuration()) {
                    r.ended = true;
                    stops.push_back({r.animation.delegate(), r.animation});
                    if (r.animation.isRemovedOnCompletion()) {
                        // The copy above must come first, as erasing invalidates `r`. The next
                        // entry then sits at k, so k does not advance.
                        running.erase(running.begin() + long(k));
                        continue;
                    }
                }
                // An endless one needs frames only where it is seen; it is watched again on entering a window.
                if (!r.ended && (std::isfinite(r.animation.totalDuration()) || view->window())) keep = true;
                ++k;
            }
        }
        if (keep) ++i;
        else list.erase(list.begin() + long(i));
    }
}

// Ends the animations whose time is over; answers the groups that completed.
void tick() {
    const double now = Clock::now();
    std::vector<std::shared_ptr<AnimationGroup>> done;
    auto& list = animating();
    for (size_t i = 0; i < list.size();) {
        auto view = list[i].lock();
        if (!view) {
            list.erase(list.begin() + long(i));  // its groups never complete
            continue;
        }
        bool any = false;
        auto& properties = view->impl().animations;
        for (size_t k = 0; k < properties.size(); ++k) {
            auto& slot = properties[k];
            if (!slot) continue;
            if (now + kEpsilon >= slot->begin + slot->duration) {
                // Keeps the group alive past the reset, which may drop the last slot that held it.
                auto group = slot->group;
                slot.reset();
                if (k == kAnimFlip) view->impl().flip.reset();
                // The count spans the group's views: two views with two properties each start it
                // at 4, and only the last slot to end completes it.
                if (--group->remaining == 0) done.push_back(group);
            } else {
                any = true;
            }
        }
        if (any) ++i;
        else list.erase(list.begin() + long(i));
    }
    std::vector<Stop> stops;
    stepLayers(now, stops);
    // Slots cleared above now read as their model values, so this repaint shows the final state.
    requestRepaintOfAllWindows();
    if (list.empty() && layered().empty() && ticker()) {
        ticker()->invalidate();
        ticker().reset();
    }
    // Callbacks come last because they may start animations, which changes the lists walked above;
    // if the timer has just been dropped, ensureTicker() makes a new one. `finished` is false when
    // another animation took over one of the group's properties while the rest ran on.
    for (const auto& group : done)
        if (group->completion && group->viewsAlive()) group->completion(group->finished);
    for (const auto& stop : stops)
        if (auto delegate = stop.delegate.lock()) delegate->animationDidStop(stop.animation, true);
}

void ensureTicker() {
    if (ticker()) return;
    ticker() = Timer::schedule(kFrameInterval, true, [] { tick(); });
}

// Cubic Bezier timing from (0, 0) to (1, 1) with control points (x1, y1) and (x2, y2).
double bezier(double x1, double y1, double x2, double y2, double x) {
    auto at = [](double a, double b, double t) {
        double u = 1 - t;
        return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
    };
    double lo = 0, hi = 1, t = x;
    // Bisects for the t whose x matches, then answers the y there. For EaseIn at x 0.5, the first
    // guess t 0.5 gives 0.6575, too far, so hi becomes 0.5 and t 0.25; that gives about 0.333, so
    // t moves up to 0.375.
    for (int i = 0; i < 60; ++i) {
        double v = at(x1, x2, t);
        if (std::fabs(v - x) < 1e-7) break;
        if (v < x) lo = t;
        else hi = t;
        t = (lo + hi) / 2;
    }
    return at(y1, y2, t);
}
}  // namespace

// True for a group without views, so changes that animated nothing still get their completion.
bool AnimationGroup::viewsAlive() const {
    return std::all_of(views.begin(), views.end(), [](const auto& v) { return !v.expired(); });
}

// Points into the vector, so the answer is good only until the next push or pop.
const Animator::Context* Animator::current() { return contexts().empty() ? nullptr : &contexts().back(); }

bool Animator::anyRunning() { return !animating().empty() || !layered().empty(); }

double Animator::ease(AnimationCurve curve, double t) {
    t = std::clamp(t, 0.0, 1.0);
    // The ends are answered exactly, without the search's small error.
    if (t <= 0 || t >= 1) return t;
    switch (curve) {
        case AnimationCurve::Linear: return t;
        case AnimationCurve::EaseIn: return bezier(0.42, 0, 1, 1, t);
        case AnimationCurve::EaseOut: return bezier(0, 0, 0.58, 1, t);
        case AnimationCurve::EaseInOut: break;
    }
    return bezier(0.42, 0, 0.58, 1, t);
}

void Animator::run(double duration, double delay, AnimationCurve curve, const std::function<void()>& changes,
                   View::Completion completion) {
    auto group = std::make_shared<AnimationGroup>();
    group->completion = std::move(completion);
    if (duration <= 0) {
        // Nothing to animate: the changes take effect at once, the completion follows the delay.
        if (changes) changes();
        deliverLater(group, true, delay);
        return;
    }
    contexts().push_back({duration, std::max(0.0, delay), curve, group});
    // Pops on an exception from `changes` too, so an enclosing run() gets its own context back.
    struct Pop {
        ~Pop() { contexts().pop_back(); }
    } pop;
    if (changes) changes();
    // With no slot recorded, tick() never meets this group. The completion waits as long as an
    // animation would have: 0.3 seconds with a delay of 0.1 gives 0.4.
    if (group->remaining == 0) deliverLater(group, true, duration + std::max(0.0, delay));
}

void Animator::transition(View& view, Transition transition, double duration, AnimationCurve curve,
                          const std::function<void()>& changes, View::Completion completion) {
    // record() ignores a view that no shared_ptr owns, which would leave the flip without a slot
    // to time it, so the changes are made without one.
    if (duration <= 0 || view.weak_from_this().expired()) {
        run(0, 0, curve, changes, std::move(completion));
        return;
    }
    // The picture it showed is taken before the changes and before a running flip is replaced.
    auto flip = std::make_shared<FlipState>();
    flip->before = compositor::capture(view);
    flip->fromLeft = transition == Transition::FlipFromLeft;

    auto group = std::make_shared<AnimationGroup>();
    group->completion = std::move(completion);
    contexts().push_back({duration, 0, curve, group});
    struct Pop {
        ~Pop() { contexts().pop_back(); }
    } pop;
    // An ordinary slot times the flip; its start values are not read by flipProgress(). Counting
    // it in the group leaves the completion to tick(), and property changes made below join the
    // same group.
    record(view, kAnimFlip, {0, 0});
    view.impl().flip = flip;
    requestRepaint(view.window());
    if (changes) changes();
}

bool Animator::flipProgress(const View& view, double& progress) {
    const auto& im = view.impl();
    const auto& anim = im.animations[kAnimFlip];
    if (!anim || !im.flip) return false;
    const double t = (Clock::now() - anim->begin) / anim->duration;
    // A flip past its end reads as over even before tick() clears its slot.
    if (t >= 1) return false;
    progress = ease(anim->curve, t);
    return true;
}

void Animator::watchLayer(View& view) {
    std::weak_ptr<View> weak = view.weak_from_this();
    if (weak.expired()) return;  // not owned by a shared_ptr: nothing can step it safely
    auto& list = layered();
    // One entry per view, however many animations its layer has.
    if (std::none_of(list.begin(), list.end(), [&](const auto& v) { return v.lock().get() == &view; }))
        list.push_back(weak);
    ensureTicker();
}

void Animator::record(View& view, AnimatedProperty property, const std::array<double, 2>& presentedBefore) {
    const Context* ctx = current();
    if (!ctx) return;
    std::weak_ptr<View> weak = view.weak_from_this();
    if (weak.expired()) return;  // not owned by a shared_ptr: the change takes effect at once
    auto& slot = view.impl().animations[property];
    // Set again in the same group: it already runs from where it was to the new model value.
    if (slot && slot->group == ctx->group) return;
    if (slot) {
        auto old = slot->group;
        // The old group lost a property to this animation, so it reports false. If that was its
        // last slot, its completion is posted, since the calling setter has not stored its new
        // value yet.
        old->finished = false;
        slot.reset();
        if (--old->remaining == 0) deliverLater(old, false);
    }
    auto anim = std::make_shared<PropertyAnimation>();
    // Starting from what is on screen avoids a jump when a running animation is replaced.
    anim->from = presentedBefore;
    anim->begin = Clock::now() + ctx->delay;
    anim->duration = ctx->duration;
    anim->curve = ctx->curve;
    anim->group = ctx->group;
    slot = anim;
    ++ctx->group->remaining;
    auto& views = ctx->group->views;
    if (std::none_of(views.begin(), views.end(), [&](const auto& v) { return v.lock().get() == &view; }))
        views.push_back(weak);
    auto& list = animating();
    if (std::none_of(list.begin(), list.end(), [&](const auto& v) { return v.lock().get() == &view; }))
        list.push_back(weak);
    ensureTicker();
}

// Blends from the start value to the model passed in: linear, from 0 to 100, a quarter of the way
// gives 25. During a delay t is negative and ease() holds it at 0, so the start value shows.
std::array<double, 2> Animator::presented(const View& view, AnimatedProperty property,
                                          const std::array<double, 2>& model) {
    const auto& anim = view.impl().animations[property];
    if (!anim) return model;
    double t = (Clock::now() - anim->begin) / anim->duration;
    if (t >= 1) return model;
    double k = ease(anim->curve, t);
    return {anim->from[0] + (model[0] - anim->from[0]) * k, anim->from[1] + (model[1] - anim->from[1]) * k};
}

}  // namespace platform::ui
