/*
 * Draws one memory card, either its back or its face, scaled to fit the view. The mode read at
 * construction picks the pictures and the proportions; setCard and the flips change the state and
 * ask for a redraw, and draw() then chooses the image and places it with fittedRect.
 */
#include "games/CardView.h"

#include <algorithm>

#include "core/base/Globals.h"
#include "core/cards/Card.h"
#include "core/cards/ImageHelpers.h"
#include "core/settings/SettingsManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

using namespace platform::ui;

CardView::CardView(const Rect& frame) : CardView(frame, settingCardType, settingGameLanguage) {}

CardView::CardView(const Rect& frame, const std::string& cardsTypeKey, std::string gameLanguageKey)
    : View(frame), gameLanguageKey_(std::move(gameLanguageKey)) {
    // Read once, so a later change of the setting does not affect this view. The language is kept
    // as a settings key and handed to the card at each use.
    mode_ = SettingsManager::manager().integerValueForKey(cardsTypeKey);
    setBackgroundColor(Color::clear());
    // The picture's place depends on the view's size, so a resize needs a new drawing.
    setRedrawsOnResize(true);
}

CardView::~CardView() = default;

void CardView::setCard(std::shared_ptr<Card> card) {
    // Compares the pointers, not the cards' contents. A new card keeps the side that is showing.
    if (card == card_) return;
    card_ = std::move(card);
    setNeedsDisplay();
}

void CardView::flipToFront() {
    if (side_ != kBack) return;
    side_ = kFace;
    setNeedsDisplay();
}

void CardView::flipToBack() {
    if (side_ != kFace) return;
    side_ = kBack;
    setNeedsDisplay();
}

void CardView::playSound() {
    if (card_) card_->playSoundInGame(gameLanguageKey_);
}

Size CardView::baseSize(int mode) { return mode == kLetters ? Size{140, 100} : Size{114, 112}; }

Rect CardView::fittedRect(int mode, const Size& size) {
    const Size base = baseSize(mode);
    // The smaller ratio lets the whole card fit, and the room left over is split evenly. Pictures
    // in a view of 228 by 336: the ratios are 2 and 3, so the card is 228 by 224 and starts at y =
    // 56.
    const double scale = std::min(size.width / base.width, size.height / base.height);
    const double width = base.width * scale, height = base.height * scale;
    return Rect((size.width - width) / 2, (size.height - height) / 2, width, height);
}

std::shared_ptr<Image> CardView::faceImage() const {
    if (!card_) return nullptr;
    // The picture is read afresh at every drawing; the letter picture is cached by the card.
    return mode_ == kLetters ? card_->letterImage() : card_->PuzzleImage(gameLanguageKey_);
}

std::shared_ptr<Image> CardView::backImage() const {
    const char* name = mode_ == kLetters ? "letter-background" : "animal_background";
    return isIpad ? Image::named(std::string(name) + "@2x.png") : ImageHelpers::imageWithResourceName(name);
}

void CardView::draw(Canvas& canvas) {
    const Rect bounds = canvas.bounds();
    // The background is clear, so the side drawn before must be wiped. A face without a card has
    // no image and leaves the view empty; the back needs no card.
    canvas.clear(bounds);
    auto image = side_ == kFace ? faceImage() : backImage();
    if (image) canvas.drawImage(*image, fittedRect(mode_, bounds.size));
}
