#pragma once
// A large menu button from a layout entry: its plate and text picture, a still icon (the
// "subview-iamge" entry) and a thin blue divider between the icon and the text.

#include <memory>

#include "menu/ConfigMenuButton.h"

class SimpleMainMenuButton : public ConfigMenuButton {
public:
    // Laid out at once.
    explicit SimpleMainMenuButton(const platform::Value& entry);

    void alignSubviews() override;

    const std::shared_ptr<MLImageView>& icon() const { return icon_; }
    const std::shared_ptr<platform::ui::View>& delimeter() const { return delimeter_; }

private:
    std::shared_ptr<MLImageView> icon_;
    std::shared_ptr<platform::ui::View> delimeter_;
};
