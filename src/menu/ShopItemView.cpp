/*
 * Shows a two-sided tile through a single image view, whose picture is exchanged during a flip
 * transition. The flipped state decides which picture a turn shows and which commands a tap may
 * run: one for the whole front, or one for each quarter of the back. Touches go through a tracker,
 * and the command runs when the tracked touch ends.
 */
#include "menu/ShopItemView.h"

#include "platform/ui/Image.h"

using namespace platform::ui;

ShopItemView::ShopItemView(std::shared_ptr<Image> frontImage, std::shared_ptr<Image> backImage) {
    setUserInteractionEnabled(true);
    cardView_ = std::make_shared<ImageView>();
    addSubview(cardView_);
    setFrontImage(std::move(frontImage));
    setBackImage(std::move(backImage));
}

std::shared_ptr<ShopItemView> ShopItemView::initWithFrame(const Rect& /*frame*/) {
    return std::make_shared<ShopItemView>(nullptr, nullptr);
}

void ShopItemView::setFrame(const Rect& frame) {
    View::setFrame(frame);
    cardView_->setFrame(Rect(0, 0, frame.width(), frame.height()));
}

void ShopItemView::setFrontImage(std::shared_ptr<Image> image) {
    if (image == frontImage_) return;
    frontImage_ = std::move(image);
    // While the back is showing the new front is only stored; the next turn to the front displays
    // it.
    if (!flipped_) cardView_->setImage(frontImage_);
}

void ShopItemView::setBackImage(std::shared_ptr<Image> image) { backImage_ = std::move(image); }

void ShopItemView::setCardSet(std::shared_ptr<CardSet> set) { cardSet_ = std::move(set); }

void ShopItemView::setTapFrontAction(Command command) { tapCommandFront_ = std::move(command); }

// Bit n of the mask selects slot n, counted as row * 2 + column. A mask of 5 sets slots 0 and 2,
// the left half; unselected slots keep their commands.
void ShopItemView::setTapBackAction(const Command& command, unsigned quarterMask) {
    for (size_t slot = 0; slot < tapCommandBack_.size(); ++slot)
        if (quarterMask & (1u << slot)) tapCommandBack_[slot] = command;
}

void ShopItemView::flipToBack() {
    if (!flipped_) turn(true);
}

void ShopItemView::flipToFront() {
    if (flipped_) turn(false);
}

void ShopItemView::turn(bool toBack) {
    flipped_ = toBack;
    // The flip turns what was on screen at the last frame into the new picture.
    View::transition(*cardView_, toBack ? Transition::FlipFromRight : Transition::FlipFromLeft,
                     [this, toBack] { cardView_->setImage(toBack ? backImage_ : frontImage_); });
}

void ShopItemView::touchesBegan(const TouchSet& touches, const Event& event) {
    View::touchesBegan(touches, event);
    tracker_.began(touches, this);
}

void ShopItemView::touchesMoved(const TouchSet& touches, const Event& event) {
    View::touchesMoved(touches, event);
    if (tracker_.isAmong(touches)) tracker_.addTapStep(this);
}

void ShopItemView::touchesEnded(const TouchSet& touches, const Event& event) {
    View::touchesEnded(touches, event);
    if (!tracker_.isAmong(touches)) return;
    tracker_.drop();
    // Copied, so the command stays valid if running it replaces the stored one or destroys the
    // tile.
    Command command = tapCommandFront_;
    if (flipped_) {
        // The quarter where the finger landed, whatever the way it went since.
        const Point start = tracker_.startLocation();
        const Rect b = bounds();
        // On a 100 by 100 tile a touch at (70, 20) gives column 1, row 0 and so slot 1, the top
        // right.
        const int column = start.x >= b.width() / 2 ? 1 : 0;
        const int row = start.y >= b.height() / 2 ? 1 : 0;
        command = tapCommandBack_[row * 2 + column];
    }
    auto keep = weak_from_this().lock();  // the call may take the tile away
    if (command) command();
}

void ShopItemView::touchesCancelled(const TouchSet& touches, const Event& event) {
    View::touchesCancelled(touches, event);
    if (tracker_.isAmong(touches)) tracker_.drop();
}
