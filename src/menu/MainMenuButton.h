#pragma once
// A large menu button from a layout entry: its plate and text picture, and an animal picture (the
// "subview-iamge" entry, whose "userInfo" is the point it swings about, "{x, y}" in unit
// coordinates of the picture) swinging ±15° inside a frame that clips it 50 points beyond the
// animal and keeps inside the button's sides and above its foot.

#include <memory>

#include "menu/ConfigMenuButton.h"
#include "menu/MLBouncingView.h"

class MainMenuButton : public ConfigMenuButton {
public:
    // The animal starts swinging at once.
    explicit MainMenuButton(const platform::Value& entry);

    void alignSubviews() override;

    const std::shared_ptr<platform::ui::View>& animalClipContainer() const { return animalClipContainer_; }
    const std::shared_ptr<MLBouncingView>& animal() const { return animal_; }

private:
    std::shared_ptr<platform::ui::View> animalClipContainer_;
    std::shared_ptr<MLBouncingView> animal_;
};
