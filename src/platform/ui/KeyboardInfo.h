#pragma once
// The keyboard notifications, named and shaped as the phone platform's. They are posted on the main
// thread (object: none): will show and did show when a text input becomes the first responder while
// no other one was, will hide and did hide when the last one resigns; moving from one text input to
// another posts nothing. No keyboard is drawn on the desktop: its height is 0 (tests choose another),
// but the notifications come all the same.
//
// User info: "bounds" the keyboard's rectangle, (0, 0, the window's width, the keyboard's height), in
// the text form "{{x, y}, {w, h}}"; "duration" of its slide in seconds; "curve" the slide's
// AnimationCurve as an integer. KeyboardInfo reads them.

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

namespace platform::ui {

inline constexpr const char* kKeyboardWillShowNotification = "KeyboardWillShow";
inline constexpr const char* kKeyboardDidShowNotification = "KeyboardDidShow";
inline constexpr const char* kKeyboardWillHideNotification = "KeyboardWillHide";
inline constexpr const char* kKeyboardDidHideNotification = "KeyboardDidHide";

inline constexpr const char* kKeyboardBoundsUserInfoKey = "bounds";
inline constexpr const char* kKeyboardAnimationDurationUserInfoKey = "duration";
inline constexpr const char* kKeyboardAnimationCurveUserInfoKey = "curve";

struct KeyboardInfo {
    Rect bounds;
    double duration = 0;
    AnimationCurve curve = AnimationCurve::EaseInOut;

    static KeyboardInfo from(const Notification& notification);
    Value userInfo() const;
};

}  // namespace platform::ui
