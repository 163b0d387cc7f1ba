/*
 * Builds an alphabet table from views laid out by config files and hands taps on its letter cards
 * to letters_. loadView() makes the lasting parts, which are the background, the container and the
 * buttons, and then the current page; turnTo() later replaces just the page inside the container.
 * Buttons find their methods by operation name in one shared selector table, with the names coming
 * from the bar's config on the phone and from the code on the tablet. Appearing and rotating both
 * end in correctForInterfaceOrientation(), which adapts whatever views exist by then.
 */
#include "cards/MLTableController.h"

#include <typeinfo>

#include "cards/AlphabetPages.h"
#include "cards/AlphabetTapAction.h"
#include "cards/SettingsLink.h"
#include "core/cards/ImageHelpers.h"
#include "core/catalogue/CardSet.h"
#include "core/layout/MLButtonView.h"
#include "core/layout/MLCardView.h"
#include "core/layout/MLCardsViewContainer.h"
#include "core/settings/LanguageHandler.h"
#include "core/statistics/CrashBreadcrumb.h"
#include "core/touch/SwipeRecognizingView.h"
#include "platform/foundation/Device.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

using namespace platform::ui;

namespace {

constexpr unsigned kFlexibleSize = AutoresizingFlexibleWidth | AutoresizingFlexibleHeight;
const Rect kBottomBarFrame{0, 275, 480, 50};
// The tablet's buttons, 98 x 77 points along the foot of the page.
const Rect kTabletBack{600, 650, 98, 77};
// The snail and the loudspeaker share this frame; showTapAction() makes one of them visible at a
// time.
const Rect kTabletTapAction{725, 650, 98, 77};
const Rect kTabletSettings{850, 650, 98, 77};
// Matched against imageName() in addBottomBar(), so a picture renamed in the bar's config must be
// renamed here too, or its button no longer follows the tap action.
constexpr const char* kSoundPicture = "card_table_letters/sound";
constexpr const char* kTurtlePicture = "card_table_letters/ulitka";

bool isTablet() { return platform::Device::current().isTablet(); }

}  // namespace

std::shared_ptr<MLTableController> MLTableController::init() { return std::make_shared<MLTableController>(Key{}); }

MLTableController::MLTableController(Key) {
    navigationItem().setBackBarButtonItem(std::make_shared<BarButtonItem>(backTitle(), nullptr, BarButtonItemStyle::Bordered));
}

MLTableController::~MLTableController() = default;

// Needs a shared_ptr to own the table already, so it can't be called from the constructor.
std::shared_ptr<MLTableController> MLTableController::self() {
    return std::static_pointer_cast<MLTableController>(shared_from_this());
}

// Built at the first call and shared by every table. The keys, colon included, are what the bar's
// config has to name in a button's userInfo.
const SelectorTable<MLTableController>& MLTableController::operations() {
    static const SelectorTable<MLTableController> table{
        {"goBack:", &MLTableController::goBack},
        {"goSettings:", &MLTableController::goSettings},
        {"switchTapAction:", &MLTableController::switchTapAction},
        {"playAnimalName:", &MLTableController::playAnimalName},
        {"goNext:", &MLTableController::goNext},
        {"goPrev:", &MLTableController::goPrev},
    };
    return table;
}

std::string MLTableController::backTitle() const { return LanguageHandler::manager().stringForKey("BACK"); }

void MLTableController::loadView() {
    // The screen's bounds are portrait; the table is landscape.
    const Rect screen = Screen::main().bounds();
    // Width and height are swapped: portrait bounds of 320 x 480 give a root view of 480 x 320.
    auto root = std::make_shared<SwipeRecognizingView>(Rect(0, 0, screen.height(), screen.width()));
    root->setAutoresizingMask(kFlexibleSize);
    root->setTarget(self());
    setView(root);

    background_ = std::make_shared<ImageView>(root->bounds());
    // A starting picture; viewWillAppear() replaces it with the one for the actual orientation.
    background_->setImage(ImageHelpers::backgroundImageForOrientation(kOrientationPortrait));
    background_->setAutoresizingMask(kFlexibleSize);
    // The letter cards and the phone's bar lie inside this image view, so it has to let touches
    // through to them.
    background_->setUserInteractionEnabled(true);
    root->addSubview(background_);

    elementsContainer_ = std::make_shared<View>(background_->frame());
    elementsContainer_->setUserInteractionEnabled(true);
    elementsContainer_->setAutoresizingMask(kFlexibleSize);
    background_->addSubview(elementsContainer_);

    if (isTablet()) addTabletButtons();
    else addBottomBar();
    // Comes after the buttons are made, since it can only set those that exist.
    showTapAction();

    // The page number outlives the view, so a view loaded again shows the page last turned to.
    elements_ = createElementsForPage(currentPageNumber_);
    elementsContainer_->addSubview(elements_);
}

void MLTableController::addTabletButtons() {
    auto add = [&](const char* picture, const Rect& frame, const char* operation) {
        auto button = std::make_shared<Button>(frame);
        button->setImage(Image::named(picture), ControlStateNormal);
        operations().connect(*button, self(), operation, ControlEventTouchUpInside);
        view()->addSubview(button);
        return button;
    };
    add("back~ipad.png", kTabletBack, "goBack:");
    add("settings~ipad.png", kTabletSettings, "goSettings:");
    // Both buttons of the pair send the same operation, so a tap switches the action whichever of
    // them is showing.
    ulitka_ = add("ulitka~ipad.png", kTabletTapAction, "switchTapAction:");
    sound_ = add("sound~ipad.png", kTabletTapAction, "switchTapAction:");
}

void MLTableController::addBottomBar() {
    bottomBar_ = std::make_shared<ManualLayoutContainer>(kBottomBarFrame, kBottomBarConfig);
    bottomBar_->setAutoresizingMask(AutoresizingNone);
    background_->addSubview(bottomBar_);
    for (auto* entry : bottomBar_->layoutViews()) {
        // An exact type match: other entries, even classes derived from MLButtonView, are passed
        // over, which makes the static_cast below valid.
        if (typeid(*entry) != typeid(MLButtonView)) continue;
        auto* button = static_cast<MLButtonView*>(entry);
        // An operation the table lacks is logged; its button stays inert.
        operations().connect(*button->button(), self(), button->userInfo(), ControlEventTouchUpInside);
        if (button->imageName() == kSoundPicture) tapActionButtonSound_ = button;
        else if (button->imageName() == kTurtlePicture) tapActionButtonTurtle_ = button;
    }
}

// The loudspeaker shows while a tap plays the sound, the snail for any other action.
void MLTableController::showTapAction() {
    // Device differences need no check here: the tablet fills the first pair of pointers and the
    // phone the second, and the null tests skip the other pair.
    const bool plays = letters_.tapAction() == AlphabetTapAction::kPlaySound;
    if (sound_) sound_->setAlpha(plays ? 1 : 0);
    if (ulitka_) ulitka_->setAlpha(plays ? 0 : 1);
    if (tapActionButtonSound_) tapActionButtonSound_->setHidden(!plays);
    if (tapActionButtonTurtle_) tapActionButtonTurtle_->setHidden(plays);
}

std::shared_ptr<MLCardsViewContainer> MLTableController::createElementsForPage(int page) {
    // Asking for the view loads it, and loadView() sets background_ before it calls this method
    // itself, so the two don't recurse.
    if (!background_) view();  // a page takes the background's frame
    const auto& set = letters_.cardSet();
    // Without a current set the page is still built, from the English config.
    const std::string language = set ? set->languageAsString() : "en";
    auto elements = std::make_shared<MLCardsViewContainer>(
        background_->frame(), AlphabetPages::configPath(isTablet() ? "ipad" : "iphone", page, language));
    elements->setAutoresizingMask(kFlexibleSize);
    for (auto* entry : elements->layoutViews())
        if (typeid(*entry) == typeid(MLCardView))
            static_cast<MLCardView*>(entry)->setTarget(self(), &MLTableController::tappedCardView);
    elements->setOrientation(interfaceOrientation());
    elements->setFrame(background_->frame());  // as tall as its lowest card
    return elements;
}

void MLTableController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    CrashBreadcrumb::enter(kBreadcrumb);
    letters_.tableWillAppear();
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true, true);
    // The orientation may have changed since the view was built or last shown.
    correctForInterfaceOrientation(interfaceOrientation());
}

void MLTableController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    letters_.tableWillDisappear();
}

// Also runs when parts are absent, such as the bottom bar on a tablet, hence the test before each.
void MLTableController::correctForInterfaceOrientation(InterfaceOrientation orientation) {
    if (background_) background_->setImage(ImageHelpers::backgroundImageForOrientation(orientation));
    if (elements_) elements_->setOrientation(orientation);
    if (bottomBar_) bottomBar_->setOrientation(orientation);
    // Retitling on each appearance means a language changed on another screen shows in the back
    // button on return.
    LanguageChanged();
}

void MLTableController::LanguageChanged() {
    if (const auto& back = navigationItem().backBarButtonItem()) back->setTitle(backTitle());
}

bool MLTableController::shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) {
    return isLandscape(orientation);
}

void MLTableController::willRotateToInterfaceOrientation(InterfaceOrientation orientation, double duration) {
    ViewController::willRotateToInterfaceOrientation(orientation, duration);
    correctForInterfaceOrientation(orientation);
}

void MLTableController::goNext(View*) {
    if (isTablet()) return;
    turnTo(AlphabetPages::next(currentPageNumber_, pagesCount()), Transition::FlipFromRight);
}

void MLTableController::goPrev(View*) {
    if (isTablet()) return;
    turnTo(AlphabetPages::previous(currentPageNumber_, pagesCount()), Transition::FlipFromLeft);
}

void MLTableController::turnTo(int page, Transition transition) {
    // Leaves before the page number changes, so a turn without a view has no effect and makes no
    // sound.
    if (!elementsContainer_) return;  // no view yet
    letters_.playPageTurnSound();
    currentPageNumber_ = page;
    auto next = createElementsForPage(page);
    // The container stays in place and is what flips, while the old page is exchanged for the new
    // one within it. The lambda holds next, a local, by reference, so it has to run before
    // transition() returns.
    View::transition(*elementsContainer_, transition, kFlipDuration, AnimationCurve::EaseInOut, [&] {
        elements_->removeFromSuperview();
        elementsContainer_->addSubview(next);
        elements_ = next;
    });
}

void MLTableController::tappedCardView(MLCardView* cardView) {
    // The table passes itself along as the controller the action works from.
    if (cardView) letters_.perform(*this, cardView->cardLetter());
}

void MLTableController::switchTapAction(View*) {
    // The switch comes first, because showTapAction() reads the action back from letters_.
    letters_.switchTapAction();
    showTapAction();
}

void MLTableController::goBack(View*) {
    // A table outside a navigation controller has nothing to pop, and the button then does
    // nothing.
    if (auto* navigation = navigationController()) navigation->popViewController(true);
}

void MLTableController::goSettings(View*) { SettingsLink::openFrom(*this); }

void MLTableController::playAnimalName(View*) {
    letters_.playOwl();
}
