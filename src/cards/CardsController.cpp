/*
 * Shows one card at a time as a picture and turns it with a flip. A turn moves the deck, puts the
 * new picture in place at once, and only then animates; a flag blocks further turns and replays
 * until the flip's completion has started autoplay. Layout is done by hand from fixed frame
 * tables, applied on load, on each appearance and before a rotation. Views from the interface file
 * may be absent, so each use checks for them.
 */
#include "cards/CardsController.h"

#include <typeinfo>

#include "core/cards/Card.h"
#include "core/cards/CardsData.h"
#include "core/catalogue/CardSet.h"
#include "core/catalogue/CardSetsManager.h"
#include "core/statistics/CrashBreadcrumb.h"
#include "core/touch/HomeButton.h"
#include "core/touch/SwipeRecognizingView.h"
#include "platform/foundation/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

using namespace platform::ui;

namespace {

struct Frames {
    Rect fullScreenPicture, picture, prev, back, next, homeArea;
};

const Frames& framesFor(bool tablet, InterfaceOrientation orientation) {
    // The framed picture is centred: 152 + 720 + 152 = 1024 across and 114 + 540 + 114 = 768 down.
    static const Frames kTablet{{0, 0, 1024, 768}, {152, 114, 720, 540}, {40, 675, 44, 44},
                                {22, 22, 44, 44},  {940, 675, 44, 44},   {0, 0, 1024, 60}};
    static const Frames kPhonePortrait{{0, 0, 320, 480}, {0, 26, 320, 427},  {0, 436, 44, 44},
                                       {5, 3, 44, 44},   {276, 436, 44, 44}, {0, 0, 320, 60}};
    // The arrows sit in the bottom corners: 436 + 44 = 480 and 276 + 44 = 320.
    static const Frames kPhoneLandscape{{0, 0, 480, 320}, {60, 25, 360, 270}, {0, 276, 44, 44},
                                        {5, 3, 44, 44},   {436, 276, 44, 44}, {0, 0, 480, 60}};
    // Tablets use one landscape layout whatever the orientation passed in.
    if (tablet) return kTablet;
    return isPortrait(orientation) ? kPhonePortrait : kPhoneLandscape;
}

}  // namespace

std::shared_ptr<CardsController> CardsController::init() {
    // Key is private, so only the class's own functions can name it, while the constructor stays
    // public for make_shared.
    auto viewer = std::make_shared<CardsController>(Key{});
    viewer->takeCurrentDeck();
    return viewer;
}

std::shared_ptr<CardsController> CardsController::initWithSetId(const std::string& setId, const std::string& cardId) {
    auto viewer = init();
    viewer->selectCard(setId, cardId);
    return viewer;
}

CardsController::CardsController(Key) : CardViewer(kInterfaceFile) {}

CardsController::~CardsController() = default;

// The four known names report true; anything else is left to the base class to accept or refuse.
bool CardsController::setOutlet(const std::string& name, const Reference& object) {
    if (name == "cardImage") cardImage_ = object.as<ImageView>();
    else if (name == "nextButton") nextButton_ = object.as<Button>();
    else if (name == "prevButton") prevButton_ = object.as<Button>();
    else if (name == "backButton") backButton_ = object.as<Button>();
    else return CardViewer::setOutlet(name, object);
    return true;
}

void CardsController::viewDidLoad() {
    CardViewer::viewDidLoad();
    if (auto card = currentCard()) displayCard(*card);
    // Frames are set by hand for each orientation, so automatic resizing would work against them.
    if (cardImage_) cardImage_->setAutoresizingMask(AutoresizingNone);
    correctViewForOrientation(interfaceOrientation());

    if (kidMode_) {
        showButtons(false);
        updateHomeButton(*view());
    }

    // Added after the home button, so the splash covers that too.
    showSplash(*view());

    struct Arrow {
        const std::shared_ptr<Button>& button;
        const char* image;
    };
    for (const Arrow& a : {Arrow{nextButton_, "forward_arrow.png"}, Arrow{prevButton_, "back_arrow.png"},
                           Arrow{backButton_, "backButton.png"}}) {
        // A button the interface file left out is skipped.
        if (!a.button) continue;
        a.button->setAutoresizingMask(AutoresizingNone);
        a.button->setImage(Image::named(a.image), ControlStateNormal);
    }
}

void CardsController::viewWillAppear(bool animated) {
    CrashBreadcrumb::enter(kBreadcrumb);
    CardViewer::viewWillAppear(animated);

    // Comes first because it rereads kid mode and may replace the deck, and the steps below depend
    // on both.
    syncDeck();
    // Kid mode switched off while covered brings the buttons back, or the viewer could not be left.
    showButtons(!kidMode_);
    updateHomeButton(*view());

    if (auto card = currentCard()) displayCard(*card);
    // Runs after updateHomeButton so that a button made just now also gets its area.
    correctViewForOrientation(interfaceOrientation());
}

void CardsController::viewDidAppear(bool animated) {
    CardViewer::viewDidAppear(animated);
    // Later appearances have no splash left and run the same steps: sound, a pause, autoplay.
    playPageTurnSound();
    // The base call above has already set the on-screen flag, without which the end of the fade
    // would play nothing.
    fadeSplash();
}

void CardsController::willRotateToInterfaceOrientation(InterfaceOrientation orientation, double duration) {
    CardViewer::willRotateToInterfaceOrientation(orientation, duration);
    correctViewForOrientation(orientation);
    // Passes the coming orientation explicitly, since displayCard would ask for the controller's
    // present one.
    if (auto card = currentCard()) showPicture(*card, orientation);
}

void CardsController::goNext(View* sender) { turn(sender, true); }

void CardsController::goPrev(View* sender) { turn(sender, false); }

void CardsController::turn(View* sender, bool forward) {
    if (blockUserInteraction_) return;
    // Kid mode ignores swipes, which come from the swipe view itself; its taps send no sender.
    if (kidMode_ && sender && typeid(*sender) == typeid(SwipeRecognizingView)) return;
    auto card = currentCard();
    if (!card) return;
    // Must come before the deck moves; afterwards currentCard is a different card and the old
    // sound would play on.
    card->stopSound(true);
    if (forward) cards()->goNextCard();
    else cards()->goPrevCard();
    if (auto shown = currentCard()) displayCard(*shown);
    playPageTurnSound();
    animateFlip(forward ? Transition::FlipFromRight : Transition::FlipFromLeft);
}

void CardsController::animateFlip(Transition transition) {
    if (!cardImage_) return;  // an interface file without the picture: nothing to turn
    // Set only after the check for a picture, because nothing but the flip's completion clears it.
    blockUserInteraction_ = true;
    std::weak_ptr<CardsController> weak = std::static_pointer_cast<CardsController>(shared_from_this());
    // No changes: the picture is in place already, and the flip starts from the last frame's.
    View::transition(*cardImage_, transition, kFlipDuration, AnimationCurve::EaseInOut, nullptr, [weak](bool) {
        if (auto self = weak.lock()) self->flipDidStop();
    });
}

void CardsController::flipDidStop() {
    // Autoplay starts before the block is lifted, so the card's own sound begins before another
    // turn or replay is accepted.
    autoPlayCurrentCard();
    blockUserInteraction_ = false;
}

void CardsController::playSound(View*) {
    if (blockUserInteraction_) return;
    auto card = currentCard();
    if (!card) return;
    // Stops a sound already playing, so a replay starts afresh; with sound off this still silences
    // the card.
    card->stopSound(false);
    if (soundOn_) card->playSound(true);
}

void CardsController::proceedTap(View*) { proceedTapAction(); }

void CardsController::displayCard(const Card& card) { showPicture(card, interfaceOrientation()); }

void CardsController::showPicture(const Card& card, InterfaceOrientation orientation) {
    // Every picture shown goes through here, so the remembered identifiers follow the screen
    // through turns and rotations.
    rememberCard(card);
    if (cardImage_) cardImage_->setImage(card.cardImageForOrientation(orientation));
}

void CardsController::showButtons(bool shown) {
    for (const auto* button : {&nextButton_, &prevButton_, &backButton_})
        if (*button) (*button)->setHidden(!shown);
}

void CardsController::correctViewForOrientation(InterfaceOrientation orientation) {
    const Frames& f = framesFor(platform::Device::current().isTablet(), orientation);
    auto set = CardSetsManager::manager().currentCardSet();
    // Without a current set the framed size is used.
    if (cardImage_) cardImage_->setFrame(set && set->isFullscreen() ? f.fullScreenPicture : f.picture);
    if (prevButton_) prevButton_->setFrame(f.prev);
    if (backButton_) backButton_->setFrame(f.back);
    if (nextButton_) nextButton_->setFrame(f.next);
    if (homeButton()) homeButton()->setContainerRect(f.homeArea);
}

Rect CardsController::centeredRectWithSize(const Size& size, const Rect& rect) {
    // Half the spare space goes on each side: 720 by 540 in a 1024 by 768 rectangle at the origin
    // gives (152, 114). A size larger than the rectangle overhangs equally on both sides.
    return Rect(rect.origin.x + (rect.size.width - size.width) / 2, rect.origin.y + (rect.size.height - size.height) / 2,
                size.width, size.height);
}
