#pragma once
// One sheet of the GL book. It lies to the right of the spine (side 0) or, turned over, to its left
// (side 1), and draws itself into the book's GL context: its front face with the picture, the back face
// with the same picture mirrored under a white veil, and the book's buttons as sprites in its own plane,
// so that they turn and fold with the paper. Its flip animation refolds it every 0.03 s on the main
// loop, progress following the clock, and reports its start and end to the book (EMPageDelegate).
//
// Frames, in pixels, w x h the page size: the touch frame has its origin at the page's top-left corner,
// y downward; the mesh frame is the book's GL world, y upward, the spine at x = 0, so a flat side-0 page
// spans [0, w] and a flat side-1 page [-w, 0]. Main thread only, inside the book's current context.
// Before a page goes its owner calls cleanGLContext(); destroying a page without it is a programming
// error that stops the process.

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "book/BookTypes.h"
#include "book/EMEAGLButton.h"
#include "book/PageGrid.h"

namespace platform {
class Timer;
}
namespace platform::ui {
class Image;
}

class EMEAGLBookView;
class EMPageDelegate;

// A fold in the touch frame: the fold line's ends on the page border, and the new places of the outer
// corners it carries over (o is (0, 0) when it carries one).
struct PageFold {
    PointF x0, x1, p, o;
};

// The folded flap's corners in the touch frame, 3 or 4 of them.
struct FlapOutline {
    std::array<PointF, 4> corners{};
    int count = 0;
};

class EMEAGLPageView {
public:
    // How a fold cuts the page: both outer corners carried (the line runs from the top edge to the
    // bottom edge), the outer top corner cut off, or the outer bottom corner cut off.
    enum FoldKind { kFoldAcross = 0, kFoldTopCorner = 1, kFoldBottomCorner = 2 };

    // initWithBookView:pageRect: (a rectangle in pixels), with the buttons of the book's layout (none
    // in kid mode). The grid is set by initCoordsForActiveSide() next.
    EMEAGLPageView(EMEAGLBookView* bookView, const RectF& pageRect);
    ~EMEAGLPageView();
    EMEAGLPageView(const EMEAGLPageView&) = delete;
    EMEAGLPageView& operator=(const EMEAGLPageView&) = delete;

    // Lays the page flat on a side (0 or 1).
    void initCoordsForActiveSide(int side);
    // Renders the picture (or white for nullptr) into a new texture and asks the book to redraw.
    void setImage(const std::shared_ptr<platform::ui::Image>& image);
    // Where setImage() draws a picture of this size, in the texture bitmap with its origin at the
    // lower-left corner: the whole page for a picture exactly the page's size (points against pixels),
    // else the device's picture frame.
    RectF drawingRectForImageSize(const SizeF& imageSize) const;
    // Expects the book's drawing state (texturing, culling, client arrays, blending one / one minus
    // source alpha).
    void drawView();
    void cleanGLContext();

    // The fold that carries the start point S of a drag to the current point C: along the bisector of
    // S and C, or, where that would tear the page from the spine, through the spine corner the finger
    // moves away from. Nothing when S equals C or the construction has no solution.
    std::optional<PageFold> foldForStartPoint(PointF start, PointF current) const;
    // Folds the page so (keeps it as it was when foldForStartPoint() has nothing).
    void bendOverWithStartPoint(PointF start, PointF current);
    // The line AB's crossings with the page border: YES when it crosses the spine edge within the page
    // or is horizontal; otherwise NO with p1, p2 its crossings of the other edges.
    bool findIntersectionsWithBorderForLineWithStart(PointF a, PointF b, PointF& p1, PointF& p2) const;
    // Rebuilds the grid for the fold, hands the book the two strips along the fold and the flap's
    // outline for its soft shadow.
    void bendOverLineWithX0(PointF x0, PointF x1, PointF p, PointF o);
    // Re-centres N(1,1) and recomputes the texture coordinates of the nodes a fold moves.
    void correctGrid();
    FoldKind foldKind(PointF x0, PointF x1) const;
    // The width of the shadow strips along a fold whose ends are these.
    float shadowWidth(PointF x0, PointF x1) const;
    FlapOutline flapOutline(FoldKind kind, PointF x0, PointF x1, PointF p, PointF o) const;

    // --- the flip animation (points in the touch frame) ---
    // The current point moves from C to E along the arc through both on a circle of radius |CE| + angle
    // (the larger the angle, the flatter the arc), the fold's start point S fixed; at the end the page
    // lies flat, on the other side of the spine unless E is S. A running animation is stopped first.
    void flipPageWithStartPoint(PointF start, PointF current, PointF end, float duration, float angle);
    // The current point moves from C back to S: straight when it barely left S's height, else along
    // the arc about the vertical through S. The page ends flat on its own side.
    void cancelFlipPageWithStartPoint(PointF start, PointF current, float duration);
    // One step of an arc or of a straight animation (the timer's); nothing when none runs.
    void flipStep();
    void horizontalFlipStep();
    // Ends a running animation where it is, laying nothing flat and telling the book nothing.
    void stopAnimation();
    bool isAnimating() const { return animationTimer_ != nullptr; }
    PointF circleCenter() const { return circleCenter_; }
    float circleRadius() const { return circleRadius_; }
    float startAngle() const { return startAngle_; }
    float endAngle() const { return endAngle_; }

    // --- buttons ---
    // Shows or hides the first button with that id; asks for no redraw.
    void setButtonWithId(int buttonId, bool hidden);
    // Queues the visible part of a sprite (a rectangle in the mesh frame of a side-0 page) on a face
    // (0 front, 1 back): clipped by the fold and, on the face that lies over, mirrored across it.
    void drawSpriteWithBaseRect(const RectF& rect, int side, TexCoord uvStart, TexCoord uvEnd);
    // Cuts a rectangle by the line AB, keeping the part left of it (seen with the line's lower end
    // first) or the other part. NO: draw the whole rectangle. YES: draw only the triangles written out
    // (3, 6 or 9 vertices with texture coordinates relative to the rectangle, u from its left edge,
    // v from its bottom; count 0: nothing).
    static bool crossRect(const RectF& rect, PointF a, PointF b, bool keepLeft, std::vector<Vertex3D>& resultXYZ,
                          std::vector<TexCoord>& resultUV, int& count);
    void addSpriteToDisplayList(const Vertex3D* vertexes, const TexCoord* textures, int count);
    // Draws the queued triangles with the bound texture (both windings) and empties the list.
    void flushDisplayList();
    // A visible button with an operation within 25 pixels of the point (touch frame).
    bool hitTestAtPoint(PointF point) const;
    // Runs the operation of the nearest such button; answers whether there was one.
    bool tapAtPoint(PointF point);
    // One step of the nearest-button search, q in the mesh's orientation.
    void resetClosestButtonIfNeeded(const EMEAGLButton& button, PointF q, float& best,
                                    const EMEAGLButton*& closest) const;
    static RectF enlargedRect(const RectF& rect, float dw, float dh);
    const std::vector<EMEAGLButton>& buttons() const { return buttons_; }
    const std::vector<Vertex3D>& displayListVertexes() const { return displayListVertexes_; }
    const std::vector<TexCoord>& displayListTextures() const { return displayListTextures_; }
    int displayListElementsCount() const { return int(displayListVertexes_.size()); }

    float immobileLineX() const;
    PointF pageOrigin() const { return pageRect_.origin; }
    void setPageOrigin(const PointF& origin) { pageRect_.origin = origin; }
    const RectF& pageRect() const { return pageRect_; }
    RectF inversePageRect(const RectF& rect) const;
    int activeSide() const { return activeSide_; }
    EMEAGLBookView* bookView() const { return bookView_; }
    void setBookView(EMEAGLBookView* bookView) { bookView_ = bookView; }
    // Hears when an animation starts and ends: the book, unless told otherwise.
    EMPageDelegate* delegate() const { return delegate_; }
    void setDelegate(EMPageDelegate* delegate) { delegate_ = delegate; }

    unsigned texture() const { return texture_; }
    unsigned width() const { return width_; }    // texture pixels, a power of two
    unsigned height() const { return height_; }  // texture pixels, a power of two
    float maxS() const { return maxS_; }
    float maxT() const { return maxT_; }
    bool bended() const { return bended_; }
    bool openGLFinalized() const { return openGLFinalized_; }
    const PageGridVertexes& vertexCoordinates() const { return vertexCoordinates_; }
    const PageGridTextures& textureCoordinates() const { return textureCoordinates_; }

private:
    float outerLineX() const { return activeSide_ == 0 ? pageRect_.size.width : 0; }
    Vertex3D toMesh(PointF p) const;
    void buildButtons();
    // Stops a running animation and starts the fields of the next.
    void resetAnimation(PointF start, PointF current, PointF end, float duration);
    void startAnimation(void (EMEAGLPageView::*step)());
    void animationStep(bool horizontal);
    // The nearest visible button with an operation near a touch-frame point.
    const EMEAGLButton* closestButton(PointF point) const;
    // One strip along the fold, on the flap (pass 0) or on the page beneath (pass 1), to the book.
    void addFoldStrip(int pass, FoldKind kind, PointF x0, PointF x1, PointF ta, PointF tb, float width);

    int activeSide_ = 0;
    unsigned texture_ = 0;
    PageGridVertexes vertexCoordinates_{};
    PageGridTextures textureCoordinates_{};
    float maxS_ = 0;
    float maxT_ = 0;
    unsigned width_ = 0;
    unsigned height_ = 0;
    bool openGLFinalized_ = false;
    EMEAGLBookView* bookView_;  // the owner
    EMPageDelegate* delegate_;
    RectF pageRect_;
    std::array<float, 4> precomputedBlendingColor_{1, 1, 1, 0.75f};
    bool bended_ = false;
    // The flip animation: while it runs the loop keeps the timer, and so does the page to stop it.
    std::shared_ptr<platform::Timer> animationTimer_;
    double lastCallTime_ = 0;  // Clock::now() of the last step
    PointF initialPoint_, startPoint_, endPoint_;
    float duration_ = 0;
    float t_ = 0;  // seconds elapsed
    PointF circleCenter_;
    float circleRadius_ = 0;
    float startAngle_ = 0, endAngle_ = 0;  // radians
    std::vector<EMEAGLButton> buttons_;
    // Sprites of one face, whole triangles, from the first queued to the flush.
    std::vector<Vertex3D> displayListVertexes_;
    std::vector<TexCoord> displayListTextures_;
};
