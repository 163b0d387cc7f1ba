#pragma once
// A layout entry holding one button that shows the picture of its "imageName". The button keeps the
// portrait frame's size in both orientations. Screens wire the operation named by "userInfo".

#include <memory>

#include "core/layout/ManualLayoutView.h"
#include "platform/ui/Button.h"

class MLButtonView : public ManualLayoutView {
public:
    explicit MLButtonView(const platform::Value& entry);

    const std::shared_ptr<platform::ui::Button>& button() const { return button_; }
    void addTarget(const void* target, platform::ui::Control::Action action, unsigned events) {
        button_->addTarget(target, std::move(action), events);
    }

private:
    std::shared_ptr<platform::ui::Button> button_;
};
