/*
 * Shows the alphabet as a book whose pages are drawn into bitmaps from page files. Pictures of the
 * previous, current and next page are cached, and a finished turn shifts them and draws only the
 * one newly needed. The book is discarded and rebuilt on each appearance and rotation. Touches
 * relayed by the book are matched against the same page entries: a letter hit is lifted as a view
 * above the book, and its action runs when that touch ends. The table is the book's delegate and
 * data source, so the book is detached before it is dropped.
 */
#include "cards/EAGLTableController.h"

#include <algorithm>

#include "book/EMEAGLBookView.h"
#include "cards/AlphabetPages.h"
#include "cards/AlphabetTapAction.h"
#include "cards/BigLetter.h"
#include "cards/EMEAGLCardsController.h"
#include "cards/SettingsLink.h"
#include "core/base/Globals.h"
#include "core/base/SelectorTable.h"
#include "core/cards/ImageHelpers.h"
#include "core/catalogue/CardSet.h"
#include "core/layout/MLCardView.h"
#include "core/layout/ManualLayoutClassRegistry.h"
#include "core/statistics/CrashBreadcrumb.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Touch.h"

using namespace platform::ui;

namespace {

// The page file's entries; none when it is missing or unreadable.
platform::Array pageEntries(int page, const std::shared_ptr<CardSet>& set) {
    // Without a card set the English page is used.
    const std::string config = AlphabetPages::configPath("iphone", page, set ? set->languageAsString() : "en");
    const std::string path = platform::Bundle::pathForResource(config);
    std::string error;
    auto root = path.empty() ? std::nullopt : platform::PropertyList::readFile(path, &error);
    // A file that reads well but whose root is not an array counts as unreadable too.
    if (!root || !root->isArray()) {
        platform::Log::line("Book table: no letters on the page " + config + (error.empty() ? "" : " (" + error + ")"));
        return {};
    }
    return root->asArray();
}

// An entry's frame for the orientation, in points from the page's top-left corner.
Rect frameOf(const platform::Value& entry, InterfaceOrientation orientation) {
    const char* key = isPortrait(orientation) ? kLayoutFramePortraitKey : kLayoutFrameLandscapeKey;
    return rectFromString(entry[key].asString());
}

}  // namespace

std::shared_ptr<EAGLTableController> EAGLTableController::init() {
    return std::make_shared<EAGLTableController>(Key{});
}

EAGLTableController::EAGLTableController(Key) {}

// The book was given a raw pointer to this table, so it must be detached before the table goes.
EAGLTableController::~EAGLTableController() {
    bigLetters_.clear();
    releaseBook();
}

// --- pages ---

std::shared_ptr<Image> EAGLTableController::createImageForPage(int page, InterfaceOrientation orientation) {
    // Wraps one step past either end, so callers can pass the current page plus or minus one: with
    // 10 pages, -1 draws page 9 and 10 draws page 0.
    if (page < 0) page = pagesCount() - 1;
    else if (page > pagesCount() - 1) page = 0;
    ++renderedPages_;
    const bool portrait = isPortrait(orientation);
    // At scale 1 the picture's size in points is the page's in pixels: the book lays it over the
    // whole page rather than into the frame of a card's picture.
    const double s = displayScale;
    // At a display scale of 2, a 480 by 320 point frame gives a bitmap of 960 by 640 pixels.
    Bitmap bitmap(int(std::abs(bookViewFrame_.width()) * s), int(std::abs(bookViewFrame_.height()) * s), 1);
    {
        // The inner block ends the canvas's life before the bitmap is turned into an image.
        Canvas canvas(bitmap);
        if (auto background = ImageHelpers::backgroundImageForOrientation(portrait ? kOrientationPortrait
                                                                                   : kOrientationLandscapeLeft))
            canvas.drawImage(*background, canvas.bounds());
        // Drawn in file order, so a later entry covers an earlier one where they overlap.
        for (const auto& entry : pageEntries(page, letters_.cardSet())) {
            auto picture = ImageHelpers::imageWithResourceName(entry[kLayoutImageNameKey].asString());
            if (!picture) continue;
            const Rect f = frameOf(entry, orientation);
            // Entry frames are in points and the canvas is in pixels, hence the scaling.
            canvas.drawImage(*picture, Rect(f.x() * s, f.y() * s, f.width() * s, f.height() * s));
        }
    }
    return bitmap.makeImage();
}

void EAGLTableController::correctViewForOrientation(InterfaceOrientation orientation) {
    clearBigLetters();
    // Nothing can be laid out until loadView has set the container.
    if (!containerView_) return;
    // Must be set before any page is drawn, since createImageForPage takes the bitmap's size from
    // it.
    bookViewFrame_ = EMEAGLCardsController::bookFrameForOrientation(orientation);
    releaseBook();
    // The old pictures are let go before new ones are drawn, so the two sets of page bitmaps are
    // not held by the table together.
    prevCachedImage_ = thisCachedImage_ = nextCachedImage_ = nullptr;
    // Kept for moveForward and moveBack, so that a page drawn after a turn matches its cached
    // neighbours.
    pagesOrientation_ = orientation;
    prevCachedImage_ = createImageForPage(currentPageNumber_ - 1, orientation);
    thisCachedImage_ = createImageForPage(currentPageNumber_, orientation);
    nextCachedImage_ = createImageForPage(currentPageNumber_ + 1, orientation);
    // Made after the three pictures, so they are ready whenever the book asks its data source.
    bookView_ = EMEAGLBookView::initWithFrame(bookViewFrame_, this, this, false, kButtonsResource);
    if (!bookView_) return;
    showTapAction();
    // Index 0 puts the book at the back, leaving lifted letters above it.
    containerView_->insertSubview(bookView_, 0);
}

void EAGLTableController::releaseBook() {
    if (!bookView_) return;
    // The book may outlive this call inside its own touch handling: it must not call back.
    auto book = std::move(bookView_);
    // The member is already null here, so other methods treat the book as gone, while the local
    // reference keeps it alive through the clean-up below.
    book->setDelegate(nullptr);
    book->setDataSource(nullptr);
    book->removeFromSuperview();
    book->cleanGLContext();
}

bool EAGLTableController::moveForward() {
    currentPageNumber_ = AlphabetPages::next(currentPageNumber_, pagesCount());
    // The order matters: each picture moves on before its slot is overwritten. Going from page 4
    // to 5, the cached 3, 4, 5 become 4, 5 and a newly drawn 6.
    prevCachedImage_ = std::move(thisCachedImage_);
    thisCachedImage_ = std::move(nextCachedImage_);
    nextCachedImage_ = createImageForPage(currentPageNumber_ + 1, pagesOrientation_);
    return true;
}

bool EAGLTableController::moveBack() {
    currentPageNumber_ = AlphabetPages::previous(currentPageNumber_, pagesCount());
    // The mirror of moveForward, shifting from the other end: going from page 4 to 3, the cached
    // 3, 4, 5 become a newly drawn 2, then 3 and 4.
    nextCachedImage_ = std::move(thisCachedImage_);
    thisCachedImage_ = std::move(prevCachedImage_);
    prevCachedImage_ = createImageForPage(currentPageNumber_ - 1, pagesOrientation_);
    return true;
}

// --- turning ---

void EAGLTableController::goNext(EMEAGLPageView*) { turn(true); }

void EAGLTableController::goPrev(EMEAGLPageView*) { turn(false); }

void EAGLTableController::turn(bool forward) {
    clearBigLetters();
    if (!bookView_) return;
    // Tells flipAnimationDidStart that this turn came from a button, so that the sound is played
    // once, below, and not there as well.
    binaryInteraction_ = true;
    // The page and the pictures move when the turn has ended (moveForward, moveBack).
    if (forward) bookView_->swipeLeft();
    else bookView_->swipeRight();
    letters_.playPageTurnSound();
    // A turn that started was told to flipAnimationDidStart, which cleared the flag; one the book
    // refused must not leave it set, or the next turn by touch would go without its sound.
    binaryInteraction_ = false;
}

void EAGLTableController::flipAnimationDidStart() {
    clearBigLetters();
    // A turn by touch sounds here; one a page button asked for sounds there.
    if (!binaryInteraction_) letters_.playPageTurnSound();
    binaryInteraction_ = false;
}

void EAGLTableController::draggingBegan(EMEAGLBookView&) { clearBigLetters(); }

TargetAction<EMEAGLPageView*> EAGLTableController::pageButtonAction(const std::string& name) {
    // One table serves all instances; the action returned is bound to this table through
    // shared_from_this, so the table must already be owned by a shared_ptr.
    static const SelectorTable<EAGLTableController, EMEAGLPageView*> operations{
        {"goNext:", &EAGLTableController::goNext},
        {"goPrev:", &EAGLTableController::goPrev},
        {"switchTapAction:", &EAGLTableController::switchTapAction},
        {"playAnimalName:", &EAGLTableController::playAnimalName},
        {"goSettings:", &EAGLTableController::goSettings},
        {"goBack:", &EAGLTableController::goBack},
    };
    return operations.action(std::static_pointer_cast<EAGLTableController>(shared_from_this()), name);
}

// --- letters ---

void EAGLTableController::clearBigLetters() {
    bigLetters_.clear();
    // A touch whose end will never be relayed (its book replaced) must not keep the screen shut.
    if (containerView_) containerView_->setUserInteractionEnabled(true);
}

bool EAGLTableController::isLifted(const std::string& letter) const {
    // A letter that is shrinking but not yet finalized still counts as lifted, so a second touch
    // on it raises no duplicate.
    return std::any_of(bigLetters_.begin(), bigLetters_.end(), [&](const auto& big) {
        return !big->finalized() && big->cardView() && big->cardView()->cardLetter() == letter;
    });
}

void EAGLTableController::touchesBegan(const TouchSet& touches, const Event&, EMEAGLBookView& book) {
    // Shuts the screen to new touches until the end or cancellation of this one, or
    // clearBigLetters, opens it again.
    containerView_->setUserInteractionEnabled(false);
    const InterfaceOrientation orientation = interfaceOrientation();
    const auto entries = pageEntries(currentPageNumber_, letters_.cardSet());
    for (const auto& touch : touches) {
        // Points on both sides, whatever the scale.
        const Point at = touch->locationInView(&book);
        // The first entry in file order that contains the point wins.
        auto hit = std::find_if(entries.begin(), entries.end(),
                                [&](const platform::Value& entry) { return frameOf(entry, orientation).contains(at); });
        // Two fingers on one letter lift it once; a touch outside every entry does nothing.
        if (hit == entries.end() || isLifted((*hit)[kLayoutUserInfoKey].asString())) continue;
        auto cardView = std::dynamic_pointer_cast<MLCardView>(
            ManualLayoutClassRegistry::create((*hit)[kLayoutClassKey].asString(), *hit));
        if (!cardView) continue;  // not a letter
        // Set before frame() is read below, so the view knows its orientation by then.
        cardView->setOrientation(orientation);
        // The lifted view lies above the book and must not take touches meant for it.
        cardView->setUserInteractionEnabled(false);
        // The touch is stored with the letter, which is how liftedBy later finds the letter a
        // finger belongs to.
        auto big = BigLetter::initWithCardView(cardView, cardView->frame(), touch);
        big->setOrientation(orientation);
        containerView_->addSubview(cardView);  // above the book
        big->grow();
        bigLetters_.push_back(std::move(big));
    }
}

std::vector<std::shared_ptr<BigLetter>> EAGLTableController::liftedBy(const TouchSet& touches) {
    // Letters whose animation is over are dropped here, so the list does not grow from touch to
    // touch.
    std::erase_if(bigLetters_, [](const auto& big) { return big->finalized(); });
    std::vector<std::shared_ptr<BigLetter>> lifted;
    for (const auto& big : bigLetters_)
        if (!big->shrinkBegan() && std::find(touches.begin(), touches.end(), big->touch()) != touches.end())
            lifted.push_back(big);
    // Returned as a separate list of shared pointers: an action that ends in clearBigLetters
    // empties the member without disturbing the caller's loop.
    return lifted;
}

void EAGLTableController::touchesEnded(const TouchSet& touches, const Event&, EMEAGLBookView&) {
    auto keep = shared_from_this();  // an action may take the table off screen
    for (const auto& big : liftedBy(touches)) {
        // The letter is read and acted on before shrinking starts.
        if (big->cardView()) performActionOnCard(big->cardView()->cardLetter());
        big->shrink();
    }
    if (containerView_) containerView_->setUserInteractionEnabled(true);
}

void EAGLTableController::touchesCancelled(const TouchSet& touches, const Event&, EMEAGLBookView&) {
    // A cancelled touch puts the letter back without performing its action.
    for (const auto& big : liftedBy(touches)) big->shrink();
    if (containerView_) containerView_->setUserInteractionEnabled(true);
}

void EAGLTableController::performActionOnCard(const std::string& letter) {
    letters_.perform(*this, letter);
}

// --- other page buttons ---

void EAGLTableController::showTapAction() {
    if (!bookView_) return;
    // The two buttons always get opposite states, so the page shows which tap action is in force.
    const bool opens = letters_.tapAction() == AlphabetTapAction::kOpenViewer;
    bookView_->setButtonWithId(kSoundButtonId, opens);
    bookView_->setButtonWithId(kTurtleButtonId, !opens);
}

void EAGLTableController::switchTapAction(EMEAGLPageView*) {
    // The switch comes first because showTapAction reads the new value back.
    letters_.switchTapAction();
    showTapAction();
    if (bookView_) bookView_->setNeedsDisplay();
}

void EAGLTableController::playAnimalName(EMEAGLPageView*) {
    letters_.playOwl();
}

void EAGLTableController::goSettings(EMEAGLPageView*) { SettingsLink::openFrom(*this); }

void EAGLTableController::goBack(EMEAGLPageView*) {
    // Does nothing when the table is not inside a navigation controller.
    if (auto* navigation = navigationController()) navigation->popViewController(true);
}

// --- view life ---

void EAGLTableController::loadView() {
    ViewController::loadView();  // a plain view the window's size, following it
    // The container is the controller's own view, set here so that viewDidLoad can already build
    // the book in it.
    containerView_ = view();
    containerView_->setBackgroundColor(Color::white());
}

void EAGLTableController::viewDidLoad() {
    ViewController::viewDidLoad();
    correctViewForOrientation(interfaceOrientation());
}

void EAGLTableController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    CrashBreadcrumb::enter(kBreadcrumb);
    // Called before the rebuild below, which draws its pages from the card set that letters_
    // supplies.
    letters_.tableWillAppear();
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true, true);
    // Rebuilds the book even if the orientation is unchanged, so the pages and the tap action
    // buttons reflect what letters_ holds now.
    correctViewForOrientation(interfaceOrientation());
}

void EAGLTableController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    letters_.tableWillDisappear();
}

bool EAGLTableController::shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) {
    return isLandscape(orientation);
}

void EAGLTableController::willRotateToInterfaceOrientation(InterfaceOrientation orientation, double duration) {
    ViewController::willRotateToInterfaceOrientation(orientation, duration);
    // Uses the coming orientation, so the book is rebuilt at its new size before the rotation
    // takes place.
    correctViewForOrientation(orientation);
}
