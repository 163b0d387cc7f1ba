#include "book/EMEAGLPageView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "book/EMEAGLBookView.h"
#include "book/PlaneGeometry.h"
#include "core/base/Globals.h"
#include "platform/foundation/Log.h"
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
}  // namespace

EMEAGLPageView::EMEAGLPageView(EMEAGLBookView* bookView, const RectF& pageRect)
    : bookView_(bookView), pageRect_(pageRect) {
    width_ = textureLength(pageRect.size.width);
    height_ = textureLength(pageRect.size.height);
    maxS_ = pageRect.size.width / (float(width_) + 0.5f);
    maxT_ = pageRect.size.height / (float(height_) + 0.5f);
}

EMEAGLPageView::~EMEAGLPageView() {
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
    // Back: the turned-over parts, the picture mirrored.
    gl.BindTexture(GL_TEXTURE_2D, texture_);
    gl.FrontFace(GL_CW);
    drawStrip();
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
