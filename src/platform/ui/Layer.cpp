/*
 * Holds a view's anchor point, border, corner radius and keyed animations, and asks the view's
 * window for a repaint when they change. Animations sit in a list with their start times;
 * rotation() computes the angle for a given moment from that list instead of storing it. An
 * animation replaced or removed before its end is reported to its delegate as unfinished through a
 * posted call.
 */
#include "platform/ui/Layer.h"

#include <algorithm>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/ui/BasicAnimation.h"
#include "platform/ui/View.h"
#include "platform/ui/internal/Animator.h"
#include "platform/ui/internal/ViewInternal.h"
#include "platform/ui/internal/WindowInternal.h"

namespace platform::ui {

namespace {
bool isRotation(const std::string& keyPath) { return keyPath == "transform.rotation.z" || keyPath == "transform.rotation"; }
}  // namespace

// Writes angle only when it returns true; otherwise the caller's value stays as it was.
bool Layer::Animations::rotation(double now, double& angle) const {
    bool found = false;
    for (const auto& r : list) {  // the one added last wins
        if (!isRotation(r.animation.keyPath())) continue;
        const double elapsed = now - r.begin;
        const bool over = elapsed >= r.animation.totalDuration();
        // Past its end an animation still counts only if it is kept on completion and fills
        // forwards; then it goes on giving an angle.
        if (over && (r.animation.isRemovedOnCompletion() || r.animation.fillMode() != BasicAnimation::FillMode::Forwards))
            continue;
        angle = r.animation.valueAt(elapsed);
        found = true;
    }
    return found;
}

void Layer::Animations::stopped(const BasicAnimation& animation, bool ended) {
    if (ended || animation.delegate().expired()) return;
    // The closure takes its own copy of the animation, because callers erase the record right
    // after this. The delegate is held weakly and may be gone by the time the call runs.
    MainThread::post([delegate = animation.delegate(), animation] {
        if (auto d = delegate.lock()) d->animationDidStop(animation, false);
    });
}

Layer::Layer(View& view) : view_(view), animations_(std::make_unique<Animations>()) {}
// Defined here, where Animations is a complete type, as the unique_ptr needs to delete it.
Layer::~Layer() = default;

void Layer::changed() { requestRepaint(view_.window()); }

void Layer::setAnchorPoint(const Point& anchor) {
    anchor_ = anchor;
    changed();
}

void Layer::setBorderWidth(double width) {
    borderWidth_ = std::max(0.0, width);
    changed();
}

void Layer::setBorderColor(const Color& color) {
    borderColor_ = color;
    changed();
}

void Layer::setCornerRadius(double radius) {
    cornerRadius_ = std::max(0.0, radius);
    changed();
}

void Layer::addAnimation(const BasicAnimation& animation, const std::string& key) {
    auto& list = animations_->list;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.key == key; });
    if (it != list.end()) {
        Animations::stopped(it->animation, it->ended);
        list.erase(it);
    }
    if (!isRotation(animation.keyPath()))
        Log::printf("Layer: an animation of \"%s\" runs but shows nothing", animation.keyPath().c_str());
    // The new record goes to the end even when it replaces one, so it wins in rotation() over
    // those added earlier.
    list.push_back({key, animation, Clock::now(), false});
    Animator::watchLayer(view_);
    changed();
}

void Layer::removeAnimation(const std::string& key) {
    auto& list = animations_->list;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.key == key; });
    if (it == list.end()) return;
    Animations::stopped(it->animation, it->ended);
    list.erase(it);
    changed();
}

void Layer::removeAllAnimations() {
    // Taken out first, so the layer's own list is already empty while the stops are reported.
    auto list = std::move(animations_->list);
    animations_->list.clear();
    for (const auto& r : list) Animations::stopped(r.animation, r.ended);
    if (!list.empty()) changed();
}

const BasicAnimation* Layer::animation(const std::string& key) const {
    // The pointer leads into the list, so adding or removing an animation can leave it dangling.
    for (const auto& r : animations_->list)
        if (r.key == key) return &r.animation;
    return nullptr;
}

std::vector<std::string> Layer::animationKeys() const {
    std::vector<std::string> keys;
    for (const auto& r : animations_->list) keys.push_back(r.key);
    return keys;
}

}  // namespace platform::ui
