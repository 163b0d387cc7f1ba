#pragma once
// The touch views that interface files may name: "SwipeRecognizingView" (outlet "target") and
// "TapRecognizingView" (key "image"; its target is set in code). Registered by an explicit call at
// start-up; calling again changes nothing.

class TouchInterfaceClasses {
public:
    static void registerAll();
};
