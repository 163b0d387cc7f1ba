#pragma once
// A layout entry that draws the picture of its "imageName" stretched over itself.

#include "core/layout/ManualLayoutView.h"

class MLImageView : public ManualLayoutView {
public:
    explicit MLImageView(const platform::Value& entry);
    void draw(platform::ui::Canvas& canvas) override;
};
