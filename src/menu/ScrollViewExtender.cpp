/*
 * Answers hit tests with views that are not its own subviews, for as long as the scroll view it
 * weakly holds exists.
 */
#include "menu/ScrollViewExtender.h"

#include "platform/ui/Color.h"

using namespace platform::ui;

ScrollViewExtender::ScrollViewExtender(const Rect& frame) : View(frame) {
    setBackgroundColor(Color::clear());
    setUserInteractionEnabled(true);
    setClipsToBounds(true);
}

View* ScrollViewExtender::hitTest(const Point& point) {
    auto scroll = scrollView_.lock();
    if (!scroll || isHidden() || alpha() < 0.01 || !isUserInteractionEnabled() || !pointInside(point))
        return View::hitTest(point);
    // Child frames are in the scroll view's coordinates, so the point must be converted first.
    const Point inScroll = convertPointToView(point, scroll.get());
    for (const auto& child : scroll->subviews())
        if (child->frame().contains(inScroll)) return child.get();
    return scroll.get();
}
