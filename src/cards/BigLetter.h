#pragma once
// One letter lifted out of a page of the book table: a letter view laid over the book that grows
// 15 points on every side while the finger rests on it and shrinks back to its layout frame when the
// finger lifts, then leaves the screen. A shrink asked for while the grow runs waits for its end.
// Released in any state, it takes its letter view off the screen at once. Main thread only.

#include <memory>

#include "platform/ui/Geometry.h"
#include "platform/ui/InterfaceOrientation.h"

class MLCardView;

namespace platform::ui {
class Touch;
}

class BigLetter : public std::enable_shared_from_this<BigLetter> {
    struct Key {};

public:
    // The letter view (already on screen), its frame when lifted, and the touch that lifted it.
    static std::shared_ptr<BigLetter> initWithCardView(std::shared_ptr<MLCardView> cardView,
                                                       const platform::ui::Rect& rect,
                                                       std::shared_ptr<platform::ui::Touch> touch);
    BigLetter(Key, std::shared_ptr<MLCardView> cardView, const platform::ui::Rect& rect,
              std::shared_ptr<platform::ui::Touch> touch);
    ~BigLetter();
    BigLetter(const BigLetter&) = delete;
    BigLetter& operator=(const BigLetter&) = delete;

    void grow();
    void shrink();

    // nullptr once the shrink has ended.
    const std::shared_ptr<MLCardView>& cardView() const { return cardView_; }
    const std::shared_ptr<platform::ui::Touch>& touch() const { return touch_; }
    const platform::ui::Rect& rect() const { return rect_; }
    // Picks the layout frame the letter grows from and shrinks back to.
    platform::ui::InterfaceOrientation orientation() const { return orientation_; }
    void setOrientation(platform::ui::InterfaceOrientation orientation) { orientation_ = orientation; }
    bool needsShrink() const { return needsShrink_; }
    bool shrinkBegan() const { return shrinkBegan_; }
    bool animationActive() const { return animationActive_; }
    bool finalized() const { return finalized_; }

private:
    platform::ui::Rect layoutFrame() const;
    void growAnimationDidStop();
    void shrinkAnimationDidStop();

    std::shared_ptr<platform::ui::Touch> touch_;
    std::shared_ptr<MLCardView> cardView_;
    platform::ui::Rect rect_;
    bool needsShrink_ = false;
    bool shrinkBegan_ = false;
    bool animationActive_ = false;
    bool finalized_ = false;
    platform::ui::InterfaceOrientation orientation_ = platform::ui::kOrientationLandscapeRight;
};
