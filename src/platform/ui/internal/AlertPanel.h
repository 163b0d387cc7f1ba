#pragma once
// Inside the UI layer only: the modal panel that shows the visible alert over the whole window.

#include <memory>

#include "platform/ui/Alert.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

namespace platform::ui {

class Label;
class View;

// A view covering `bounds` that dims what is under it, swallows its touches and shows the alert
// centred; its buttons answer the alert with their index.
std::shared_ptr<View> makeAlertPanel(const Alert::Visible& alert, const Rect& bounds);

// Pieces the action sheet panel shares: the dimming cover, a centred label of wrapped text in a
// colour, and placing such a label (when it has text) at y, which answers the y below it and a gap.
std::shared_ptr<View> makePanelCover(const Rect& bounds);
std::shared_ptr<Label> makePanelText(const Font& font, const std::string& text, const Color& color);
double placePanelText(View& panel, const std::shared_ptr<Label>& label, const Rect& at, double gap);

}  // namespace platform::ui
