#pragma once
// Inside the UI layer only: the panel that shows the visible action sheet at the foot of the window.

#include <memory>

#include "platform/ui/ActionSheet.h"
#include "platform/ui/Geometry.h"

namespace platform::ui {

class View;

// A view covering `bounds` that dims what is under it, swallows its touches and shows the sheet's
// title and buttons at its foot; the buttons answer the sheet with their index.
std::shared_ptr<View> makeActionSheetPanel(const ActionSheet::Visible& sheet, const Rect& bounds);

}  // namespace platform::ui
