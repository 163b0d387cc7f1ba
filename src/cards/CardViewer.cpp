/*
 * Shared behaviour for the card viewers, built around one deck and a set of settings flags. A
 * subclass takes the deck once when made, then calls syncDeck on appearing, which rereads the
 * settings and puts the remembered card back if the deck or its order has changed. Button names
 * and the tap setting go through one operation table into the virtual turn and sound methods. The
 * fade of the splash ends in autoplay, which depends on the on-screen flag kept by the appearance
 * callbacks.
 */
#include "cards/CardViewer.h"

#include "core/cards/Card.h"
#include "core/cards/CardsData.h"
#include "core/catalogue/CardSet.h"
#include "core/catalogue/CardSetsManager.h"
#include "core/settings/SettingsManager.h"
#include "core/sound/RandomSoundPlayer.h"
#include "core/touch/HomeButton.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"

using namespace platform::ui;

namespace {

std::string listValue(const char* key) {
    // A setting that does not exist reads as an empty string, so comparisons such as the one with
    // "random" simply fail.
    auto setting = SettingsManager::manager().valueListSettingForKey(key);
    return setting ? setting->value() : std::string();
}

}  // namespace

CardViewer::CardViewer(std::string interfaceFileName) : ViewController(std::move(interfaceFileName)) {}

CardViewer::~CardViewer() = default;

const SelectorTable<CardViewer>& CardViewer::operations() {
    // Built once on first use and shared by all viewers; the entries for virtual methods dispatch
    // to the subclass's override.
    static const SelectorTable<CardViewer> table{
        {"goNext:", &CardViewer::goNext},
        {"goPrev:", &CardViewer::goPrev},
        {"playSound:", &CardViewer::playSound},
        {"quit:", &CardViewer::quit},
    };
    return table;
}

bool CardViewer::connectAction(Control& control, const std::string& operation, unsigned events) {
    // shared_from_this needs a viewer already owned by a shared_ptr, so this cannot run from a
    // constructor.
    return operations().connect(control, std::static_pointer_cast<CardViewer>(shared_from_this()), operation, events);
}

std::shared_ptr<Card> CardViewer::currentCard() const { return cards_ ? cards_->currentCard() : nullptr; }

void CardViewer::readSettings() {
    const auto& settings = SettingsManager::manager();
    // Every read overwrites all six fields, so a value given to setKidMode lasts only until the
    // next read.
    shuffleEnabled_ = listValue(settingRandomCardOrder) == "random";
    autoPlay_ = settings.switchValueForKey(settingAutoPlay);
    soundOn_ = settings.switchValueForKey(settingSoundOn);
    tapAction_ = listValue(settingTapAction);
    kidMode_ = settings.switchValueForKey(settingKidMode);
    magicSoundsOn_ = settings.switchValueForKey(settingMagicSounds);
}

void CardViewer::takeCurrentDeck() {
    readSettings();
    cards_ = CardSetsManager::manager().getCurrentCards();
    // The order is chosen before reset, so the first card is taken from the order now in force.
    cards_->setShuffle(shuffleEnabled_);
    cards_->reset();
    if (auto card = currentCard()) rememberCard(*card);
}

void CardViewer::selectCard(const std::string& setId, const std::string& cardId) {
    cards_->setCurrentCardWithSetId(setId, cardId);
    // Remembers the card the deck really ended on, which need not be the one asked for.
    if (auto card = currentCard()) rememberCard(*card);
}

void CardViewer::rememberCard(const Card& card) {
    auto set = card.set();
    if (!set) return;  // its set is gone already: the identifiers taken earlier still hold
    shownSetId_ = set->setId();
    shownCardId_ = card.cardId();
}

void CardViewer::syncDeck() {
    readSettings();
    // Changing the deck or its order loses the position, so reset first and then look the card up
    // by its identifiers. With no identifier remembered yet, the first card becomes the remembered
    // one.
    auto reselect = [this] {
        cards_->reset();
        if (!shownCardId_.empty()) selectCard(shownSetId_, shownCardId_);
        else if (auto card = currentCard()) rememberCard(*card);
    };
    auto deck = CardSetsManager::manager().getCurrentCards();
    if (deck != cards_) {
        cards_ = deck;
        cards_->setShuffle(shuffleEnabled_);
        reselect();
    }
    if (cards_->shuffle() != shuffleEnabled_) {
        cards_->setShuffle(shuffleEnabled_);
        reselect();
    }
}

void CardViewer::updateHomeButton(View& superView) {
    // Acts only when the setting and the button disagree, so repeated calls neither add a second
    // button nor remove one twice.
    if (kidMode_ && !homeButton_) {
        homeButton_ = HomeButton::initWithSuperView(superView);
        homeButton_->setTarget(std::static_pointer_cast<CardViewer>(shared_from_this()), &CardViewer::homeButtonTapped);
    } else if (!kidMode_ && homeButton_) {
        homeButton_->button()->removeFromSuperview();
        homeButton_->container()->removeFromSuperview();
        homeButton_.reset();
    }
}

void CardViewer::homeButtonTapped(HomeButton*) { quit(nullptr); }

void CardViewer::quit(View*) {
    // No navigation controller means the viewer was presented, so it has to be dismissed instead
    // of popped.
    if (auto* navigation = navigationController()) navigation->popViewController(true);
    else dismissModalViewController(true);
}

void CardViewer::proceedTapAction() {
    // The null sender marks this as a tap; a swipe view as sender would be ignored in kid mode.
    if (kidMode_) goNext(nullptr);
    else operations().perform(*this, tapAction_, nullptr);
}

void CardViewer::playPageTurnSound() const {
    if (soundOn_ && magicSoundsOn_) RandomSoundPlayer::sharedPlayer().playSound();
}

void CardViewer::autoPlayCurrentCard() const {
    // Kid mode stands in for the autoplay setting but not for sound: autoplay off, kid mode on and
    // sound on plays, while sound off silences both.
    if (!onScreen_ || !(autoPlay_ || kidMode_) || !soundOn_) return;
    if (auto card = currentCard()) card->playSound(true);
}

void CardViewer::showSplash(View& view) {
    // A splash still in the view tree is reused and made opaque again rather than stacked under a
    // second one.
    auto splash = overlayingView_.lock();
    if (!splash) {
        splash = std::make_shared<View>();
        splash->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        splash->setBackgroundColor(Color::white());
        splash->setUserInteractionEnabled(true);
        overlayingView_ = splash;
    }
    splash->setFrame(view.bounds());
    splash->setAlpha(1);
    view.addSubview(splash);
}

void CardViewer::fadeSplash() {
    // Held weakly so that a running fade does not keep a closed viewer alive.
    std::weak_ptr<CardViewer> weak = std::static_pointer_cast<CardViewer>(shared_from_this());
    auto splash = overlayingView_.lock();
    View::animate(
        kSplashDuration, 0, AnimationCurve::EaseOut,
        [&] {
            if (splash) splash->setAlpha(0);
        },
        [weak](bool) {
            if (auto self = weak.lock()) self->splashDidStop();
        });
}

void CardViewer::splashDidStop() {
    if (auto splash = overlayingView_.lock()) splash->removeFromSuperview();
    overlayingView_.reset();
    autoPlayCurrentCard();
}

void CardViewer::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true, true);
    if (homeButton_) homeButton_->moveToDock(false);
}

void CardViewer::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    onScreen_ = true;
}

void CardViewer::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    // Cleared before the view has gone, so a fade or turn ending during the transition starts no
    // sound.
    onScreen_ = false;
}

void CardViewer::viewDidDisappear(bool animated) {
    ViewController::viewDidDisappear(animated);
    if (auto card = currentCard()) card->stopSound(true);
}

bool CardViewer::shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) {
    return isLandscape(orientation);
}
