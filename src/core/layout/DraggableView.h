#pragma once
// One picture of the layout editor, dragged by a finger to its place; it keeps one place for the
// portrait orientations (1 and 2) and one for the others, and writes both as a layout entry.

#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceOrientation.h"
#include "platform/ui/Touch.h"

class DraggableView : public platform::ui::ImageView {
public:
    // Faint, at (0, 0) in its picture's size, in both orientations.
    explicit DraggableView(const std::string& imageName);

    const std::string& imageName() const { return imageName_; }
    platform::ui::InterfaceOrientation currentOrientation() const { return currentOrientation_; }
    // Moves the view to the place kept for the orientation.
    void setCurrentOrientation(platform::ui::InterfaceOrientation orientation);
    const platform::ui::Rect& portraitFrame() const { return portraitFrame_; }
    const platform::ui::Rect& landscapeFrame() const { return landscapeFrame_; }

    // Follows the finger at a point of the superview, keeping the offset it had when the drag began.
    void correctFrameForNewPosition(const platform::ui::Point& point);
    // This picture's entry of the written layout file.
    platform::Value serialize() const;

    void touchesBegan(const platform::ui::TouchSet& touches, const platform::ui::Event& event) override;
    void touchesMoved(const platform::ui::TouchSet& touches, const platform::ui::Event& event) override;
    void touchesEnded(const platform::ui::TouchSet& touches, const platform::ui::Event& event) override;
    void touchesCancelled(const platform::ui::TouchSet& touches, const platform::ui::Event& event) override;

private:
    platform::ui::Point locationOf(const platform::ui::Touch& touch) const;

    std::string imageName_;
    std::shared_ptr<platform::ui::Touch> touch_;
    platform::ui::Rect initialFrame_;
    platform::ui::Point initialTouch_;
    platform::ui::Rect portraitFrame_, landscapeFrame_;
    platform::ui::InterfaceOrientation currentOrientation_ = platform::ui::kOrientationLandscapeRight;
};
