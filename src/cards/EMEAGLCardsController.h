#pragma once
// The card viewer in book form: the current set's cards are the pages of the GL page-turning book
// (the current card's picture the current page, its neighbours' the pages before and after it),
// turned by dragging, swiping, tapping or the pages' own buttons, with the page-turn sound and the
// card's letter and word. A white splash covers the view on every appearance until it has faded.
// Landscape only.
//
// The book exists only while the viewer is on screen: it is built in viewDidAppear, rebuilt on
// every rotation, and cleaned and dropped in viewDidDisappear, once the transition that took the
// viewer off screen has ended (so the slide still shows it). Without a GL context there is no book:
// the screen stays white and turns do nothing; the home button and quit() still work.
// Main thread only.

#include <memory>
#include <string>

#include "book/EMBookDataSource.h"
#include "book/EMBookViewDelegate.h"
#include "cards/CardViewer.h"
#include "platform/ui/Geometry.h"

class EMEAGLBookView;
class EMEAGLPageView;

class EMEAGLCardsController : public CardViewer, public EMBookDataSource, public EMBookViewDelegate {
    struct Key {};

public:
    static constexpr const char* kButtonsResource = "EMEAGLButtons";
    static constexpr const char* kBreadcrumbWillAppear = "Pelkora: Cards controller - opengl - will appear";
    static constexpr const char* kBreadcrumb = "Pelkora: Cards controller - opengl";
    static constexpr const char* kBreadcrumbWillDisappear = "Pelkora: Cards controller - opengl - will disappear";

    // Over the current set's deck, at its first card.
    static std::shared_ptr<EMEAGLCardsController> init();
    // The same, at that card (the first when the deck lacks it).
    static std::shared_ptr<EMEAGLCardsController> initWithSetId(const std::string& setId, const std::string& cardId);
    explicit EMEAGLCardsController(Key);
    ~EMEAGLCardsController() override;

    // The book while the viewer is on screen and a GL context could be made, else nullptr.
    EMEAGLBookView* bookView() const { return bookView_.get(); }
    const platform::ui::Rect& bookViewFrame() const { return bookViewFrame_; }
    // Set while the viewer is off screen: no book is built then.
    bool blockOpenGL() const { return blockOpenGL_; }
    // Set while a turn the viewer asked for is being started: its page-turn sound is its own.
    bool binaryInteraction() const { return binaryInteraction_; }
    platform::ui::InterfaceOrientation desiredImagesOrientation() const { return desiredImagesOrientation_; }

    // Turn the book forward or back; a turn the book refuses (a page is turning) moves nothing but
    // still sounds. The sender is not used.
    void goNext(platform::ui::View* sender) override;
    void goPrev(platform::ui::View* sender) override;
    // Plays the current card again (with sound off, only stops it).
    void playSound(platform::ui::View* sender) override;

    // The book's data source: the deck's cards around its cursor.
    std::shared_ptr<platform::ui::Image> imageForPreviousPage() override;
    std::shared_ptr<platform::ui::Image> imageForCurrentPage() override;
    std::shared_ptr<platform::ui::Image> imageForNextPage() override;
    bool moveForward() override;
    bool moveBack() override;

    // The book's delegate.
    void flipAnimationDidStart() override;
    void flipAnimationDidStop() override;
    // A tap no page button took: the next card in kid mode, else the tap action.
    void proceedTap(EMEAGLBookView& book, PointF point) override;
    TargetAction<EMEAGLPageView*> pageButtonAction(const std::string& name) override;

    // The book's frame in points: the screen of the device in the orientation.
    static platform::ui::Rect bookFrameForOrientation(platform::ui::InterfaceOrientation orientation);
    // Drops the book and, on screen, builds a new one for the orientation at the current card.
    void correctViewForOrientation(platform::ui::InterfaceOrientation orientation);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void willRotateToInterfaceOrientation(platform::ui::InterfaceOrientation orientation, double duration) override;
    void didRotateFromInterfaceOrientation(platform::ui::InterfaceOrientation from) override;

private:
    void turn(bool forward);
    std::shared_ptr<platform::ui::Image> pictureOf(const std::shared_ptr<Card>& card) const;
    // Off its superview, cleaned once, released.
    void releaseBook();
    // What page buttons send: their page, which the operations do not use.
    void pageGoNext(EMEAGLPageView* page);
    void pageGoPrev(EMEAGLPageView* page);
    void pagePlaySound(EMEAGLPageView* page);
    void pageQuit(EMEAGLPageView* page);

    std::shared_ptr<platform::ui::View> containerView_;
    std::shared_ptr<EMEAGLBookView> bookView_;
    platform::ui::Rect bookViewFrame_;
    bool blockOpenGL_ = true;
    bool binaryInteraction_ = false;
    platform::ui::InterfaceOrientation desiredImagesOrientation_ = 3;
};
