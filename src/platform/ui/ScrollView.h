#pragma once
// A view whose bounds origin is its content offset: its subviews are the content, and scrolling moves
// them. Touches as on the phone platform:
// - a finger that moves more than kDragThreshold points along a direction the view scrolls drags the
//   content, which then keeps to the finger from where it landed; past an end it follows by half
//   (when it bounces);
// - released, the content decelerates from the finger's speed (its speed falls by the factor
//   kDecelerationRate every millisecond, on the platform clock) and springs back into range; a paging
//   view settles instead on the page that the offset and the finger's direction choose;
// - a touch on a content view reaches that view kContentTouchDelay seconds after it began, or at its
//   end when it ends sooner, unless a drag starts first; a drag cancels a content touch in progress,
//   except a control's, which keeps the touch (the view does not drag then);
// - a touch that lands while the content moves stops it and reaches no content view.
// Any view inside the scroll view counts as content, also one outside its frame that a hit-test
// override returned. The mouse wheel scrolls by kWheelStep points a notch, or one page, animated.
// Offsets set by code are kept within range. Clips its content by default. The delegate is not
// owned. Main thread only.

#include <memory>

#include "platform/ui/View.h"

namespace platform::ui {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    // Every change of the offset: by a finger, a deceleration, an animation or code.
    virtual void scrollViewDidScroll(ScrollView& /*scrollView*/) {}
    virtual void scrollViewWillBeginDragging(ScrollView& /*scrollView*/) {}
    virtual void scrollViewDidEndDragging(ScrollView& /*scrollView*/, bool /*willDecelerate*/) {}
    virtual void scrollViewDidEndDecelerating(ScrollView& /*scrollView*/) {}
    // The end of an animated setContentOffset (also of a wheel notch on a paging view).
    virtual void scrollViewDidEndScrollingAnimation(ScrollView& /*scrollView*/) {}
};

enum class ScrollViewIndicatorStyle { Default, Black, White };

class ScrollView : public View {
public:
    static constexpr double kDragThreshold = 10;         // points
    static constexpr double kContentTouchDelay = 0.15;   // seconds
    static constexpr double kDecelerationRate = 0.998;   // speed kept per millisecond
    static constexpr double kBounceStiffness = 10;       // per second, of the critically damped spring back
    static constexpr double kPagingFlickSpeed = 250;     // points per second that choose the next page
    static constexpr double kPagingDuration = 0.3;       // seconds to settle on a page
    static constexpr double kAnimationDuration = 0.3;    // seconds of an animated setContentOffset
    static constexpr double kWheelStep = 40;             // points per wheel notch

    explicit ScrollView(const Rect& frame = {});
    ~ScrollView() override;

    std::shared_ptr<ScrollViewDelegate> delegate() const;
    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate);

    Size contentSize() const;
    void setContentSize(const Size& size);
    Point contentOffset() const;
    // Brought within range; stops any motion; the delegate hears of a change once.
    void setContentOffset(const Point& offset);
    // Animated: the offset moves there over kAnimationDuration, reporting each step and the end.
    void setContentOffset(const Point& offset, bool animated);
    // Room around the content: the offset ranges from (-left, -top) to the content's far end plus
    // (right, bottom), less the bounds.
    EdgeInsets contentInset() const;
    virtual void setContentInset(const EdgeInsets& inset);
    // Moves the offset as little as needed for the rectangle (in content coordinates) to show
    // within the bounds, then brings it within range; a rectangle larger than the bounds shows its
    // top-left part.
    void scrollRectToVisible(const Rect& rect, bool animated);

    bool isPagingEnabled() const;
    void setPagingEnabled(bool enabled);
    bool bounces() const;
    void setBounces(bool bounces);
    // Drags and bounces along the axis even when the content fits.
    bool alwaysBounceHorizontal() const;
    void setAlwaysBounceHorizontal(bool always);
    bool alwaysBounceVertical() const;
    void setAlwaysBounceVertical(bool always);
    bool showsHorizontalScrollIndicator() const;
    void setShowsHorizontalScrollIndicator(bool shows);
    bool showsVerticalScrollIndicator() const;
    void setShowsVerticalScrollIndicator(bool shows);
    ScrollViewIndicatorStyle indicatorStyle() const;
    void setIndicatorStyle(ScrollViewIndicatorStyle style);
    bool isScrollEnabled() const;
    void setScrollEnabled(bool enabled);

    bool isTracking() const;      // a finger is down on the content
    bool isDragging() const;      // that finger drags it
    bool isDecelerating() const;  // moving on after the finger lifted

    void layoutSubviews() override;

protected:
    // After every change of the offset, before the delegate hears of it (a table places its rows).
    virtual void contentOffsetDidChange() {}

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform::ui
