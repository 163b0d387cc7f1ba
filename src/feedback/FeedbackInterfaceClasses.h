#pragma once
// The feedback library's class that interface files may name: "FGSegmentView" (outlet "delegate").
// Registered by an explicit call at start-up; calling again changes nothing.

class FeedbackInterfaceClasses {
public:
    static void registerAll();
};
