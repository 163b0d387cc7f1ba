/*
 * Draws a book in its own GL context and turns its pages by drag, swipe or tap. Two page objects
 * share three roles: the current page is in the middle, and the other lies either beneath it,
 * ready to be uncovered, or off to the left, ready to come back. A touch or swipe chooses the page
 * to turn, asks the data source for a picture and hands the geometry to that page. The page
 * reports when its animation begins, which locks out other turns, and when it ends, which
 * exchanges the roles. cleanGLContext ends all drawing for good.
 */
#include "book/EMEAGLBookView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "book/BookViewFunctions.h"
#include "book/EMBookDataSource.h"
#include "book/EMBookViewDelegate.h"
#include "core/base/Globals.h"
#include "core/statistics/CrashBreadcrumb.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/PropertyList.h"
#include "platform/gl/GLContext.h"
#include "platform/gl/GLFunctions.h"
#include "platform/ui/Touch.h"

using platform::gl::Functions;
using platform::gl::GLContext;
using platform::ui::Event;
using platform::ui::Touch;
using platform::ui::TouchSet;

namespace {
// The eye's height above the page plane is H divided by this.
constexpr float kEyeDistanceDivisor = 1.1566f;
// A context that keeps reporting errors (a lost one) must not hold the main thread.
constexpr int kMaxErrorReads = 32;

// Soft shadows: the offsets' base and wide lengths, the distance below which a fold segment widens
// the shadow at its inner corners, and the alpha at the inner edge.
constexpr float kSoftBaseWidth = 25;
// Both ends of an outline get this width at once; an inner corner gets a width between the two, by
// how short its segment is.
constexpr float kSoftWideWidth = 75;
constexpr float kSoftClosenessLimit = 300;
constexpr float kSoftEndExtension = 2;
constexpr float kSoftInnerAlpha = 0.2f;

// Turning. The strips are the outer twelfths of the book. Tap and swipe distances are pixels, not
// scaled; a released drag finishes from 200 points on.
constexpr float kStripFraction = 12;
constexpr double kTapTime = 1.0;
constexpr float kTapDistance = 30;
constexpr double kSwipeTime = 2.0;
constexpr float kSwipeDrift = 50;
constexpr float kSwipeDistance = 100;
// In points, unlike the tap and swipe distances, and measured from the page's free edge, not from
// where the finger came down.
constexpr float kFinishDistance = 200;
constexpr float kReleasedTurnDuration = 0.5f;
constexpr float kReleasedTurnAngle = 100;
constexpr float kSwipeTurnDuration = 0.75f;
constexpr float kSwipeForwardAngle = 0.5f;
constexpr float kSwipeBackAngle = 100;
}  // namespace

EMEAGLBookView::EMEAGLBookView(const platform::ui::Rect& frame) : GLView(frame) {}

// Builds the view in an order its steps depend on: the scaled size, the delegate and the data
// source are set before createPages, which sizes the pages and asks for their pictures, and the
// context is made current before the first GL call. Returns nullptr when there is no usable
// context. The book has to be owned by a shared_ptr, as it is here, because touchesEnded keeps it
// alive through weak_from_this.
std::shared_ptr<EMEAGLBookView> EMEAGLBookView::initWithFrame(const platform::ui::Rect& frame,
                                                              EMBookViewDelegate* delegate,
                                                              EMBookDataSource* dataSource, bool kidMode,
                                                              const std::string& buttonsResource) {
    std::shared_ptr<EMEAGLBookView> book(new EMEAGLBookView(frame));
    book->setMultipleTouchEnabled(true);
    book->setExclusiveTouch(true);
    book->kidMode_ = kidMode;
    const std::string layoutPath =
        platform::Bundle::pathForResource(EMEAGLButtonsCache::layoutListName(buttonsResource), "plist");
    // A layout that is not in the bundle is passed over silently and one that cannot be read is
    // logged; either way the book is still made.
    if (!layoutPath.empty()) {
        std::string error;
        if (auto layout = platform::PropertyList::readFile(layoutPath, &error)) {
            book->buttonsLayout_ = std::move(*layout);
        } else {
            platform::Log::line("Book view: the buttons layout " + layoutPath + " cannot be read: " + error);
        }
    }
    book->scaledFrameWidth_ = float(frame.width()) * displayScale;
    book->scaledFrameHeight_ = float(frame.height()) * displayScale;
    book->delegate_ = delegate;
    book->dataSource_ = dataSource;
    book->setContentScaleFactor(displayScale);
    book->setOpaque(true);
    if (!book->createContext()) return nullptr;

    const Functions& gl = Functions::current();
    gl.GenFramebuffers(1, &book->defaultFramebuffer_);
    gl.GenRenderbuffers(1, &book->colorRenderbuffer_);
    // The renderbuffer has no storage yet. layoutSubviews gives it some from the drawable, and
    // does so again at each layout.
    gl.BindFramebuffer(GL_FRAMEBUFFER, book->defaultFramebuffer_);
    gl.BindRenderbuffer(GL_RENDERBUFFER, book->colorRenderbuffer_);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, book->colorRenderbuffer_);

    book->buttonsCache_ = std::make_unique<EMEAGLButtonsCache>(buttonsResource);
    book->buttonsCache_->loadTexture();

    // Drawing state that no frame changes. Cyan shows only where no page covers the view.
    gl.ClearColor(0, 1, 1, 1);
    // drawShadows changes the culling, texture and colour array settings for its strips and has to
    // put them back, since drawView does not set them again for the next frame's pages.
    gl.Enable(GL_TEXTURE_2D);
    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_BACK);
    gl.EnableClientState(GL_VERTEX_ARRAY);
    gl.EnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.DisableClientState(GL_NORMAL_ARRAY);
    gl.DisableClientState(GL_COLOR_ARRAY);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    const float w = book->scaledFrameWidth_, h = book->scaledFrameHeight_;
    gl.MatrixMode(GL_MODELVIEW);
    gl.PushMatrix();
    gl.LoadIdentity();
    gluLookAt(w / 2, h / 2, h / kEyeDistanceDivisor, w / 2, h / 2, 0, 0, 1, 0);
    // Drawing coordinates (0, 0) to (W, H) fill the view; a scale-2 tablet keeps twice the depth.
    const double depth = isIpad && displayScale == 2.0f ? 2000 : 1000;
    // The depth has to reach from the eye down to the page plane at z = 0, or the pages are
    // clipped away. A view 768 points high puts the eye at 768 / 1.1566 = 664 at scale 1, within
    // 1000, but at 1536 / 1.1566 = 1328 at scale 2, which needs the 2000. The projection is
    // orthographic, so the eye's height does not change the size of anything.
    gl.MatrixMode(GL_PROJECTION);
    gl.PushMatrix();
    gl.LoadIdentity();
    gl.Ortho(-w / 2, w / 2, -h / 2, h / 2, -depth, depth);

    book->createPages();
    book->draggingInProgress_ = false;
    book->shadowsCount_ = 0;
    return book;
}

// A context that cannot be made current is dropped again, so that context_ is set only when it
// could be used at least once. initWithFrame gives up on false.
bool EMEAGLBookView::createContext() {
    context_ = GLContext::create();
    if (!context_) return false;
    if (!context_->makeCurrent()) {
        platform::Log::line("Book view: its GL context cannot be made current");
        context_.reset();
        return false;
    }
    return true;
}

// The pages hold a plain pointer to the book and report to it, so their animations are stopped
// before it goes. The framebuffer and renderbuffer are deleted by cleanGLContext, not here.
EMEAGLBookView::~EMEAGLBookView() {
    for (auto& page : pages_) page->stopAnimation();
}

// pages_ owns the pages; bottomPage_, middlePage_ and topPage_ are plain pointers that say which
// role each has now. With two pages one of the outer roles is empty, at first the top one. The
// data source is asked for the next picture before the current one.
void EMEAGLBookView::createPages() {
    const RectF rect{{0, 0}, {scaledFrameWidth_, scaledFrameHeight_}};
    auto next = std::make_unique<EMEAGLPageView>(this, rect);
    next->initCoordsForActiveSide(0);
    bottomPage_ = next.get();
    pages_.push_back(std::move(next));
    bottomPage_->setImage(dataSource_ ? dataSource_->imageForNextPage() : nullptr);

    auto current = std::make_unique<EMEAGLPageView>(this, rect);
    current->initCoordsForActiveSide(0);
    middlePage_ = current.get();
    pages_.push_back(std::move(current));
    middlePage_->setImage(dataSource_ ? dataSource_->imageForCurrentPage() : nullptr);

    topPage_ = nullptr;
}

// Does nothing once cleanGLContext has let go of the context, so callers need no check of their
// own.
void EMEAGLBookView::becomeCurrentContext() {
    if (context_ && !context_->isCurrent()) context_->makeCurrent();
}

// Fits the colour buffer to the layer after a change of size. The size is read back from GL rather
// than computed, because drawView's viewport has to match the storage really allocated. An
// incomplete framebuffer is logged, and a redraw is asked for all the same.
void EMEAGLBookView::layoutSubviews() {
    if (openGLFinalized_) return;
    becomeCurrentContext();
    const Functions& gl = Functions::current();
    gl.BindRenderbuffer(GL_RENDERBUFFER, colorRenderbuffer_);
    renderbufferStorageFromDrawable();
    gl.GetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &backingWidth_);
    gl.GetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &backingHeight_);
    const GLenum status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) platform::Log::printf("Failed to make complete framebuffer object: %X", status);
    setNeedsDisplay();
}

void EMEAGLBookView::displayLayer() { drawView(); }

void EMEAGLBookView::drawView() {
    // A frame is dropped without notice when it could not be seen, when the GL objects are gone,
    // or off the main thread.
    if (openGLFinalized_ || !platform::MainThread::isMainThread() || !superview() || isHidden()) return;
    becomeCurrentContext();
    const Functions& gl = Functions::current();
    gl.BindFramebuffer(GL_FRAMEBUFFER, defaultFramebuffer_);
    gl.Viewport(0, 0, backingWidth_, backingHeight_);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Painted from the bottom up, so that a turning page covers what lies beneath it. The empty
    // role is skipped.
    for (EMEAGLPageView* page : {bottomPage_, middlePage_, topPage_})
        if (page) page->drawView();

    // The shadow colours carry plain alpha, while page pictures are blended as already multiplied
    // by theirs. The pages' setting is restored because the next frame counts on it.
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawShadows();
    gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    if (colorRenderbuffer_ == 0) CrashBreadcrumb::enter("Pelkora: Book view - colorbuffer is empty!!!");

    std::string codes;
    int count = 0;
    // GL can hold several error flags and hands them out one per call, so they are read until none
    // is left. Two errors 0x500 and 0x502 are recorded as "2 opengl errors: 0x500 0x502 ".
    for (int reads = 0; reads < kMaxErrorReads; ++reads) {
        const GLenum error = gl.GetError();
        if (error == GL_NO_ERROR) break;
        char code[16];
        std::snprintf(code, sizeof code, "0x%x ", error);
        codes += code;
        ++count;
    }
    if (count > 0) CrashBreadcrumb::setDetail(std::to_string(count) + " opengl errors: " + codes);

    gl.BindRenderbuffer(GL_RENDERBUFFER, colorRenderbuffer_);
    presentRenderbuffer();
}

float EMEAGLBookView::distance(PointF a, PointF b) {
    const double dx = double(a.x) - double(b.x), dy = double(a.y) - double(b.y);
    return float(std::sqrt(dx * dx + dy * dy));
}

// Strips stay from frame to frame until this is called, since drawShadows does not remove them.
// Assigning empty strips also lets go of their arrays.
void EMEAGLBookView::clearShadows() {
    for (int i = 0; i < shadowsCount_; ++i) shadows_[size_t(i)] = ShadowStrip{};
    shadowsCount_ = 0;
}

void EMEAGLBookView::addShadowWithVertexes(std::vector<float> vertexes, std::vector<float> colors, int count,
                                           unsigned type) {
    // The array has a fixed size; a strip too many is lost, and those already added are still
    // drawn.
    if (shadowsCount_ >= kMaxShadows) {
        platform::Log::printf("Book view: a shadow strip beyond the %d of a frame is dropped", kMaxShadows);
        return;
    }
    shadows_[size_t(shadowsCount_++)] = ShadowStrip{std::move(vertexes), std::move(colors), count, type};
}

void EMEAGLBookView::drawShadows() {
    if (shadowsCount_ == 0) return;
    const Functions& gl = Functions::current();
    // A strip can wind either way, depending on the fold's direction and on the swap of its
    // corners, so culling would lose some of them. The strips have colours in place of a picture,
    // hence no texture.
    gl.Disable(GL_CULL_FACE);
    gl.Disable(GL_TEXTURE_2D);
    gl.EnableClientState(GL_COLOR_ARRAY);
    for (int i = 0; i < shadowsCount_; ++i) {
        const ShadowStrip& strip = shadows_[size_t(i)];
        gl.ColorPointer(4, GL_FLOAT, 0, strip.colors.data());
        gl.VertexPointer(3, GL_FLOAT, 0, strip.vertexes.data());
        gl.DrawArrays(strip.type, 0, strip.count);
    }
    gl.DisableClientState(GL_COLOR_ARRAY);
    gl.Enable(GL_TEXTURE_2D);
    gl.Enable(GL_CULL_FACE);
}

// Lays a band of shadow along the outline of a fold, given as n corners in page coordinates. Each
// corner gets an inner point on the outline and an outer one beside it; the outer points are then
// spread according to the number of corners, and each segment becomes one strip, dark at its inner
// side and clear at its outer side. Fewer than two corners make no segment.
void EMEAGLBookView::pageDropsSoftShadowsWithCorners(const EMEAGLPageView& page, const PointF* p, int n) {
    if (n < 2) return;
    // Each corner's offset leans 45 degrees back along the outline at the first corner and forward at
    // every other, all on the same side of it; each is scaled to the base width.
    const float r = std::sqrt(2.0f) / 2, c = -r;
    const auto corners = static_cast<size_t>(n);
    std::vector<PointF> inner(corners), outer(corners);
    // Two equal consecutive corners leave an offset without length: the segments at it get no strip.
    std::vector<bool> hasOffset(corners);
    // For corners (0, 0) and (100, 0) the offsets come to (-17.7, 17.7) and (17.7, 17.7), each 25
    // long. A corner in the middle is placed by the segment before it alone.
    for (int i = 0; i < n; ++i) {
        const PointF d = i == 0 ? PointF{p[1].x - p[0].x, p[1].y - p[0].y} : PointF{p[i - 1].x - p[i].x, p[i - 1].y - p[i].y};
        const float s = i == 0 ? r : -r;
        PointF offset{d.x * c - d.y * s, d.x * s + d.y * c};
        const float length = distance(offset, {0, 0});
        hasOffset[size_t(i)] = length > 0;
        if (length > 0) offset = {offset.x * kSoftBaseWidth / length, offset.y * kSoftBaseWidth / length};
        inner[size_t(i)] = convertPagePointFromPage(p[i], page);
        outer[size_t(i)] = convertPagePointFromPage({p[i].x + offset.x, p[i].y + offset.y}, page);
    }
    // outer = from + factor * (outer - from)
    auto stretch = [&](int i, PointF from, float factor) {
        PointF& u = outer[size_t(i)];
        u = {from.x + factor * (u.x - from.x), from.y + factor * (u.y - from.y)};
    };
    // A short fold segment casts a wider shadow at its inner corners, up to the wide width.
    auto widen = [&](int i, float segment) {
        // A segment of 150 gives t = 0.5 and a width of 50, so the offset is doubled; one of 0
        // gives the full 75. Callers check the limit first, as a longer segment would make t
        // negative and the shadow narrower than its base.
        const float t = (kSoftClosenessLimit - segment) / kSoftClosenessLimit;
        const float width = kSoftBaseWidth + t * (kSoftWideWidth - kSoftBaseWidth);
        stretch(i, inner[size_t(i)], width / kSoftBaseWidth);
    };
    const float wide = kSoftWideWidth / kSoftBaseWidth;
    stretch(0, inner[0], wide);
    stretch(n - 1, inner[size_t(n - 1)], wide);
    if (n == 3) {
        // With three corners the one in the middle belongs to both segments, so the shorter
        // decides. It is widened before the two ends are moved, because they are stretched away
        // from its outer point, to twice their distance from it.
        const float shortest = std::min(distance(inner[0], inner[1]), distance(inner[1], inner[2]));
        if (shortest < kSoftClosenessLimit) widen(1, shortest);
        stretch(0, outer[1], kSoftEndExtension);
        stretch(2, outer[1], kSoftEndExtension);
    } else if (n == 4) {
        const float first = distance(inner[0], inner[1]), last = distance(inner[2], inner[3]);
        if (first < kSoftClosenessLimit) widen(1, first);
        if (last < kSoftClosenessLimit) widen(2, last);
    }

    const float w = scaledFrameWidth_, h = scaledFrameHeight_;
    // The shadow fades out over the book's rightmost third and is gone at its right edge.
    auto fade = [&](float x) { return w - x < w / 3 ? std::max(0.0f, (w - x) / (w / 3)) : 1.0f; };
    for (int i = 0; i + 1 < n; ++i) {
        // An offset without length has an outer point equal to its inner one, which would pinch
        // the band to nothing there.
        if (!hasOffset[size_t(i)] || !hasOffset[size_t(i + 1)]) continue;
        std::array<PointF, 4> v = {inner[size_t(i)], inner[size_t(i + 1)], outer[size_t(i)], outer[size_t(i + 1)]};
        // With a book 1200 wide the factor is 1 up to x = 800, 0.5 at x = 1000 and 0 at 1200,
        // which makes the inner alphas 0.2, 0.1 and 0.
        float f0 = fade(v[0].x), f1 = fade(v[1].x);
        if (f0 < f1) {
            // Start at the darker inner corner.
            std::swap(v[0], v[1]);
            // The outer corners are exchanged along with the inner ones, so that each stays beside
            // its own and the strip does not cross over itself.
            std::swap(v[2], v[3]);
            std::swap(f0, f1);
        }
        const std::array<float, 4> alphas = {kSoftInnerAlpha * f0, kSoftInnerAlpha * f1, 0, 0};
        std::vector<float> vertexes, colors;
        vertexes.reserve(12);
        colors.reserve(16);
        for (size_t k = 0; k < 4; ++k) {
            // Book y runs down and drawing y runs up: in a book 1536 high a corner at y = 100 is
            // drawn at 1436.
            vertexes.insert(vertexes.end(), {v[k].x, h - v[k].y, 1.0f});
            colors.insert(colors.end(), {0, 0, 0, alphas[k]});
        }
        addShadowWithVertexes(std::move(vertexes), std::move(colors), 4, GL_TRIANGLE_STRIP);
    }
}

// Can be called more than once; the second call returns at the flag. The GL objects have to be
// deleted while the context is still current, so the context goes last. From then on
// layoutSubviews and drawView do nothing, and nothing here makes a new context.
void EMEAGLBookView::cleanGLContext() {
    if (openGLFinalized_) return;
    becomeCurrentContext();
    if (buttonsCache_) {
        buttonsCache_->unloadTexture();
        buttonsCache_.reset();
    }
    for (auto& page : pages_) page->cleanGLContext();
    const Functions& gl = Functions::current();
    if (defaultFramebuffer_ != 0) {
        gl.DeleteFramebuffers(1, &defaultFramebuffer_);
        defaultFramebuffer_ = 0;
    }
    if (colorRenderbuffer_ != 0) {
        gl.DeleteRenderbuffers(1, &colorRenderbuffer_);
        colorRenderbuffer_ = 0;
    }
    if (depthRenderbuffer_ != 0) {
        gl.DeleteRenderbuffers(1, &depthRenderbuffer_);
        depthRenderbuffer_ = 0;
    }
    GLContext::clearCurrent();
    context_.reset();
    openGLFinalized_ = true;
}

void EMEAGLBookView::setButtonWithId(int buttonId, bool hidden) {
    // Set on both pages, so that the button stays as it is when a turn changes which page is
    // current.
    for (auto& page : pages_) page->setButtonWithId(buttonId, hidden);
}

// The middle page covers the view whenever a touch can start a turn, so the point plays no part.
EMEAGLPageView* EMEAGLBookView::pageForPoint(const PointF&) const { return middlePage_; }

// During a turn back this is the page coming over, not the one it covers; during a turn forward
// both are the same.
EMEAGLPageView* EMEAGLBookView::currentPage() const { return draggingPage_ ? draggingPage_ : middlePage_; }

// The origin is (0, 0) for a page lying in view and (-W, 0) for one resting to the left. With W =
// 2048 a view x of 100 is 2148 on the latter.
PointF EMEAGLBookView::convertViewPointToPage(const PointF& p, const EMEAGLPageView& page) const {
    const PointF o = page.pageOrigin();
    return {p.x - o.x, p.y - o.y};
}

PointF EMEAGLBookView::convertPagePointFromPage(const PointF& p, const EMEAGLPageView& page) const {
    const PointF o = page.pageOrigin();
    return {p.x + o.x, p.y + o.y};
}

RectF EMEAGLBookView::convertViewRectToPage(const RectF& r, const EMEAGLPageView& page) const {
    return {convertViewPointToPage(r.origin, page), r.size};
}

RectF EMEAGLBookView::convertPageRectFromPage(const RectF& r, const EMEAGLPageView& page) const {
    return {convertPagePointFromPage(r.origin, page), r.size};
}

// Also turns y over, to count from the bottom as GL does. On a page 1536 high with its origin at
// 0, a rectangle at y = 100 and 50 high gets 1536 - 100 - 50 = 1386, its lower edge.
RectF EMEAGLBookView::convertPageTextureRectFromPage(const RectF& r, const EMEAGLPageView& page) const {
    const PointF o = page.pageOrigin();
    return {{r.origin.x + o.x, page.pageRect().size.height - (r.origin.y + o.y) - r.size.height}, r.size};
}

// The way back for y, by the view's height: 1386 with a height of 50 gives 100 again.
RectF EMEAGLBookView::convertOpenGLRectToViewRect(const RectF& r) const {
    return {{r.origin.x, scaledFrameHeight_ - (r.origin.y + r.size.height)}, r.size};
}

// --- turning ---

std::shared_ptr<Touch> EMEAGLBookView::followedTouchIn(const TouchSet& touches) const {
    // firstTouch_ is a weak reference, so a touch that no longer exists stops being followed by
    // itself and cannot block the next one.
    const auto followed = firstTouch_.lock();
    if (!followed) return nullptr;
    for (const auto& touch : touches)
        if (touch == followed) return touch;
    return nullptr;
}

PointF EMEAGLBookView::pixelLocation(const Touch& touch) const { return pointToPixel(touch.locationInView(this)); }

// In a book 2048 wide a strip is 170.7 wide: the right one begins beyond 1877.3 and the left one
// ends before 170.7.
bool EMEAGLBookView::inRightStrip(float x) const {
    return x > scaledFrameWidth_ - scaledFrameWidth_ / kStripFraction;
}

bool EMEAGLBookView::inLeftStrip(float x) const { return x < scaledFrameWidth_ / kStripFraction; }

// Readies the spare page for a turn forward. It does nothing when that page is already beneath;
// its picture and its side are set later by prepareForDragging.
void EMEAGLBookView::moveTopPageToBottom() {
    if (bottomPage_ || !topPage_) return;
    bottomPage_ = topPage_;
    topPage_ = nullptr;
    bottomPage_->setPageOrigin({0, 0});
}

// The counterpart for a turn back. The page waits one width to the left, out of view, until the
// data source has given its picture.
void EMEAGLBookView::moveBottomPageToTop() {
    if (topPage_ || !bottomPage_) return;
    topPage_ = bottomPage_;
    bottomPage_ = nullptr;
    topPage_->setPageOrigin({-scaledFrameWidth_, 0});
    // Turned over, left of the spine: lying flat on its front it would cover the current page.
    topPage_->initCoordsForActiveSide(1);
}

// Reads the direction from draggingPage_, which callers have to set first: the top page means
// back, anything else forward. The picture is asked for before the page is moved, so a refusal
// leaves the page where it was. It also clears draggingPage_, which frees the book for the next
// touch.
bool EMEAGLBookView::prepareForDragging() {
    becomeCurrentContext();
    if (draggingPage_ && draggingPage_ == topPage_) {
        if (auto picture = dataSource_ ? dataSource_->imageForPreviousPage() : nullptr) {
            // The previous page comes back over the current one.
            topPage_->setImage(picture);
            topPage_->initCoordsForActiveSide(0);
            topPage_->setPageOrigin({0, 0});
            setNeedsDisplay();
            return true;
        }
    } else if (bottomPage_) {
        if (auto picture = dataSource_ ? dataSource_->imageForNextPage() : nullptr) {
            bottomPage_->setImage(picture);
            bottomPage_->initCoordsForActiveSide(0);
            setNeedsDisplay();
            return true;
        }
    }
    draggingPage_ = nullptr;
    return false;
}

void EMEAGLBookView::touchesBegan(const TouchSet& touches, const Event& event) {
    if (touches.empty()) return;
    // While a page turns, also in a spring-back after a tap ended its drag, new touches are ignored.
    if (draggingPage_ || draggingInProgress_) return;
    // One finger is followed at a time; further ones go to the delegate.
    if (!firstTouch_.expired()) {
        if (delegate_) delegate_->touchesBegan(touches, event, *this);
        return;
    }
    const auto& touch = touches.front();
    firstTouch_ = touch;
    toucheBeginTime_ = platform::Clock::now();
    firstTouchPos_ = start_ = pixelLocation(*touch);
    // Outside the right strip, and anywhere in kid mode, no page is taken hold of; the touch is
    // still followed, since it may become a tap or, outside kid mode, a swipe.
    if (!inRightStrip(start_.x) || kidMode_) {
        if (delegate_) delegate_->touchesBegan(touches, event, *this);
        return;
    }
    EMEAGLPageView& page = *pageForPoint(start_);
    // A page button takes the touch when it ends as a tap.
    if (page.hitTestAtPoint(convertViewPointToPage(start_, page))) return;
    // The turn starts at the page's free edge, at the finger's height.
    start_.x = page.pageOrigin().x + (page.activeSide() == 0 ? page.pageRect().size.width : 0);
    // Set before prepareForDragging, which reads it. The spare page has to be beneath by then, to
    // be uncovered.
    draggingPage_ = &page;
    moveTopPageToBottom();
    prepareForDragging();  // refused, the touch stays followed and drags nothing
}

void EMEAGLBookView::touchesMoved(const TouchSet& touches, const Event& event) {
    const auto touch = followedTouchIn(touches);
    if (touch) {
        const PointF finger = pixelLocation(*touch);
        if (draggingPage_ && !draggingInProgress_) {
            // The strips of the last finger position would otherwise stay and be drawn along with
            // the new ones.
            clearShadows();
            EMEAGLPageView& page = *middlePage_;
            page.bendOverWithStartPoint(convertViewPointToPage(start_, page), convertViewPointToPage(finger, page));
            if (delegate_) delegate_->draggingBegan(*this);
            setNeedsDisplay();
            return;
        }
        const double elapsed = platform::Clock::now() - toucheBeginTime_;
        const PointF d{finger.x - firstTouchPos_.x, finger.y - firstTouchPos_.y};
        const bool leftOfStrip = firstTouchPos_.x < scaledFrameWidth_ - scaledFrameWidth_ / kStripFraction;
        // A touch that began in the right strip is left out, as it belongs to a drag. While these
        // conditions hold the move is kept from the delegate, even when it is still too short: at
        // 80 pixels nothing happens yet, at 101 the page turns.
        if (elapsed < kSwipeTime && std::fabs(d.y) < kSwipeDrift && leftOfStrip && !kidMode_) {
            if (d.x > kSwipeDistance) {
                // Let go before the turn, so that the rest of this finger's movement cannot set
                // off a second one.
                firstTouch_.reset();
                swipeRight();
            } else if (d.x < -kSwipeDistance) {
                firstTouch_.reset();
                swipeLeft();
            }
            return;
        }
    }
    if (delegate_) delegate_->touchesMoved(touches, event, *this);
}

void EMEAGLBookView::touchesEnded(const TouchSet& touches, const Event& event) {
    // A page button's operation, or the delegate, may let go of the book.
    const auto self = weak_from_this().lock();
    const auto touch = followedTouchIn(touches);
    if (!touch) {
        if (delegate_) delegate_->touchesEnded(touches, event, *this);
        return;
    }
    const PointF finger = pixelLocation(*touch);
    const double elapsed = platform::Clock::now() - toucheBeginTime_;
    const PointF d{finger.x - firstTouchPos_.x, finger.y - firstTouchPos_.y};
    // A tap is settled first, even when the touch has already taken hold of a page.
    if (elapsed < kTapTime && std::fabs(d.x) < kTapDistance && std::fabs(d.y) < kTapDistance) {
        EMEAGLPageView* dragged = nullptr;
        if (!draggingInProgress_) {
            dragged = draggingPage_;
            // singleTap may call swipeLeft, which refuses while a page is held, so the hold is
            // given up for the call. The local copy remembers that there may be a bend to undo.
            draggingPage_ = nullptr;
        }
        singleTap(finger);
        // A prepared drag the tap did not turn springs back.
        if (!draggingInProgress_ && dragged) {
            EMEAGLPageView& page = *middlePage_;
            page.cancelFlipPageWithStartPoint(convertViewPointToPage(start_, page), convertViewPointToPage(finger, page),
                                              kReleasedTurnDuration);
        }
    }
    if (!draggingPage_ || draggingInProgress_) {
        // Reached after a tap as well, since by now either no page is held or one is already
        // turning.
        if (delegate_) delegate_->touchesEnded(touches, event, *this);
    } else if (distance(start_, finger) < kFinishDistance * displayScale) {
        // start_.x lies at the page's edge: with scale 2 and the edge at 2048, a finger let go at
        // x = 1700 on the starting height is 348 away, short of 400, and the page springs back; at
        // 1600 it is 448 away and the turn is finished.
        EMEAGLPageView& page = *middlePage_;
        page.cancelFlipPageWithStartPoint(convertViewPointToPage(start_, page), convertViewPointToPage(finger, page),
                                          kReleasedTurnDuration);
        if (delegate_) delegate_->flipAnimationDidStart();
    } else {
        EMEAGLPageView& page = *draggingPage_;
        const float width = page.pageRect().size.width;
        // The free edge is carried one page width past the origin: from 2048 to -2048 for a page
        // 2048 wide, at the starting height.
        const PointF end{page.pageOrigin().x + (page.activeSide() == 0 ? -width : width), start_.y};
        page.flipPageWithStartPoint(convertViewPointToPage(start_, page), convertViewPointToPage(finger, page),
                                    convertViewPointToPage(end, page), kReleasedTurnDuration, kReleasedTurnAngle);
        if (delegate_) delegate_->flipAnimationDidStart();
    }
    firstTouch_.reset();
}

// A cancelled drag springs back however far the finger had come; there is no finish distance here.
void EMEAGLBookView::touchesCancelled(const TouchSet& touches, const Event& event) {
    const auto touch = followedTouchIn(touches);
    if (!touch) {
        if (delegate_) delegate_->touchesCancelled(touches, event, *this);
        return;
    }
    if (!draggingPage_ || draggingInProgress_) {
        if (delegate_) delegate_->touchesCancelled(touches, event, *this);
    } else {
        EMEAGLPageView& page = *middlePage_;
        page.cancelFlipPageWithStartPoint(convertViewPointToPage(start_, page),
                                          convertViewPointToPage(pixelLocation(*touch), page), kReleasedTurnDuration);
    }
    firstTouch_.reset();
}

// The first taker wins: a page button, then the strips, then the delegate. So a button inside a
// strip works and does not turn the page. In kid mode the strips do not count, and while gestures
// are paused the tap is lost altogether.
void EMEAGLBookView::singleTap(PointF point) {
    if (gesturesPaused_) return;
    if (middlePage_->tapAtPoint(convertViewPointToPage(point, *middlePage_))) return;
    if (kidMode_) {
        if (delegate_) delegate_->proceedTap(*this, point);
    } else if (inRightStrip(point.x)) {
        swipeLeft();
    } else if (inLeftStrip(point.x)) {
        swipeRight();
    } else if (delegate_) {
        delegate_->proceedTap(*this, point);
    }
}

void EMEAGLBookView::swipeLeft(platform::ui::View*) {
    // One turn at a time: after a tap ended a drag, its spring-back runs with no page dragged.
    if (draggingPage_ || draggingInProgress_ || gesturesPaused_) return;
    moveTopPageToBottom();
    // Has to come before prepareForDragging, which clears it again when there is no next page.
    draggingPage_ = middlePage_;
    if (!prepareForDragging()) return;
    EMEAGLPageView& page = *middlePage_;
    const float w = scaledFrameWidth_;
    // The top-right corner is carried over to the left.
    page.flipPageWithStartPoint(convertViewPointToPage({w, 0}, page), convertViewPointToPage({w, 0}, page),
                                convertViewPointToPage({-w, 0}, page), kSwipeTurnDuration, kSwipeForwardAngle);
    if (delegate_) delegate_->flipAnimationDidStart();
}

void EMEAGLBookView::swipeRight(platform::ui::View*) {
    if (draggingPage_ || draggingInProgress_ || gesturesPaused_) return;
    // After this the spare page is on the left, or there is none and no turn is possible. If the
    // data source then refuses, it stays there until a turn forward fetches it back.
    moveBottomPageToTop();
    if (!topPage_) return;
    draggingPage_ = topPage_;
    if (!prepareForDragging()) return;
    EMEAGLPageView& page = *topPage_;
    const float w = scaledFrameWidth_, h = scaledFrameHeight_;
    // The bottom-right corner starts folded over to the left and comes back.
    page.flipPageWithStartPoint(convertViewPointToPage({w, h}, page), convertViewPointToPage({-w, h}, page),
                                convertViewPointToPage({w, h}, page), kSwipeTurnDuration, kSwipeBackAngle);
    if (delegate_) delegate_->flipAnimationDidStart();
    page.flipStep();  // the first frame shows at once
}

// Despite its name the flag stands for a running animation, not a finger's drag: during a drag
// draggingPage_ is set and this is false. While it is true, new touches and swipes are turned
// away.
void EMEAGLBookView::pageWillBeginAnimatingFlip(EMEAGLPageView&, int) { draggingInProgress_ = true; }

// Exchanges the roles once a turn has come to rest. With A current and B beneath, a turn forward
// leaves A on top, B in the middle and nothing beneath; the turn back from there restores the
// first state. The side the page ended on tells a finished turn from a spring-back, which matches
// neither case and leaves the roles alone. The old roles are copied first, as the assignments
// overwrite them.
void EMEAGLBookView::pageDidEndAnimatingFlip(EMEAGLPageView&, int) {
    EMEAGLPageView *top = topPage_, *middle = middlePage_, *bottom = bottomPage_;
    if (draggingPage_ && draggingPage_ == top && top->activeSide() == 0) {
        // Come to rest over the current page: it is the current one now.
        if (dataSource_) dataSource_->moveBack();
        topPage_ = bottom;
        if (topPage_) topPage_->initCoordsForActiveSide(1);
        bottomPage_ = middle;
        middlePage_ = top;
    } else if (draggingPage_ && draggingPage_ == middle && middle->activeSide() == 1 && bottom) {
        // Turned over: the page beneath is the current one now.
        if (dataSource_) dataSource_->moveForward();
        topPage_ = middle;
        middlePage_ = bottom;
        bottomPage_ = top;
    }
    // Done for a spring-back too, so each page is at its role's resting place before the next turn
    // measures from it.
    for (EMEAGLPageView* page : {bottomPage_, middlePage_})
        if (page) page->setPageOrigin({0, 0});
    if (topPage_) topPage_->setPageOrigin({-scaledFrameWidth_, 0});
    // Both are cleared before the delegate hears of the end, so that it can start the next turn
    // from within that call.
    draggingPage_ = nullptr;
    draggingInProgress_ = false;
    if (delegate_) delegate_->flipAnimationDidStop();
}
