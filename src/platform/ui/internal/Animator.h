#pragma once
// Inside the UI layer only: runs view animations, flip transitions and keyed layer animations on a
// 60 Hz main-loop timer while any runs, reading time from Clock so that the manual clock steps them
// in tests.

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/View.h"
#include "platform/ui/internal/ViewInternal.h"

namespace platform::ui {

struct AnimationGroup {
    View::Completion completion;
    int remaining = 0;
    bool finished = true;
    std::vector<std::weak_ptr<View>> views;
    bool viewsAlive() const;
};

class Animator {
public:
    // The innermost animate() whose changes are being made, or nullptr.
    struct Context {
        double duration = 0;
        double delay = 0;
        AnimationCurve curve = AnimationCurve::EaseInOut;
        std::shared_ptr<AnimationGroup> group;
    };
    static const Context* current();

    static void run(double duration, double delay, AnimationCurve curve, const std::function<void()>& changes,
                    View::Completion completion);
    static void transition(View& view, Transition transition, double duration, AnimationCurve curve,
                           const std::function<void()>& changes, View::Completion completion);
    // The view's layer got keyed animations, or came into a window with some: they are stepped
    // (endless ones only while in a window).
    static void watchLayer(View& view);
    // How far a running flip of the view has come (0 to 1, eased); false when none runs.
    static bool flipProgress(const View& view, double& progress);
    // Called by a setter inside animate(), before it stores the new model value.
    static void record(View& view, AnimatedProperty property, const std::array<double, 2>& presentedBefore);
    // The value on screen for a property whose model value is `model`.
    static std::array<double, 2> presented(const View& view, AnimatedProperty property,
                                           const std::array<double, 2>& model);
    static double ease(AnimationCurve curve, double t);
    static bool anyRunning();
};

}  // namespace platform::ui
