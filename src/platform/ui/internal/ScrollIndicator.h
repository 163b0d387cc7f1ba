#pragma once
// Inside the UI layer only: a scroll view's position bar, a rounded bar painted over its content.

#include "platform/ui/ScrollView.h"

namespace platform::ui {

class ScrollIndicator : public View {
public:
    static constexpr double kThickness = 3;
    static constexpr double kInset = 2;     // from the scroll view's edges
    static constexpr double kMinLength = 7;

    explicit ScrollIndicator(ScrollViewIndicatorStyle style);
    void setStyle(ScrollViewIndicatorStyle style);
    void draw(Canvas& canvas) override;

private:
    ScrollViewIndicatorStyle style_;
};

}  // namespace platform::ui
