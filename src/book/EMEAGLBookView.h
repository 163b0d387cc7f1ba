#pragma once
// The page-turning book: a GL view with its own context and framebuffer, two pages in a three-slot
// stack (middle: the current page, flat at (0, 0); bottom: the next page beneath it; top: the previous
// page turned over to the left of the spine at (-W, 0); one slot is empty), drawn on demand.
//
// Coordinates are pixels (points times displayScale), W x H the view's size: view pixels have their
// origin at the top-left corner, y downward; page coordinates are view pixels minus the page's origin;
// drawing coordinates have their origin at the bottom-left corner, y upward.
//
// Turning: the current page is dragged from the strip along the right edge (the rightmost twelfth),
// turned by a quick horizontal swipe begun elsewhere, or by a tap on the right (forward) or left (back)
// strip; the owner turns with swipeLeft() and swipeRight(). Taps on page buttons run their operations;
// other taps go to the delegate, as do the touches the book does not use. One turn at a time: while a
// page animates, new touches and turns are ignored. In kid mode nothing is dragged or swiped and every
// tap no button takes goes to the delegate.
//
// Every owner builds a new book each time it is shown, removes it from its superview, calls
// cleanGLContext() once, and only then releases it. Main thread only.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "book/BookTypes.h"
#include "book/EMEAGLButtonsCache.h"
#include "book/EMEAGLPageView.h"
#include "book/EMPageDelegate.h"
#include "platform/foundation/Value.h"
#include "platform/gl/GLView.h"

namespace platform::gl {
class GLContext;
}

class EMBookDataSource;
class EMBookViewDelegate;

class EMEAGLBookView : public platform::gl::GLView, public EMPageDelegate {
public:
    // initWithFrame:delegate:dataSource:kidMode:buttonsResource: with a frame in points; nullptr when no
    // GL context can be made current. The delegate and the data source are not kept alive. The buttons
    // resource names the pages' buttons layout list and their sprite atlas (EMEAGLButtonsCache).
    static std::shared_ptr<EMEAGLBookView> initWithFrame(const platform::ui::Rect& frame, EMBookViewDelegate* delegate,
                                                         EMBookDataSource* dataSource, bool kidMode,
                                                         const std::string& buttonsResource);
    ~EMEAGLBookView() override;

    // Gives the colour buffer its storage at the view's pixel size and asks for a frame.
    void layoutSubviews() override;
    // Draws one frame, unless cleaned up, off the main thread, without a superview or hidden.
    void drawView();
    void becomeCurrentContext();
    // Releases every GL resource of the book and its pages; later calls do nothing.
    void cleanGLContext();

    // The page stack.
    void createPages();
    EMEAGLPageView* pageForPoint(const PointF& point) const;
    EMEAGLPageView* currentPage() const;  // the dragged page, else the middle page
    EMEAGLPageView* topPage() const { return topPage_; }
    EMEAGLPageView* middlePage() const { return middlePage_; }
    EMEAGLPageView* bottomPage() const { return bottomPage_; }

    // --- turning ---
    void touchesBegan(const platform::ui::TouchSet& touches, const platform::ui::Event& event) override;
    void touchesMoved(const platform::ui::TouchSet& touches, const platform::ui::Event& event) override;
    void touchesEnded(const platform::ui::TouchSet& touches, const platform::ui::Event& event) override;
    void touchesCancelled(const platform::ui::TouchSet& touches, const platform::ui::Event& event) override;
    // A recognised tap at view pixels: a page button, a turn from a strip, or the delegate's.
    void singleTap(PointF point);
    // Turns the current page forward, or brings the previous one back, with the swipe animation.
    void swipeLeft(platform::ui::View* sender = nullptr);
    void swipeRight(platform::ui::View* sender = nullptr);
    // Readies the dragged page's turn with the picture it uncovers; NO (no picture) refuses it.
    bool prepareForDragging();
    void pageWillBeginAnimatingFlip(EMEAGLPageView& page, int fromFront) override;
    // Rotates the page stack after a finished turn.
    void pageDidEndAnimatingFlip(EMEAGLPageView& page, int onFront) override;
    // While paused, taps and swipes do nothing; drags still work.
    void pauseGestureRecognizers() { gesturesPaused_ = true; }
    void unpauseGestureRecognizers() { gesturesPaused_ = false; }
    bool gesturesPaused() const { return gesturesPaused_; }

    // Shows or hides the buttons with that id on both pages.
    void setButtonWithId(int buttonId, bool hidden);
    // The atlas of the page buttons; nullptr after cleanGLContext().
    EMEAGLButtonsCache* buttonsCache() const { return buttonsCache_.get(); }
    // The buttons layout list read at creation (null when the bundle has none).
    const platform::Value& buttonsLayout() const { return buttonsLayout_; }

    // Conversions between view pixels, page coordinates and drawing coordinates.
    PointF convertViewPointToPage(const PointF& point, const EMEAGLPageView& page) const;
    PointF convertPagePointFromPage(const PointF& point, const EMEAGLPageView& page) const;
    RectF convertViewRectToPage(const RectF& rect, const EMEAGLPageView& page) const;
    RectF convertPageRectFromPage(const RectF& rect, const EMEAGLPageView& page) const;
    // A rectangle of the page's picture (origin top-left) in drawing coordinates.
    RectF convertPageTextureRectFromPage(const RectF& rect, const EMEAGLPageView& page) const;
    RectF convertOpenGLRectToViewRect(const RectF& rect) const;

    // Shadows of the next frame, drawn after the pages: black strips of 4 or 5 vertices (x, y, z in
    // drawing coordinates; r, g, b, alpha each), at most 7 between two clearShadows().
    struct ShadowStrip {
        std::vector<float> vertexes;
        std::vector<float> colors;
        int count = 0;
        unsigned type = 0;  // the GL primitive
    };
    static constexpr int kMaxShadows = 7;
    void clearShadows();
    // Takes the arrays over; a strip beyond the table's 7 is dropped with a log line.
    void addShadowWithVertexes(std::vector<float> vertexes, std::vector<float> colors, int count, unsigned type);
    void drawShadows();
    // One soft strip along each segment between consecutive corners (page coordinates, at least 2).
    void pageDropsSoftShadowsWithCorners(const EMEAGLPageView& page, const PointF* corners, int count);
    int shadowsCount() const { return shadowsCount_; }
    const ShadowStrip& shadow(int index) const { return shadows_[size_t(index)]; }

    EMBookViewDelegate* delegate() const { return delegate_; }
    void setDelegate(EMBookViewDelegate* delegate) { delegate_ = delegate; }
    EMBookDataSource* dataSource() const { return dataSource_; }
    void setDataSource(EMBookDataSource* dataSource) { dataSource_ = dataSource; }
    bool kidMode() const { return kidMode_; }
    void setKidMode(bool kidMode) { kidMode_ = kidMode; }

    float scaledFrameWidth() const { return scaledFrameWidth_; }
    float scaledFrameHeight() const { return scaledFrameHeight_; }
    int backingWidth() const { return backingWidth_; }
    int backingHeight() const { return backingHeight_; }
    bool openGLFinalized() const { return openGLFinalized_; }
    bool draggingInProgress() const { return draggingInProgress_; }

protected:
    void displayLayer() override;

private:
    explicit EMEAGLBookView(const platform::ui::Rect& frame);
    bool createContext();
    // The followed touch, if it is in the set.
    std::shared_ptr<platform::ui::Touch> followedTouchIn(const platform::ui::TouchSet& touches) const;
    PointF pixelLocation(const platform::ui::Touch& touch) const;
    bool inRightStrip(float x) const;
    bool inLeftStrip(float x) const;
    // A turn forward needs the bottom slot, a turn back the top slot: the page of the other outer
    // slot moves in when it is empty.
    void moveTopPageToBottom();
    void moveBottomPageToTop();
    // The book's own distance, computed in double precision.
    static float distance(PointF a, PointF b);

    float scaledFrameWidth_ = 0, scaledFrameHeight_ = 0;
    bool gesturesPaused_ = false;
    std::unique_ptr<platform::gl::GLContext> context_;
    int backingWidth_ = 0, backingHeight_ = 0;
    unsigned defaultFramebuffer_ = 0, colorRenderbuffer_ = 0;
    unsigned depthRenderbuffer_ = 0;  // never made; deleted only if set
    bool openGLFinalized_ = false;
    EMBookViewDelegate* delegate_ = nullptr;
    EMBookDataSource* dataSource_ = nullptr;
    std::vector<std::unique_ptr<EMEAGLPageView>> pages_;
    EMEAGLPageView* topPage_ = nullptr;
    EMEAGLPageView* middlePage_ = nullptr;
    EMEAGLPageView* bottomPage_ = nullptr;
    EMEAGLPageView* draggingPage_ = nullptr;
    PointF start_;  // where the dragged page's turn starts, view pixels
    bool draggingInProgress_ = false;  // a page animation runs
    std::array<ShadowStrip, kMaxShadows> shadows_;
    int shadowsCount_ = 0;
    std::weak_ptr<platform::ui::Touch> firstTouch_;  // the followed touch
    double toucheBeginTime_ = 0;                     // Clock::now() when it began
    PointF firstTouchPos_;                           // where it began, view pixels
    std::unique_ptr<EMEAGLButtonsCache> buttonsCache_;
    platform::Value buttonsLayout_;
    bool kidMode_ = false;
};
