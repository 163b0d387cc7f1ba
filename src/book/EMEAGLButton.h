#pragma once
// One button of a book page: where its sprite lies on the page (pixels, in the mesh frame of a side-0
// page: y upward from the page's bottom edge), its look, and the operation of the book's owner that a
// tap runs, with the page as sender. A button with opacity 0 is neither drawn nor tapped; one without
// an operation is drawn and never tapped. It holds no GL resource.

#include <array>
#include <string>

#include "book/BookTypes.h"
#include "core/base/TargetAction.h"

class EMEAGLButtonsCache;
class EMEAGLPageView;

class EMEAGLButton {
public:
    using Action = TargetAction<EMEAGLPageView*>;

    // initWithSharedCache:drawRect:spriteFrameNamed: takes the four looks' texture coordinates from the
    // atlas now, so a change of look costs nothing. Opacity 1, neither toggled nor inverted.
    EMEAGLButton(const EMEAGLButtonsCache& sharedCache, const RectF& drawRect, const std::string& spriteFrameName);

    // The buttons that had fixed places on the oldest phone systems, and those places. No system this
    // runs on is one of them, so buttons keep their layout's places.
    static bool needHackWithName(const std::string& name);
    void iPhone3HackWithName(const std::string& name);

    int buttonId() const { return buttonId_; }
    void setButtonId(int buttonId) { buttonId_ = buttonId; }
    const RectF& drawRect() const { return drawRect_; }
    void setDrawRect(const RectF& drawRect) { drawRect_ = drawRect; }
    bool inverted() const { return inverted_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool toggled() const { return toggled_; }
    void setToggled(bool toggled) { toggled_ = toggled; }
    float opacity() const { return opacity_; }
    void setOpacity(float opacity) { opacity_ = opacity; }
    // setTarget:action: — the target (not kept alive) and its operation in one.
    void setTarget(Action action) { action_ = std::move(action); }
    const Action& action() const { return action_; }

    // The current look's coordinates.
    TexCoord uvStart() const { return uvStart_[look()]; }
    TexCoord uvEnd() const { return uvEnd_[look()]; }

private:
    size_t look() const { return size_t(toggled_) * 2 + size_t(inverted_); }

    int buttonId_ = 0;
    RectF drawRect_;
    bool inverted_ = false;
    float opacity_ = 1;
    Action action_;
    std::array<TexCoord, 4> uvStart_{}, uvEnd_{};
    bool toggled_ = false;
};
