#pragma once
// The alphabet table in book form (phones): every letter of the current set on pages rendered from
// the bundle's page files ("card_table_letters/iphone-<page>-<language>.plist", a background and
// one picture per letter) and turned as the pages of the GL book, by dragging, swiping or the pages'
// own buttons ("EAGLTableButtons"), with one page-turn sound per turn. Touching a letter lifts an
// enlarged copy of it over the page; releasing it plays the letter's short sound or opens the card
// viewer at the letter, as the tap action that both tables share says. The page buttons also switch
// that action, call the owl, open the settings and go back. Landscape only.
//
// Only three page pictures are kept: the current page and its two neighbours; a finished turn
// renders the one new neighbour. The book and the three pictures are rebuilt when the view loads,
// on every appearance and on every rotation; each book is cleaned once, when it is replaced or the
// table goes. A touch on a letter takes the screen's interaction until its end or cancel comes back
// through the book; dropping the letters (a turn, a rotation, an appearance) gives it back, since a
// replaced book relays nothing more. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "book/EMBookDataSource.h"
#include "book/EMBookViewDelegate.h"
#include "cards/AlphabetLetters.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/InterfaceOrientation.h"
#include "platform/ui/ViewController.h"

class BigLetter;
class CardSet;
class EMEAGLBookView;
class EMEAGLPageView;

namespace platform::ui {
class Image;
}

class EAGLTableController : public platform::ui::ViewController, public EMBookDataSource, public EMBookViewDelegate {
    struct Key {};

public:
    static constexpr const char* kBreadcrumb = "Pelkora: All cards - opengl";
    static constexpr const char* kButtonsResource = "EAGLTableButtons";
    // The page buttons that show the tap action: the loudspeaker (action 0), the snail (action 1).
    static constexpr int kSoundButtonId = 3;
    static constexpr int kTurtleButtonId = 4;

    // The table of CardSetsManager's current set, on its first page.
    static std::shared_ptr<EAGLTableController> init();
    explicit EAGLTableController(Key);
    ~EAGLTableController() override;

    const std::shared_ptr<CardSet>& currentCardSet() const { return letters_.cardSet(); }
    int pagesCount() const { return letters_.pagesCount(); }
    int currentPageNumber() const { return currentPageNumber_; }
    int currentTapAction() const { return letters_.tapAction(); }
    bool soundOn() const { return letters_.soundOn(); }
    bool magicSoundsOn() const { return letters_.magicSoundsOn(); }
    bool openingMainView() const { return letters_.opener().openingMainView(); }
    const AlphabetSounds& sounds() const { return letters_.sounds(); }
    // The book, or nullptr before the view loads or when no GL context could be made.
    EMEAGLBookView* bookView() const { return bookView_.get(); }
    const platform::ui::Rect& bookViewFrame() const { return bookViewFrame_; }
    // Set while a turn a page button asked for is being started: its page-turn sound is its own.
    bool binaryInteraction() const { return binaryInteraction_; }
    const std::vector<std::shared_ptr<BigLetter>>& bigLetters() const { return bigLetters_; }
    // How many pages were rendered since the table was made.
    int renderedPages() const { return renderedPages_; }

    // The page's picture at the book's size in pixels: the background stretched over it, each letter
    // of the page's file at its frame. The index wraps: below 0 the last page, past the last page 0.
    std::shared_ptr<platform::ui::Image> createImageForPage(int page, platform::ui::InterfaceOrientation orientation);
    // Drops the letters and the old book, renders the three pages and builds a new book.
    void correctViewForOrientation(platform::ui::InterfaceOrientation orientation);
    // Every lifted letter leaves the screen at once; the screen takes touches again.
    void clearBigLetters();
    // A released letter: its short sound (action 0, sounds on) or the viewer at it (action 1).
    void performActionOnCard(const std::string& letter);

    // The page buttons' operations, the page as sender (not used).
    void goNext(EMEAGLPageView* sender);
    void goPrev(EMEAGLPageView* sender);
    void switchTapAction(EMEAGLPageView* sender);
    // The owl's call, when sounds are on.
    void playAnimalName(EMEAGLPageView* sender);
    // The settings hub through SettingsLink.
    void goSettings(EMEAGLPageView* sender);
    void goBack(EMEAGLPageView* sender);

    // The book's data source: the three rendered pages; a finished turn moves them by one.
    std::shared_ptr<platform::ui::Image> imageForPreviousPage() override { return prevCachedImage_; }
    std::shared_ptr<platform::ui::Image> imageForCurrentPage() override { return thisCachedImage_; }
    std::shared_ptr<platform::ui::Image> imageForNextPage() override { return nextCachedImage_; }
    bool moveForward() override;
    bool moveBack() override;

    // The book's delegate.
    void flipAnimationDidStart() override;
    void flipAnimationDidStop() override {}
    // Letters are taken by the touch calls.
    void proceedTap(EMEAGLBookView&, PointF) override {}
    TargetAction<EMEAGLPageView*> pageButtonAction(const std::string& name) override;
    void draggingBegan(EMEAGLBookView& book) override;
    void touchesBegan(const platform::ui::TouchSet& touches, const platform::ui::Event& event,
                      EMEAGLBookView& book) override;
    void touchesEnded(const platform::ui::TouchSet& touches, const platform::ui::Event& event,
                      EMEAGLBookView& book) override;
    void touchesCancelled(const platform::ui::TouchSet& touches, const platform::ui::Event& event,
                          EMEAGLBookView& book) override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(platform::ui::InterfaceOrientation orientation) override;
    void willRotateToInterfaceOrientation(platform::ui::InterfaceOrientation orientation, double duration) override;

private:
    void showTapAction();
    void turn(bool forward);
    // The lifted letters whose touch is among these, each once; finalized ones are dropped first.
    std::vector<std::shared_ptr<BigLetter>> liftedBy(const platform::ui::TouchSet& touches);
    bool isLifted(const std::string& letter) const;
    // Off its superview, cleaned once, released.
    void releaseBook();

    AlphabetLetters letters_;
    int currentPageNumber_ = 0;
    std::shared_ptr<platform::ui::View> containerView_;
    std::shared_ptr<EMEAGLBookView> bookView_;
    platform::ui::Rect bookViewFrame_;
    platform::ui::InterfaceOrientation pagesOrientation_ = platform::ui::kOrientationLandscapeRight;
    bool binaryInteraction_ = false;
    std::shared_ptr<platform::ui::Image> prevCachedImage_;
    std::shared_ptr<platform::ui::Image> thisCachedImage_;
    std::shared_ptr<platform::ui::Image> nextCachedImage_;
    std::vector<std::shared_ptr<BigLetter>> bigLetters_;
    int renderedPages_ = 0;
};
