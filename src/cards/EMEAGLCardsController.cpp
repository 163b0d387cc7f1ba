#include "cards/EMEAGLCardsController.h"

#include "book/EMEAGLBookView.h"
#include "core/base/SelectorTable.h"
#include "core/cards/Card.h"
#include "core/cards/CardsData.h"
#include "core/statistics/CrashBreadcrumb.h"
#include "core/touch/HomeButton.h"
#include "platform/foundation/Device.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

using namespace platform::ui;

std::shared_ptr<EMEAGLCardsController> EMEAGLCardsController::init() {
    auto viewer = std::make_shared<EMEAGLCardsController>(Key{});
    viewer->takeCurrentDeck();
    return viewer;
}

std::shared_ptr<EMEAGLCardsController> EMEAGLCardsController::initWithSetId(const std::string& setId,
                                                                           const std::string& cardId) {
    auto viewer = init();
    viewer->selectCard(setId, cardId);
    return viewer;
}

EMEAGLCardsController::EMEAGLCardsController(Key) {}

EMEAGLCardsController::~EMEAGLCardsController() { releaseBook(); }

void EMEAGLCardsController::releaseBook() {
    if (!bookView_) return;
    // The book may outlive this call inside its own touch handling: it must not call back.
    auto book = std::move(bookView_);
    book->removeFromSuperview();
    book->setDelegate(nullptr);
    book->setDataSource(nullptr);
    book->cleanGLContext();
}

Rect EMEAGLCardsController::bookFrameForOrientation(InterfaceOrientation orientation) {
    const bool tablet = platform::Device::current().isTablet(), portrait = isPortrait(orientation);
    return tablet ? (portrait ? Rect(0, 0, 768, 1024) : Rect(0, 0, 1024, 768))
                  : (portrait ? Rect(0, 0, 320, 480) : Rect(0, 0, 480, 320));
}

void EMEAGLCardsController::correctViewForOrientation(InterfaceOrientation orientation) {
    releaseBook();
    if (blockOpenGL_) return;
    bookViewFrame_ = bookFrameForOrientation(orientation);
    // The book asks for its pictures now: the deck's current card is its page.
    bookView_ = EMEAGLBookView::initWithFrame(bookViewFrame_, this, this, kidMode_, kButtonsResource);
    if (bookView_) containerView_->insertSubview(bookView_, 0);  // beneath the splash and the home button
    if (auto* splashView = splash()) splashView->setFrame(bookViewFrame_);
}

// --- turning ---

void EMEAGLCardsController::goNext(View*) { turn(true); }

void EMEAGLCardsController::goPrev(View*) { turn(false); }

void EMEAGLCardsController::turn(bool forward) {
    if (!bookView_) return;
    binaryInteraction_ = true;
    if (auto card = currentCard()) card->stopSound(true);
    // The deck moves when the turn has ended (moveForward, moveBack).
    if (forward) bookView_->swipeLeft();
    else bookView_->swipeRight();
    playPageTurnSound();
    // A turn that started was told to flipAnimationDidStart, which cleared the flag; one the book
    // refused must not leave it set, or the next turn by touch would go without its sound.
    binaryInteraction_ = false;
}

void EMEAGLCardsController::playSound(View*) {
    auto card = currentCard();
    if (!card) return;
    card->stopSound(false);
    if (soundOn_) card->playSound(true);
}

void EMEAGLCardsController::proceedTap(EMEAGLBookView&, PointF) { proceedTapAction(); }

TargetAction<EMEAGLPageView*> EMEAGLCardsController::pageButtonAction(const std::string& name) {
    static const SelectorTable<EMEAGLCardsController, EMEAGLPageView*> operations{
        {"goNext:", &EMEAGLCardsController::pageGoNext},
        {"goPrev:", &EMEAGLCardsController::pageGoPrev},
        {"playSound:", &EMEAGLCardsController::pagePlaySound},
        {"quit:", &EMEAGLCardsController::pageQuit},
    };
    return operations.action(std::static_pointer_cast<EMEAGLCardsController>(shared_from_this()), name);
}

void EMEAGLCardsController::pageGoNext(EMEAGLPageView*) { goNext(nullptr); }
void EMEAGLCardsController::pageGoPrev(EMEAGLPageView*) { goPrev(nullptr); }
void EMEAGLCardsController::pagePlaySound(EMEAGLPageView*) { playSound(nullptr); }
void EMEAGLCardsController::pageQuit(EMEAGLPageView*) { quit(nullptr); }

void EMEAGLCardsController::flipAnimationDidStart() {
    // A turn or spring-back started by touch sounds here; one the viewer asked for sounds there.
    if (!binaryInteraction_) {
        if (auto card = currentCard()) card->stopSound(false);
        playPageTurnSound();
    }
    binaryInteraction_ = false;
}

// Also after a spring-back, which plays the unchanged card again.
void EMEAGLCardsController::flipAnimationDidStop() { autoPlayCurrentCard(); }

// --- data source ---

std::shared_ptr<Image> EMEAGLCardsController::pictureOf(const std::shared_ptr<Card>& card) const {
    return card ? card->cardImageForOrientation(desiredImagesOrientation_) : nullptr;
}

std::shared_ptr<Image> EMEAGLCardsController::imageForPreviousPage() { return pictureOf(cards()->previousCard()); }

std::shared_ptr<Image> EMEAGLCardsController::imageForCurrentPage() { return pictureOf(currentCard()); }

std::shared_ptr<Image> EMEAGLCardsController::imageForNextPage() { return pictureOf(cards()->nextCard()); }

bool EMEAGLCardsController::moveForward() {
    cards()->goNextCard();
    if (auto card = currentCard()) rememberCard(*card);
    return true;
}

bool EMEAGLCardsController::moveBack() {
    cards()->goPrevCard();
    if (auto card = currentCard()) rememberCard(*card);
    return true;
}

// --- view life ---

void EMEAGLCardsController::loadView() {
    CardViewer::loadView();  // a plain view the window's size, following it
    containerView_ = view();
    containerView_->setBackgroundColor(Color::white());
}

void EMEAGLCardsController::viewDidLoad() {
    CardViewer::viewDidLoad();
    updateHomeButton(*containerView_);
    desiredImagesOrientation_ = interfaceOrientation();
    correctViewForOrientation(desiredImagesOrientation_);
}

void EMEAGLCardsController::viewWillAppear(bool animated) {
    CrashBreadcrumb::enter(kBreadcrumbWillAppear);
    CardViewer::viewWillAppear(animated);
    showSplash(*containerView_);
    syncDeck();
    updateHomeButton(*containerView_);
    desiredImagesOrientation_ = interfaceOrientation();
    correctViewForOrientation(desiredImagesOrientation_);  // blocked still: no book yet
}

void EMEAGLCardsController::viewDidAppear(bool animated) {
    CardViewer::viewDidAppear(animated);
    blockOpenGL_ = false;
    correctViewForOrientation(interfaceOrientation());
    playPageTurnSound();
    fadeSplash();
    CrashBreadcrumb::enter(kBreadcrumb);
}

void EMEAGLCardsController::viewWillDisappear(bool animated) {
    CardViewer::viewWillDisappear(animated);
    CrashBreadcrumb::enter(kBreadcrumbWillDisappear);
    blockOpenGL_ = true;
}

void EMEAGLCardsController::viewDidDisappear(bool animated) {
    CardViewer::viewDidDisappear(animated);
    // Off screen no book is kept; until now the transition showed it.
    releaseBook();
}

void EMEAGLCardsController::willRotateToInterfaceOrientation(InterfaceOrientation orientation, double duration) {
    CardViewer::willRotateToInterfaceOrientation(orientation, duration);
    desiredImagesOrientation_ = orientation;
    correctViewForOrientation(orientation);
    if (homeButton()) homeButton()->setContainerRect(bookViewFrame_);
}

void EMEAGLCardsController::didRotateFromInterfaceOrientation(InterfaceOrientation from) {
    CardViewer::didRotateFromInterfaceOrientation(from);
    desiredImagesOrientation_ = interfaceOrientation();
}
