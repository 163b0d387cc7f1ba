#pragma once
// The title of one segment of a segmented control, among the control's subviews: a screen may find
// it by walking them and set its font; the control keeps what is set on it.

#include "platform/ui/Label.h"

namespace platform::ui {

class SegmentLabel : public Label {
public:
    using Label::Label;
};

}  // namespace platform::ui
