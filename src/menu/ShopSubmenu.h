#pragma once
// The share popup: a clipping panel exactly as large as its background picture, over the menu's
// share toggle. The background, with the buttons on it, slides between filling the panel (shown)
// and lying just below its bottom edge (hidden), so the buttons seem to rise out of the toggle.
// A show or hide that arrives while the panel moves, or that finds it in that state, is dropped.
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace platform::ui {
class ActivityIndicatorView;
class Button;
class ImageView;
}  // namespace platform::ui

class ShopSubmenu : public platform::ui::View {
public:
    // initWithButtons: a zero frame; the background "popup_button/popup_background_<count>%@.png".
    explicit ShopSubmenu(std::vector<std::shared_ptr<platform::ui::Button>> buttons);
    static std::string backgroundNameFor(size_t buttonCount);

    // Centred across the view, with the panel's bottom edge on the view's centre line.
    void placeWithView(const platform::ui::View& view);
    void show(bool animated);
    void hide(bool animated);
    // The flag alone; nothing moves.
    bool visible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    bool isAnimating() const { return animating_; }

    // A large white spinner in place of a button while loading (made on first use for the index).
    void setButtonAtIndex(size_t index, bool loading);

    void layoutSubviews() override;

    const platform::ui::Size& backgroundSize() const { return backgroundSize_; }
    const std::shared_ptr<platform::ui::ImageView>& backgroundView() const { return backgroundView_; }
    const std::vector<std::shared_ptr<platform::ui::Button>>& buttons() const { return buttons_; }
    // The spinner made for a button, or nullptr.
    std::shared_ptr<platform::ui::ActivityIndicatorView> indicator(size_t index) const;

private:
    void move(bool show, bool animated);
    platform::ui::Rect backgroundPlace(bool shown) const;

    bool visible_ = false;
    bool animating_ = false;
    platform::ui::Size backgroundSize_;
    std::shared_ptr<platform::ui::ImageView> backgroundView_;
    std::vector<std::shared_ptr<platform::ui::Button>> buttons_;
    std::vector<std::shared_ptr<platform::ui::ActivityIndicatorView>> indicators_;
};
