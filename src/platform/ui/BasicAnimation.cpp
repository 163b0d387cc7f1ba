/*
 * Computes an animation's length and its value at a given time by folding the elapsed time into
 * one cycle and easing the progress.
 */
#include "platform/ui/BasicAnimation.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/internal/Animator.h"

namespace platform::ui {

double BasicAnimation::totalDuration() const {
    if (duration_ <= 0) return 0;
    const double cycle = autoreverses_ ? 2 * duration_ : duration_;
    return (repeatCount_ > 0 ? repeatCount_ : 1) * cycle;
}

double BasicAnimation::valueAt(double elapsed) const {
    if (duration_ <= 0) return autoreverses_ ? from_ : to_;
    const double cycle = autoreverses_ ? 2 * duration_ : duration_;
    const double total = totalDuration();
    double phase;
    // fmod would give 0 after whole passes. Duration 1 with 2 repeats gives 2 - ceil(1) = 1, the
    // end value; 2.5 repeats give 0.5.
    if (elapsed >= total) phase = total - cycle * std::ceil(total / cycle - 1);  // where the last pass ends
    else phase = std::fmod(std::max(0.0, elapsed), cycle);
    const double progress = phase <= duration_ ? phase / duration_ : 1 - (phase - duration_) / duration_;
    return from_ + (to_ - from_) * Animator::ease(curve_, progress);
}

}  // namespace platform::ui
