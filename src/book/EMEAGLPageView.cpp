#include "book/EMEAGLPageView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "book/EMBookViewDelegate.h"
#include "book/EMEAGLBookView.h"
#include "book/EMEAGLButtonsCache.h"
#include "book/PlaneGeometry.h"
#include "core/base/Globals.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Timer.h"
#include "platform/gl/GLFunctions.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

using platform::gl::Functions;
using namespace platform::ui;

namespace {
// The page's length in texture pixels: itself when it is 1 or a power of two, else the next power of two.
unsigned textureLength(float pageLength) {
    const auto length = static_cast<unsigned>(pageLength);
    if (length == 1 || (length != 0 && (length & (length - 1)) == 0)) return length;
    unsigned power = 1;
    while (power < length) power <<= 1;
    return power;
}

// The picture's frame on a page that is not its size, in points: left, top, width, height.
struct PictureFrame {
    float left, top, width, height;
};
PictureFrame pictureFrame(bool tablet, bool portrait) {
    if (tablet) return portrait ? PictureFrame{64, 85, 640, 854} : PictureFrame{152, 114, 720, 540};
    return portrait ? PictureFrame{0, 26, 320, 427} : PictureFrame{60, 25, 360, 270};
}

// Lying on an edge: within the single-precision 1e-8, compared in double precision.
bool onEdge(float offset) { return std::fabs(double(offset)) < double(1e-8f); }

PointF minus(PointF a, PointF b) { return {a.x - b.x, a.y - b.y}; }
float cross(PointF a, PointF b) { return a.x * b.y - a.y * b.x; }

// The shadow strips' alpha at the fold.
constexpr float kFoldShadowAlpha = 0.25f;

// The flip animation's step, and how near its end a step may come to end it: summing the steps'
// single-precision intervals falls short of the duration by rounding (25 steps of 0.03 s by 0.24 us).
constexpr double kFlipStepInterval = 0.03;
constexpr float kFlipEndTolerance = 1e-4f;
constexpr float kTwoPi = 6.2831855f;

// A button is hit from this far outside its rectangle, in pixels on each side.
constexpr float kButtonTouchMargin = 25;

// Half-open, as the rectangles of the touch frame are: the left and bottom edges belong to it.
bool rectContains(const RectF& r, PointF p) {
    return p.x >= r.origin.x && p.x < r.origin.x + r.size.width && p.y >= r.origin.y && p.y < r.origin.y + r.size.height;
}
}  // namespace

EMEAGLPageView::EMEAGLPageView(EMEAGLBookView* bookView, const RectF& pageRect)
    : bookView_(bookView), delegate_(bookView), pageRect_(pageRect) {
    width_ = textureLength(pageRect.size.width);
    height_ = textureLength(pageRect.size.height);
    maxS_ = pageRect.size.width / (float(width_) + 0.5f);
    maxT_ = pageRect.size.height / (float(height_) + 0.5f);
    buildButtons();
}

EMEAGLPageView::~EMEAGLPageView() {
    stopAnimation();
    if (openGLFinalized_) return;
    // A page's texture lives in its book's context: the owner must clean it up there first.
    platform::Log::line("Assertion failed: openGLFinalized == YES");
    std::abort();
}

void EMEAGLPageView::initCoordsForActiveSide(int side) {
    bended_ = false;
    activeSide_ = side;
    const float sigma = side == 0 ? 1.0f : -1.0f;
    const float w = pageRect_.size.width, h = pageRect_.size.height;
    for (int i = 0; i <= 2; ++i) {
        for (int j = 0; j <= 2; ++j) {
            setGridElement(vertexCoordinates_, i, j, vc(sigma * w * float(i) / 2, h * float(j) / 2, 0));
            setGridTexture(textureCoordinates_, i, j, tc(float(i) / 2 * maxS_, 1 - float(j) / 2 * maxT_));
        }
    }
}

RectF EMEAGLPageView::drawingRectForImageSize(const SizeF& imageSize) const {
    const SizeF page = pageRect_.size;
    if (imageSize.width == page.width && imageSize.height == page.height) return {{0, 0}, page};
    const PictureFrame f = pictureFrame(isIpad, page.width < page.height);
    const float s = displayScale;
    return {{f.left * s, page.height - f.top * s - f.height * s}, {f.width * s, f.height * s}};
}

void EMEAGLPageView::setImage(const std::shared_ptr<Image>& image) {
    if (openGLFinalized_) return;
    Bitmap bitmap(int(width_), int(height_), 1);
    {
        Canvas canvas(bitmap);
        canvas.fill(Rect(0, 0, width_, height_), Color::white());
        if (image) {
            const Size size = image->size();
            const RectF r = drawingRectForImageSize({float(size.width), float(size.height)});
            // The rectangle's origin is the lower-left corner; the canvas counts from the top row, which
            // is also the texture's first row.
            canvas.drawImage(*image, Rect(r.origin.x, float(height_) - r.origin.y - r.size.height, r.size.width,
                                          r.size.height));
        }
    }
    const Functions& gl = Functions::current();
    if (texture_ != 0) gl.DeleteTextures(1, &texture_);
    gl.GenTextures(1, &texture_);
    gl.BindTexture(GL_TEXTURE_2D, texture_);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, GLsizei(width_), GLsizei(height_), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                  bitmap.data());
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    if (bookView_) bookView_->setNeedsDisplay();
}

void EMEAGLPageView::drawView() {
    const Functions& gl = Functions::current();
    auto drawStrip = [&] {
        gl.VertexPointer(3, GL_FLOAT, 0, vertexCoordinates_.data());
        gl.TexCoordPointer(2, GL_FLOAT, 0, textureCoordinates_.data());
        gl.DrawArrays(GL_TRIANGLE_STRIP, 0, kPageGridSlots);
    };
    // Front: only the triangles that face the viewer (counter-clockwise on screen).
    gl.BindTexture(GL_TEXTURE_2D, texture_);
    gl.FrontFace(GL_CCW);
    drawStrip();
    const EMEAGLButtonsCache* atlas = bookView_ ? bookView_->buttonsCache() : nullptr;
    // No atlas texture: nothing of the atlas can be drawn (texture 0 would draw the sprites white).
    const bool sprites = atlas && atlas->textureId() != 0 && !buttons_.empty();
    auto drawButtons = [&](int side) {
        atlas->setTexture();
        for (const EMEAGLButton& button : buttons_)
            if (button.opacity() != 0) drawSpriteWithBaseRect(button.drawRect(), side, button.uvStart(), button.uvEnd());
        flushDisplayList();
    };
    if (sprites) drawButtons(0);
    // Back: the turned-over parts, the picture mirrored.
    gl.BindTexture(GL_TEXTURE_2D, texture_);
    gl.FrontFace(GL_CW);
    drawStrip();
    if (sprites && bended_) drawButtons(1);
    // The veil over the back: 75 % white.
    const auto& c = precomputedBlendingColor_;
    gl.Disable(GL_TEXTURE_2D);
    gl.Color4f(c[0], c[1], c[2], c[3]);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.FrontFace(GL_CW);
    drawStrip();
    gl.Enable(GL_TEXTURE_2D);
    gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.Color4f(1, 1, 1, 1);
}

void EMEAGLPageView::cleanGLContext() {
    if (texture_ != 0) {
        Functions::current().DeleteTextures(1, &texture_);
        texture_ = 0;
    }
    openGLFinalized_ = true;
}

// --- the flip animation ---

void EMEAGLPageView::resetAnimation(PointF s, PointF c, PointF e, float duration) {
    stopAnimation();
    initialPoint_ = s;
    startPoint_ = c;
    endPoint_ = e;
    duration_ = duration;
    t_ = 0;
}

void EMEAGLPageView::flipPageWithStartPoint(PointF s, PointF c, PointF e, float duration, float angle) {
    resetAnimation(s, c, e, duration);
    circleRadius_ = distance(c, e) + angle;
    int count = 0;
    PointF g1, g2;
    circlesIntersection(c, circleRadius_, e, circleRadius_, count, g1, g2);
    const float cross = (g1.x - e.x) * (c.y - e.y) - (g1.y - e.y) * (c.x - e.x);
    // Moving left to the top edge the centre lies above the page, so the corner dips into it; moving
    // right to the bottom edge the centre lies below, so the corner rises; and so it does moving left
    // to any other height.
    const bool positiveSide = e.y == pageRect_.size.height || (activeSide_ == 0 && e.y == 0 && !(e == s));
    circleCenter_ = (positiveSide ? cross > 0 : cross < 0) ? g1 : g2;
    startAngle_ = std::atan2(c.y - circleCenter_.y, c.x - circleCenter_.x);
    endAngle_ = std::atan2(e.y - circleCenter_.y, e.x - circleCenter_.x);
    startAnimation(&EMEAGLPageView::flipStep);
}

void EMEAGLPageView::cancelFlipPageWithStartPoint(PointF s, PointF c, float duration) {
    resetAnimation(s, c, s, duration);
    if (std::fabs(c.y - s.y) <= 1) {
        startAnimation(&EMEAGLPageView::horizontalFlipStep);
        return;
    }
    // The point of the vertical through S as far from S as from C.
    circleCenter_ = {s.x, (sqr(c.x - s.x) + c.y * c.y - s.y * s.y) / (2 * (c.y - s.y))};
    circleRadius_ = std::fabs(circleCenter_.y - s.y);
    startAngle_ = std::atan2(c.y - circleCenter_.y, c.x - circleCenter_.x);
    endAngle_ = std::atan2(s.y - circleCenter_.y, s.x - circleCenter_.x);
    // The short way round.
    if (std::fabs(startAngle_ + kTwoPi - endAngle_) <= std::fabs(startAngle_ - endAngle_)) {
        startAngle_ += kTwoPi;
    } else if (std::fabs(startAngle_ - kTwoPi - endAngle_) <= std::fabs(startAngle_ - endAngle_)) {
        startAngle_ -= kTwoPi;
    }
    startAnimation(&EMEAGLPageView::flipStep);
}

void EMEAGLPageView::startAnimation(void (EMEAGLPageView::*step)()) {
    lastCallTime_ = platform::Clock::now();
    if (delegate_) delegate_->pageWillBeginAnimatingFlip(*this, activeSide_ == 0 ? 1 : 0);
    animationTimer_ = platform::Timer::schedule(kFlipStepInterval, true, [this, step] { (this->*step)(); });
}

void EMEAGLPageView::flipStep() { animationStep(false); }

void EMEAGLPageView::horizontalFlipStep() { animationStep(true); }

void EMEAGLPageView::animationStep(bool horizontal) {
    if (!animationTimer_) return;
    // The book's owner may let go of the book when told the turn has ended: it and its pages last
    // to the end of the step.
    const auto book = bookView_ ? bookView_->weak_from_this().lock() : nullptr;
    if (bookView_) bookView_->clearShadows();
    const double now = platform::Clock::now();
    t_ += float(now - lastCallTime_);
    lastCallTime_ = now;
    const float f = t_ >= duration_ - kFlipEndTolerance ? 1.0f : t_ / duration_;
    if (f == 1) {
        initCoordsForActiveSide(endPoint_ == initialPoint_ ? activeSide_ : 1 - activeSide_);
        // Stopped before the report, so that the book may start the next animation in it.
        stopAnimation();
        if (delegate_) delegate_->pageDidEndAnimatingFlip(*this, activeSide_ == 0 ? 1 : 0);
    } else {
        PointF point;
        if (horizontal) {
            point = {startPoint_.x + (endPoint_.x - startPoint_.x) * f, endPoint_.y};
        } else {
            const float angle = startAngle_ + (endAngle_ - startAngle_) * f;
            point = {circleCenter_.x + circleRadius_ * std::cos(angle), circleCenter_.y + circleRadius_ * std::sin(angle)};
        }
        bendOverWithStartPoint(initialPoint_, point);
        if (bookView_) bookView_->setNeedsDisplay();
    }
    if (bookView_) bookView_->drawView();
}

void EMEAGLPageView::stopAnimation() {
    if (!animationTimer_) return;
    animationTimer_->invalidate();
    animationTimer_.reset();
}

// --- buttons ---

void EMEAGLPageView::buildButtons() {
    if (!bookView_ || bookView_->kidMode() || !bookView_->buttonsCache()) return;
    const EMEAGLButtonsCache& atlas = *bookView_->buttonsCache();
    const bool portrait = pageRect_.size.width < pageRect_.size.height;
    const float s = displayScale, h = pageRect_.size.height;
    for (const platform::Value& entry : bookView_->buttonsLayout().asArray()) {
        const Rect f = rectFromString(entry[portrait ? "frame-portrait" : "frame-landscape"].asString());
        const std::string& name = entry[portrait ? "frameName-portrait" : "frameName-landscape"].asString();
        // y is the distance from the page's top edge to the button's bottom edge.
        const RectF drawRect{{float(f.x()) * s, h - float(f.y()) * s}, {float(f.width()) * s, float(f.height()) * s}};
        EMEAGLButton button(atlas, drawRect, name);
        button.setButtonId(int(entry["id"].intValue()));
        button.setOpacity(float(entry["opacity"].realValue()));
        button.setInverted(entry["inverted"].boolValue());
        const std::string& action = entry["action"].asString();
        if (!action.empty()) {
            EMBookViewDelegate* delegate = bookView_->delegate();
            EMEAGLButton::Action bound = delegate ? delegate->pageButtonAction(action) : EMEAGLButton::Action();
            if (bound.isSet()) {
                button.setTarget(std::move(bound));
            } else {
                platform::Log::line("Book page: the button \"" + name + "\" does nothing: the book's owner has no operation \"" +
                                    action + "\"");
            }
        }
        buttons_.push_back(std::move(button));
    }
}

void EMEAGLPageView::setButtonWithId(int buttonId, bool hidden) {
    for (EMEAGLButton& button : buttons_) {
        if (button.buttonId() != buttonId) continue;
        button.setOpacity(hidden ? 0 : 1);
        return;
    }
}

void EMEAGLPageView::drawSpriteWithBaseRect(const RectF& base, int side, TexCoord uvStart, TexCoord uvEnd) {
    const bool side1 = activeSide_ == 1;
    RectF rect = base;
    if (side1) rect.origin.x = -rect.origin.x - rect.size.width;  // mirrored across the spine
    bool whole = side == activeSide_;
    std::vector<Vertex3D> xyz;
    std::vector<TexCoord> uv;
    PointF a, b;  // the fold line
    if (bended_) {
        const float w = pageRect_.size.width;
        const Vertex3D n21 = gridElement(vertexCoordinates_, 2, 1);
        if (std::fabs(n21.x) == w) {
            // A corner cut off: the fold runs from the outer edge to the bottom (kind 2) or top edge.
            a = convert3dTo2d(n21);
            const bool bottomCorner = std::fabs(gridElement(vertexCoordinates_, 2, 2).x) == w;
            b = convert3dTo2d(gridElement(vertexCoordinates_, 1, bottomCorner ? 0 : 2));
        } else {
            a = convert3dTo2d(gridElement(vertexCoordinates_, 1, 0));
            b = convert3dTo2d(gridElement(vertexCoordinates_, 1, 2));
        }
        int count = 0;
        whole = !crossRect(rect, a, b, side == 0, xyz, uv, count);
    }
    const float uS = uvStart.u, vS = uvStart.v, uE = uvEnd.u, vE = uvEnd.v;
    if (whole) {
        const float x = rect.origin.x, y = rect.origin.y, x2 = x + rect.size.width, y2 = y + rect.size.height;
        const float uL = side1 ? uS : uE, uR = side1 ? uE : uS;
        xyz = {vc(x, y, 0), vc(x2, y, 0), vc(x2, y2, 0), vc(x, y, 0), vc(x, y2, 0), vc(x2, y2, 0)};
        uv = {tc(uL, vE), tc(uR, vE), tc(uR, vS), tc(uL, vE), tc(uL, vS), tc(uR, vS)};
    } else {
        for (TexCoord& t : uv) {
            const float v = vE - t.v * (vE - vS);
            t = side1 ? tc(uS + t.u * (uE - uS), v) : tc(uE - t.u * (uE - uS), v);
        }
    }
    // The part on the flap is shown where the flap lies now.
    if (bended_ && side != activeSide_)
        for (Vertex3D& v : xyz) v = reflectPoint(a, b, v);
    if (!xyz.empty()) addSpriteToDisplayList(xyz.data(), uv.data(), int(xyz.size()));
}

bool EMEAGLPageView::crossRect(const RectF& r, PointF a, PointF b, bool keepLeft, std::vector<Vertex3D>& resultXYZ,
                               std::vector<TexCoord>& resultUV, int& count) {
    count = 0;
    resultXYZ.clear();
    resultUV.clear();
    const PointF lo = a.y < b.y ? a : b, hi = a.y < b.y ? b : a;  // B is lo on a tie
    const float x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    if (lo.x > x + w && hi.x > x + w) return !keepLeft;  // the line passes right of the rectangle
    if (lo.x < x && hi.x < x) return keepLeft;           // and left of it

    // The corners (even slots) and where the line crosses the edge that follows each (odd slots):
    // bottom 1, right 3, top 5, left 7.
    struct Slot {
        PointF p;
        TexCoord uv;  // relative to the rectangle
        bool set = false;
    };
    std::array<Slot, 8> slots{};
    slots[0] = {{x, y}, {0, 0}, true};
    slots[2] = {{x + w, y}, {1, 0}, true};
    slots[4] = {{x + w, y + h}, {1, 1}, true};
    slots[6] = {{x, y + h}, {0, 1}, true};
    int crossings = 0;
    for (size_t e = 0; e < 8; e += 2) {
        const Slot& from = slots[e];
        const Slot& to = slots[(e + 2) % 8];
        bool parallel = false;
        const PointF l = linesIntersectionPoint(from.p, to.p, lo, hi, parallel);
        // A corner counts for the edge that starts there.
        if (!(l == from.p || l != to.p) || parallel || !belongs(from.p.x, to.p.x, l.x) || !belongs(from.p.y, to.p.y, l.y))
            continue;
        const bool vertical = e == 2 || e == 6;
        const TexCoord uv = vertical ? tc(from.uv.u, (l.y - y) / h) : tc((l.x - x) / w, from.uv.v);
        slots[e + 1] = {l, uv, true};
        ++crossings;
    }
    const bool bottom = slots[1].set, right = slots[3].set, top = slots[5].set, left = slots[7].set;
    if (crossings == 0) {
        const float q = pointPosRelativeToLine(slots[0].p, lo, hi);
        return !((keepLeft && q > 0) || (!keepLeft && q <= 0));
    }
    if (crossings == 1) {
        // The line touches one corner; the rectangle lies left of it when that is a right-hand corner.
        const bool rightCorner = (right && slots[3].p == slots[2].p) || (top && slots[5].p == slots[4].p);
        return rightCorner ? !keepLeft : keepLeft;
    }
    size_t start;
    if (!keepLeft) {
        if (top && left) start = 7;
        else if (right && left) start = slots[3].p.y <= slots[7].p.y ? 3 : 7;
        else if (bottom) start = 1;
        else if (right) start = 3;
        else start = 5;
    } else {
        if (top && left) start = 5;
        else if (right && left) start = slots[3].p.y <= slots[7].p.y ? 7 : 3;
        else if (left) start = 7;
        else if (top) start = 5;
        else start = 3;
    }
    // From that crossing round to the next one, over the corners between.
    std::vector<const Slot*> walk{&slots[start]};
    for (size_t i = (start + 1) % 8;; i = (i + 1) % 8) {
        if (!slots[i].set) continue;
        walk.push_back(&slots[i]);
        if (i % 2 == 1) break;
    }
    static constexpr std::array<std::array<int, 9>, 3> kTriangles = {{
        {0, 1, 2},
        {0, 1, 2, 2, 3, 0},
        {0, 1, 2, 2, 3, 4, 0, 2, 4},
    }};
    // Fewer than three points (the line through a corner only) make no triangle: nothing is drawn.
    if (walk.size() < 3 || walk.size() > 5) return true;
    count = 3 * int(walk.size() - 2);
    for (int k = 0; k < count; ++k) {
        const Slot& slot = *walk[size_t(kTriangles[walk.size() - 3][size_t(k)])];
        resultXYZ.push_back(vc(slot.p.x, slot.p.y, 0));
        resultUV.push_back(slot.uv);
    }
    return true;
}

void EMEAGLPageView::addSpriteToDisplayList(const Vertex3D* vertexes, const TexCoord* textures, int count) {
    displayListVertexes_.insert(displayListVertexes_.end(), vertexes, vertexes + count);
    displayListTextures_.insert(displayListTextures_.end(), textures, textures + count);
}

void EMEAGLPageView::flushDisplayList() {
    if (displayListVertexes_.empty()) return;
    const Functions& gl = Functions::current();
    // A sprite mirrored onto the flap is wound the other way round.
    gl.Disable(GL_CULL_FACE);
    gl.VertexPointer(3, GL_FLOAT, 0, displayListVertexes_.data());
    gl.TexCoordPointer(2, GL_FLOAT, 0, displayListTextures_.data());
    gl.DrawArrays(GL_TRIANGLES, 0, GLsizei(displayListVertexes_.size()));
    gl.Enable(GL_CULL_FACE);
    std::vector<Vertex3D>().swap(displayListVertexes_);
    std::vector<TexCoord>().swap(displayListTextures_);
}

RectF EMEAGLPageView::enlargedRect(const RectF& r, float dw, float dh) {
    return {{r.origin.x - dw / 2, r.origin.y - dh / 2}, {r.size.width + dw, r.size.height + dh}};
}

void EMEAGLPageView::resetClosestButtonIfNeeded(const EMEAGLButton& button, PointF q, float& best,
                                                const EMEAGLButton*& closest) const {
    if (button.opacity() == 0) return;
    const RectF& r = button.drawRect();
    if (!rectContains(enlargedRect(r, 2 * kButtonTouchMargin, 2 * kButtonTouchMargin), q)) return;
    const float d = distance(q, {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2});
    if (d < best) {
        best = d;
        closest = &button;
    }
}

const EMEAGLButton* EMEAGLPageView::closestButton(PointF point) const {
    // Buttons are placed on a side-0 page, y upward.
    const PointF q{point.x, pageRect_.size.height - point.y};
    float best = std::numeric_limits<float>::max();
    const EMEAGLButton* closest = nullptr;
    for (const EMEAGLButton& button : buttons_)
        if (button.action().isSet() && button.opacity() != 0) resetClosestButtonIfNeeded(button, q, best, closest);
    return closest;
}

bool EMEAGLPageView::hitTestAtPoint(PointF point) const { return closestButton(point) != nullptr; }

bool EMEAGLPageView::tapAtPoint(PointF point) {
    const EMEAGLButton* closest = closestButton(point);
    if (!closest) return false;
    // A copy: the operation may let go of the book, and with it of this page.
    const EMEAGLButton::Action action = closest->action();
    action.send(this);
    return true;
}

float EMEAGLPageView::immobileLineX() const { return activeSide_ == 0 ? 0 : pageRect_.size.width; }

RectF EMEAGLPageView::inversePageRect(const RectF& rect) const {
    return {{rect.origin.x, pageRect_.size.height - rect.origin.y}, rect.size};
}

// --- the fold ---

Vertex3D EMEAGLPageView::toMesh(PointF p) const {
    const float s = activeSide_ == 1 ? pageRect_.size.width : 0;
    return vc(p.x - s, pageRect_.size.height - p.y, 0);
}

bool EMEAGLPageView::findIntersectionsWithBorderForLineWithStart(PointF a, PointF b, PointF& p1, PointF& p2) const {
    const float w = pageRect_.size.width, h = pageRect_.size.height;
    const bool side0 = activeSide_ == 0;
    bool result = false;
    if (a.x == b.x) {
        p1 = {a.x, 0};
        p2 = {a.x, h};
        return false;
    }
    if (a.y == b.y) {
        p1 = p2 = {outerLineX(), a.y};
        return true;
    }
    bool found1 = false, found2 = false;
    const float yL = a.y + (b.y - a.y) * (0 - a.x) / (b.x - a.x);
    if (0 <= yL && yL <= h) {
        if (side0) {
            result = true;
        } else {
            p1 = {0, yL};
            found1 = true;
        }
    }
    const float yR = a.y + (b.y - a.y) * (w - a.x) / (b.x - a.x);
    if (0 <= yR && yR <= h) {
        if (!side0) {
            result = true;
            if (found1) {
                p2 = p1;
                found2 = true;
            }
        } else {
            p1 = {w, yR};
            if (result) {
                p2 = p1;
                found2 = true;
            }
            found1 = true;
        }
    }
    const float xT = a.x + (b.x - a.x) * (0 - a.y) / (b.y - a.y);
    if (0 < xT && xT < w) {
        if (found1) {
            p2 = {xT, 0};
            found2 = true;
        } else {
            p1 = {xT, 0};
            if (result) {
                p2 = p1;
                found2 = true;
            }
            found1 = true;
        }
    }
    const float xB = a.x + (b.x - a.x) * (h - a.y) / (b.y - a.y);
    if (0 < xB && xB < w) {
        p2 = {xB, h};
        found2 = true;
        if (result) p1 = p2;
    }
    if (!found1 && !found2) {
        // The line misses the page.
        p1 = {xT, 0};
        p2 = {xB, h};
    }
    return result;
}

std::optional<PageFold> EMEAGLPageView::foldForStartPoint(PointF s, PointF c) const {
    if (s == c) return std::nullopt;  // no bisector
    const float w = pageRect_.size.width, h = pageRect_.size.height;
    const bool side0 = activeSide_ == 0;
    const float xo = outerLineX();

    // The bisector of S and C, as two of its points.
    const PointF m{(s.x + c.x) / 2, (s.y + c.y) / 2};
    const float k = 3 * distance(s, c) / 4;
    const PointF along{s.y - c.y, c.x - s.x};
    PointF e1, e2;
    const bool crossed =
        findIntersectionsWithBorderForLineWithStart({m.x + k * along.x, m.y + k * along.y},
                                                    {m.x - k * along.x, m.y - k * along.y}, e1, e2);
    if (!crossed && foldKind(e1, e2) == kFoldAcross) {
        // Each outer corner mirrored across the fold: the circles about the fold's ends through it meet
        // in the corner and in its image, the one nearer the spine.
        auto image = [&](PointF end, PointF other) -> std::optional<PointF> {
            const PointF corner{xo, end.y};
            int count = 0;
            PointF g1, g2;
            circlesIntersection(end, side0 ? w - end.x : end.x, other, distance(other, corner), count, g1, g2);
            if (count == 0) return std::nullopt;
            if (count == 1) return g1;
            if (side0) return g1.x < g2.x ? g1 : g2;
            return g1.x > g2.x ? g1 : g2;
        };
        const auto p = image(e1, e2), o = image(e2, e1);
        if (!p || !o) return std::nullopt;
        return PageFold{e1, e2, *p, *o};
    }
    if (!crossed) {
        // A corner cut off: its image is the circles' meeting point farther from it.
        const PointF corner{xo, onEdge(e1.y) || onEdge(e2.y) ? 0.0f : h};
        int count = 0;
        PointF g1, g2;
        circlesIntersection(e1, distance(e1, corner), e2, distance(e2, corner), count, g1, g2);
        if (count < 2) return std::nullopt;
        return PageFold{e1, e2, distance(g1, corner) > distance(g2, corner) ? g1 : g2, {0, 0}};
    }

    // The bisector would tear the page from the spine: fold through the spine corner K the finger moves
    // away from, keeping the carried corner's distances to K and to the start point.
    const PointF kc{immobileLineX(), c.y < s.y ? h : 0.0f};
    const float toStart = distance(kc, s), toCurrent = distance(kc, c);
    const PointF pulled{kc.x + (c.x - kc.x) * toStart / toCurrent, kc.y + (c.y - kc.y) * toStart / toCurrent};
    const bool firstRule = (side0 && kc.y == 0) || (!side0 && kc.y == h);
    PointF n = pulled;
    if (!onEdge(toStart - w)) {
        int count = 0;
        PointF g1, g2;
        circlesIntersection(pulled, std::fabs(kc.y - s.y), kc, w, count, g1, g2);
        if (count < 2) return std::nullopt;
        const float z = cross(minus(g1, kc), minus(pulled, kc));
        n = (firstRule ? z < 0 : z > 0) ? g1 : g2;
    }
    auto pick = [&](PointF first, PointF second) {
        const float z = cross(minus(first, kc), minus(n, kc));
        return (firstRule ? z > 0 : z < 0) ? first : second;
    };
    PointF i1, i2;
    findIntersectionsWithBorderForLineWithStart({n.x + (kc.y - n.y), n.y + (n.x - kc.x)}, n, i1, i2);
    const PointF end = pick(i1, i2);
    if (onEdge(end.x) || onEdge(end.x - w)) return PageFold{kc, end, n, {0, 0}};

    // The fold also carries the other outer corner.
    int count = 0;
    PointF h1, h2;
    circlesIntersection(kc, std::sqrt(w * w + h * h), n, h, count, h1, h2);
    if (count < 2) return std::nullopt;
    const PointF n2 = pick(h1, h2);
    PointF j1, j2;
    findIntersectionsWithBorderForLineWithStart(n2, {n2.x + (n.y - n2.y), n2.y + (n2.x - n.x)}, j1, j2);
    return PageFold{kc, distance(j1, n2) < distance(j2, n2) ? j1 : j2, n, n2};
}

void EMEAGLPageView::bendOverWithStartPoint(PointF start, PointF current) {
    if (const auto fold = foldForStartPoint(start, current)) bendOverLineWithX0(fold->x0, fold->x1, fold->p, fold->o);
}

EMEAGLPageView::FoldKind EMEAGLPageView::foldKind(PointF x0, PointF x1) const {
    const float h = pageRect_.size.height;
    if ((onEdge(h - x0.y) && onEdge(x1.y)) || (onEdge(h - x1.y) && onEdge(x0.y))) return kFoldAcross;
    if (onEdge(x0.y) || onEdge(x1.y)) return kFoldTopCorner;
    return kFoldBottomCorner;
}

float EMEAGLPageView::shadowWidth(PointF x0, PointF x1) const {
    const float w = pageRect_.size.width;
    const float u = (x0.x + x1.x) / 2;
    const float g = activeSide_ == 0 ? w - u : u;  // the fold's distance from the outer edge
    return g < 75 ? 50 + g / 75 * 25 : 75 - (g - 75) / (w - 75) * 50;
}

FlapOutline EMEAGLPageView::flapOutline(FoldKind kind, PointF x0, PointF x1, PointF p, PointF o) const {
    const bool x0Lower = x0.y >= x1.y;
    const PointF lower = x0Lower ? x0 : x1, upper = x0Lower ? x1 : x0;
    FlapOutline outline;
    if (kind == kFoldAcross) {
        const bool pLower = p.y >= o.y;
        outline.corners = {upper, pLower ? o : p, pLower ? p : o, lower};
        outline.count = 4;
    } else {
        outline.corners = {upper, p, lower, {}};
        outline.count = 3;
    }
    if (activeSide_ == 1) std::reverse(outline.corners.begin(), outline.corners.begin() + outline.count);
    return outline;
}

void EMEAGLPageView::addFoldStrip(int pass, FoldKind kind, PointF x0, PointF x1, PointF ta, PointF tb, float width) {
    const float xo = outerLineX(), h = pageRect_.size.height;
    const PointF p = ta;  // kinds 1 and 2 aim both sides at the carried corner
    if (pass == 1) {
        // The strip on the page beneath reaches for the flat page's outer edge.
        if (kind == kFoldBottomCorner) {
            ta = tb = {xo, h};
        } else if (kind == kFoldTopCorner) {
            ta = tb = {xo, 0};
        } else {
            ta = {xo, x0.y};
            tb = {xo, x1.y};
        }
    }
    float dA = 0, dB = 0;
    const PointF qa = findPoint(x0, x1, ta, width, dA);
    const PointF qb = findPoint(x1, x0, tb, width, dB);
    const bool longA = dA > width, longB = dB > width;
    // A side shorter than the strip ends at the flap's edge, as dark as the strip is there.
    auto fade = [&](float dist) { return kFoldShadowAlpha * (width - dist) / width; };
    const float a = kFoldShadowAlpha;
    std::vector<PointF> corners;
    std::vector<float> alphas;
    if (pass == 1 || (longA && longB)) {
        corners = {x0, x1, qa, qb};
        alphas = {a, a, 0, 0};
    } else if (kind != kFoldAcross) {
        corners = {x0, x1, longA ? qa : p, longB ? qb : p};
        alphas = {a, a, longA ? 0 : fade(dA), longB ? 0 : fade(dB)};
    } else if (longA != longB) {
        bool parallel = false;
        const PointF l = linesIntersectionPoint(x0, x1, ta, tb, parallel);  // the fold meets the flap's edge
        if (parallel) {
            corners = {x0, x1, ta, tb};
            alphas = {a, a, fade(dA), fade(dB)};
        } else {
            float unused = 0;
            const PointF r = longA ? findPoint(l, x0, ta, width, unused) : findPoint(l, x1, tb, width, unused);
            const PointF shortTarget = longA ? tb : ta;
            corners = longA ? std::vector<PointF>{x1, x0, tb, qa, r} : std::vector<PointF>{x0, x1, ta, qb, r};
            alphas = {a, a, a * (1 - distance(l, shortTarget) / distance(l, r)), 0, 0};
        }
    } else {
        corners = {x0, x1, ta, tb};
        alphas = {a, a, fade(dA), fade(dB)};
    }
    std::vector<float> vertexes, colors;
    vertexes.reserve(corners.size() * 3);
    colors.reserve(corners.size() * 4);
    for (size_t i = 0; i < corners.size(); ++i) {
        const PointF v = bookView_->convertPagePointFromPage(corners[i], *this);
        vertexes.insert(vertexes.end(), {v.x, h - v.y, 1.0f});
        colors.insert(colors.end(), {0, 0, 0, alphas[i]});
    }
    bookView_->addShadowWithVertexes(std::move(vertexes), std::move(colors), int(corners.size()), GL_TRIANGLE_STRIP);
}

void EMEAGLPageView::bendOverLineWithX0(PointF x0, PointF x1, PointF p, PointF o) {
    initCoordsForActiveSide(activeSide_);
    bended_ = true;
    const FoldKind kind = foldKind(x0, x1);

    if (bookView_) {
        const float width = std::fabs(shadowWidth(x0, x1));
        PointF ta = p, tb = p;
        if (kind == kFoldAcross) {
            // Sides X0 -> TA and X1 -> TB that do not cross.
            if (sectionABIntersectSectionCD(x0, p, x1, o)) {
                ta = o;
            } else {
                tb = o;
            }
        }
        addFoldStrip(0, kind, x0, x1, ta, tb, width);
        addFoldStrip(1, kind, x0, x1, ta, tb, width);
    }

    const bool x0Lower = x0.y >= x1.y;
    const PointF lower = x0Lower ? x0 : x1, upper = x0Lower ? x1 : x0;
    auto place = [&](int i, int j, PointF at) { setGridElement(vertexCoordinates_, i, j, toMesh(at)); };
    switch (kind) {
        case kFoldBottomCorner:
            place(1, 0, lower);
            place(2, 1, upper);
            place(2, 0, p);
            break;
        case kFoldTopCorner:
            place(1, 2, upper);
            place(2, 1, lower);
            place(2, 2, p);
            break;
        case kFoldAcross: {
            const bool pLower = p.y >= o.y;
            place(1, 0, lower);
            place(1, 2, upper);
            place(2, 0, pLower ? p : o);
            place(2, 2, pLower ? o : p);
            const Vertex3D a = gridElement(vertexCoordinates_, 2, 0), b = gridElement(vertexCoordinates_, 2, 2);
            setGridElement(vertexCoordinates_, 2, 1, vc((a.x + b.x) / 2, (a.y + b.y) / 2, 0));
            break;
        }
    }
    correctGrid();
    if (bookView_) {
        const FlapOutline outline = flapOutline(kind, x0, x1, p, o);
        bookView_->pageDropsSoftShadowsWithCorners(*this, outline.corners.data(), outline.count);
    }
}

void EMEAGLPageView::correctGrid() {
    const float h = pageRect_.size.height;
    const float o = activeSide_ == 0 ? pageRect_.size.width : -pageRect_.size.width;  // the flat outer edge
    const Vertex3D n10 = gridElement(vertexCoordinates_, 1, 0), n12 = gridElement(vertexCoordinates_, 1, 2);
    const Vertex3D n11 = vc((n10.x + n12.x) / 2, (n10.y + n12.y) / 2, 0);
    setGridElement(vertexCoordinates_, 1, 1, n11);
    setGridTexture(textureCoordinates_, 1, 0, tc(n10.x / o * maxS_, 1));
    setGridTexture(textureCoordinates_, 1, 1, tc(n11.x / o * maxS_, 1 - n11.y / h * maxT_));
    setGridTexture(textureCoordinates_, 1, 2, tc(n12.x / o * maxS_, 1 - maxT_));
    const Vertex3D n21 = gridElement(vertexCoordinates_, 2, 1);
    if (std::fabs(n21.x - o) < 0.001f) {
        setGridTexture(textureCoordinates_, 2, 1, tc(maxS_, 1 - n21.y / h * maxT_));
    } else {
        // Halfway between N(2,0) and N(2,2), which keep the outer corners' coordinates.
        setGridTexture(textureCoordinates_, 2, 1, tc(maxS_, 1 - maxT_ / 2));
    }
}
