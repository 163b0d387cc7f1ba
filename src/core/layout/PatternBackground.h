#pragma once
// The layout editor's background: its picture tinted red, and the catcher of the two-finger touch
// that saves the layout.

#include <memory>

#include "core/base/TargetAction.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

class PatternBackground : public platform::ui::View {
public:
    // Framed (0, 0, picture width, picture height); takes several fingers at once.
    explicit PatternBackground(std::shared_ptr<platform::ui::Image> image);

    const std::shared_ptr<platform::ui::Image>& image() const { return image_; }
    void setImage(std::shared_ptr<platform::ui::Image> image);

    // Told, without argument, when exactly two fingers land together; not kept alive.
    template <class T>
    void setTarget(const std::shared_ptr<T>& target, void (T::*action)()) {
        targetAction_ = TargetAction<>(target, action);
    }

    void draw(platform::ui::Canvas& canvas) override;
    void touchesBegan(const platform::ui::TouchSet& touches, const platform::ui::Event& event) override;

private:
    std::shared_ptr<platform::ui::Image> image_;
    TargetAction<> targetAction_;
};
