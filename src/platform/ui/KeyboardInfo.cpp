/*
 * Turns the user info of a keyboard notification into a KeyboardInfo and back, using the same
 * three keys both ways, so from() can read what userInfo() wrote.
 */
#include "platform/ui/KeyboardInfo.h"

namespace platform::ui {

KeyboardInfo KeyboardInfo::from(const Notification& notification) {
    const Value& info = notification.userInfo;
    KeyboardInfo k;
    k.bounds = rectFromString(info[kKeyboardBoundsUserInfoKey].asString());
    k.duration = info[kKeyboardAnimationDurationUserInfoKey].asReal();
    const int64_t curve = info[kKeyboardAnimationCurveUserInfoKey].asInt();
    // A curve below 0 or above Linear is not cast; k keeps its default, EaseInOut.
    if (curve >= 0 && curve <= int64_t(AnimationCurve::Linear)) k.curve = AnimationCurve(curve);
    return k;
}

Value KeyboardInfo::userInfo() const {
    return Value::dictionary({{kKeyboardBoundsUserInfoKey, toString(bounds)},
                              {kKeyboardAnimationDurationUserInfoKey, duration},
                              {kKeyboardAnimationCurveUserInfoKey, int(curve)}});
}

}  // namespace platform::ui
