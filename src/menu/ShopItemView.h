#pragma once
// One tile of the menu's carousel: a picture with a front and a back that turns over with a flip,
// and turns a short single tap into one of five prepared calls: one for the front, one for each
// quarter of the back (chosen by where the finger landed). What a tap does is entirely the calls
// the menu hands it; the tile never turns itself. Main thread only.

#include <array>
#include <functional>
#include <memory>

#include "core/touch/SingleTouchTracker.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

class CardSet;

class ShopItemView : public platform::ui::View {
public:
    // A prepared call; the tile keeps alive whatever it captures, so the menu hands it calls that
    // hold the menu weakly.
    using Command = std::function<void()>;

    // initWithFrontImage:backImage: a zero frame, showing the front.
    ShopItemView(std::shared_ptr<platform::ui::Image> frontImage, std::shared_ptr<platform::ui::Image> backImage);
    // initWithFrame: a tile with no pictures; the frame stays zero until setFrame().
    static std::shared_ptr<ShopItemView> initWithFrame(const platform::ui::Rect& frame);

    // The picture fills the tile.
    void setFrame(const platform::ui::Rect& frame) override;

    const std::shared_ptr<platform::ui::Image>& frontImage() const { return frontImage_; }
    // Shown at once, without animation, while the front is shown; otherwise at the next flipToFront().
    void setFrontImage(std::shared_ptr<platform::ui::Image> image);
    const std::shared_ptr<platform::ui::Image>& backImage() const { return backImage_; }
    // Shown at the next flipToBack().
    void setBackImage(std::shared_ptr<platform::ui::Image> image);
    // The set the tile stands for (none for a game tile); only kept for the menu to read back.
    const std::shared_ptr<CardSet>& cardSet() const { return cardSet_; }
    void setCardSet(std::shared_ptr<CardSet> set);

    void setTapFrontAction(Command command);
    // Quarter mask bits 1, 2, 4, 8 name the back's top left, top right, bottom left and bottom right
    // quarters; the call replaces each named quarter's. Other bits are ignored.
    void setTapBackAction(const Command& command, unsigned quarterMask);

    // Turn with the platform's flip (from the right to the back, from the left to the front) at the
    // default duration; nothing when that side is already shown.
    void flipToBack();
    void flipToFront();
    bool flipped() const { return flipped_; }

    const std::shared_ptr<platform::ui::ImageView>& cardView() const { return cardView_; }

    void touchesBegan(const platform::ui::TouchSet& touches, const platform::ui::Event& event) override;
    void touchesMoved(const platform::ui::TouchSet& touches, const platform::ui::Event& event) override;
    void touchesEnded(const platform::ui::TouchSet& touches, const platform::ui::Event& event) override;
    void touchesCancelled(const platform::ui::TouchSet& touches, const platform::ui::Event& event) override;

private:
    void turn(bool toBack);

    std::shared_ptr<CardSet> cardSet_;
    std::shared_ptr<platform::ui::ImageView> cardView_;
    std::shared_ptr<platform::ui::Image> frontImage_, backImage_;
    SingleTouchTracker tracker_;
    Command tapCommandFront_;
    std::array<Command, 4> tapCommandBack_;  // row * 2 + column
    bool flipped_ = false;
};
