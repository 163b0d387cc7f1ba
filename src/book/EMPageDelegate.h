#pragma once
// How a page tells its book that one of its animations starts and ends. Main thread only.

class EMEAGLPageView;

class EMPageDelegate {
public:
    virtual ~EMPageDelegate();
    // page:willBeginAnimatingFlip: fromFront is 1 when the page lies on side 0 as it starts.
    virtual void pageWillBeginAnimatingFlip(EMEAGLPageView& page, int fromFront) = 0;
    // page:didEndAnimatingFlip: after the page was laid flat on its final side; onFront is 1 when that
    // is side 0.
    virtual void pageDidEndAnimatingFlip(EMEAGLPageView& page, int onFront) = 0;
};
