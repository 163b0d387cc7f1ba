#pragma once
// What a swipe view tells its target; each operation gets the swipe view, and those a target does
// not override do nothing.

#include "platform/ui/View.h"

class SwipeRecognizingViewTarget {
public:
    virtual ~SwipeRecognizingViewTarget();
    virtual void goPrev(platform::ui::View* /*sender*/) {}      // a swipe to the right
    virtual void goNext(platform::ui::View* /*sender*/) {}      // a swipe to the left
    virtual void proceedTap(platform::ui::View* /*sender*/) {}  // a tap
};
