#pragma once
// Inside the UI layer only: the modal panel that shows the visible alert over the whole window.

#include <memory>

#include "platform/ui/Alert.h"
#include "platform/ui/Geometry.h"

namespace platform::ui {

class View;

// A view covering `bounds` that dims what is under it, swallows its touches and shows the alert
// centred; its buttons answer the alert with their index.
std::shared_ptr<View> makeAlertPanel(const Alert::Visible& alert, const Rect& bounds);

}  // namespace platform::ui
