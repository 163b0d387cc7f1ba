/*
 * A view that builds its spinner and label once and is then shown and hidden repeatedly. Showing
 * attaches it to the key window's root view, and hiding detaches it without destroying it.
 */
#include "platform/services/SharingHud.h"

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Window.h"

namespace platform::services {

SharingHud::SharingHud() : ui::View(ui::Rect(0, 0, kSide, kSide)) {
    setBackgroundColor(ui::Color::rgb(0, 0, 0, 0.75));
    layer().setCornerRadius(10);
    // Flexible margins on all four sides keep the box centred when its parent changes size.
    setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin | ui::AutoresizingFlexibleRightMargin |
                        ui::AutoresizingFlexibleTopMargin | ui::AutoresizingFlexibleBottomMargin);

    spinner_ = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::WhiteLarge);
    spinner_->setCenter(ui::Point(kSide / 2, kSide / 2 - 20));
    addSubview(spinner_);

    // With kSide 160 the label spans 10 to 150 across and 90 to 140 down, below the spinner
    // centred at (80, 60).
    label_ = std::make_shared<ui::Label>(ui::Rect(10, kSide / 2 + 10, kSide - 20, 50));
    label_->setTextColor(ui::Color::white());
    label_->setFont(ui::Font::boldSystem(16));
    label_->setTextAlignment(ui::TextAlignment::Center);
    label_->setNumberOfLines(2);
    label_->setAdjustsFontSizeToFitWidth(true);
    label_->setMinimumFontSize(11);
    addSubview(label_);
}

void SharingHud::showWithText(const std::string& text) {
    // Set before the window check, so text() answers the new text even when nothing can be shown.
    label_->setText(text);
    ui::Window* window = ui::Window::keyWindow();
    if (!window) return;
    const auto& root = window->rootView();
    // Needs a box already owned by a shared_ptr.
    root->addSubview(shared_from_this());
    setCenter(root->bounds().center());
    spinner_->startAnimating();
}

void SharingHud::hide() {
    spinner_->stopAnimating();
    removeFromSuperview();
}

std::string SharingHud::text() const { return label_->text(); }

}  // namespace platform::services
