#pragma once
// Process-wide values that the start-up sets once, and the names of the notifications that the
// application delegate posts when the application stops and starts being active.

// True on a tablet. Set once at start-up.
extern bool isIpad;
// The main screen's scale; 1.0 until the start-up sets it.
extern float displayScale;

// Posted with no object on the main thread; the memory games pause and resume on them.
inline constexpr const char* notificationWillResignActive = "WILL_RESIGN_ACTIVE";
inline constexpr const char* notificationDidBecomeActive = "DID_BECOME_ACTIVE";
