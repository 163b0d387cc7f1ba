#pragma once
// What the two menu buttons that layout files place have in common: a stretchable plate chosen by
// the button's place in its column (the entry's "userInfo": 0 top, 1 middle, 2 bottom), a text
// picture made from the entry's "subviews" / "subview-text" entry, and a tap view on top of all
// that runs the target's action with the tap view. The inner entries' frames are in the same
// coordinates as the button's own. Every change of frame lays the parts out again. Main thread only.

#include <memory>

#include "core/layout/MLImageView.h"
#include "core/layout/ManualLayoutView.h"
#include "core/touch/TapRecognizingView.h"
#include "platform/ui/ImageView.h"

inline constexpr const char* kMenuButtonSubviewsKey = "subviews";
inline constexpr const char* kMenuButtonTextKey = "subview-text";
// Spelled so in the layout files.
inline constexpr const char* kMenuButtonImageKey = "subview-iamge";

class ConfigMenuButton : public ManualLayoutView {
public:
    // 0 top, 1 middle, 2 bottom; another number shows no plate.
    int type() const { return type_; }

    // The target is not kept alive.
    template <class T>
    void setTarget(const std::shared_ptr<T>& target, void (T::*action)(platform::ui::View*)) {
        tapRecognizer_->setTarget(target, action);
    }

    void setFrame(const platform::ui::Rect& frame) override;
    virtual void alignSubviews() = 0;

    const std::shared_ptr<platform::ui::ImageView>& background() const { return background_; }
    const std::shared_ptr<MLImageView>& text() const { return text_; }
    const std::shared_ptr<TapRecognizingView>& tapRecognizer() const { return tapRecognizer_; }

protected:
    // Adds the plate and the text.
    explicit ConfigMenuButton(const platform::Value& entry);
    // The entry of "subview-iamge".
    static const platform::Value& imageEntry(const platform::Value& entry);
    // Adds the tap view over everything added so far.
    void addTapRecognizer();
    // A part's configured frame for the button's orientation, in the button's coordinates.
    platform::ui::Rect placeOf(const ManualLayoutView& part) const;
    // Lays out the plate, the text and the tap view, which fill the button or keep their place.
    void alignCommonParts();
    static bool isTablet();
    // A part that shows only: clear, without autoresizing, taking no touches.
    static void makeStill(platform::ui::View& part);

private:
    int type_ = 0;
    std::shared_ptr<platform::ui::ImageView> background_;
    std::shared_ptr<MLImageView> text_;
    std::shared_ptr<TapRecognizingView> tapRecognizer_;
};
