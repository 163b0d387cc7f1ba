#include "platform/ui/internal/Compositor.h"

#include <QPainterPath>

#include <cmath>
#include <numbers>

#include "platform/foundation/Device.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Window.h"
#include "platform/ui/internal/Animator.h"
#include "platform/ui/internal/QtInterop.h"
#include "platform/ui/internal/ViewInternal.h"

namespace platform::ui {

namespace {

// Draws a view's own picture into its backing when it was marked (or never drawn).
void updateBacking(View& view, double scale) {
    auto& im = view.impl();
    if (im.display) {
        if (!im.needsDisplay) return;
        im.needsDisplay = false;
        auto display = im.display;  // it may replace itself
        display();
        return;
    }
    if (im.drawState == DrawState::DoesNotDraw) return;
    if (!im.needsDisplay && im.drawState == DrawState::Draws) return;
    const Size size = im.bounds.size;
    if (size.width <= 0 || size.height <= 0) return;  // drawn once it has an area

    auto ci = std::make_unique<Canvas::Impl>();
    ci->lazyWidth = int(std::ceil(size.width * scale - 1e-6));
    ci->lazyHeight = int(std::ceil(size.height * scale - 1e-6));
    ci->points = size;
    ci->origin = im.bounds.origin;
    ci->scale = scale;
    Canvas canvas(std::move(ci));
    im.baseDrawCalled = false;
    const Point origin = im.bounds.origin;
    if (origin.x != 0 || origin.y != 0) canvas.translate(-origin.x, -origin.y);
    view.draw(canvas);
    Canvas::Impl& c = canvas.impl();
    if (im.baseDrawCalled && !c.began()) {
        im.drawState = DrawState::DoesNotDraw;
        return;
    }
    im.drawState = DrawState::Draws;
    im.needsDisplay = false;
    if (!c.began()) {
        im.contents.reset();
    } else {
        c.end();
        im.contents = qt::imageFromQImage(c.lazy, scale);
    }
    im.contentsFromDraw = true;
}

// Records what the view shows now, and what its subviews show; a hidden or (unless asked) fully
// transparent view keeps its old content record.
Look& record(View& view, double scale, bool evenIfTransparent = false) {
    auto& im = view.impl();
    if (!im.look) im.look = std::make_shared<Look>();
    Look& look = *im.look;
    look.hidden = im.hidden;
    look.alpha = view.presentationAlpha();
    double progress = 0;
    look.flip = Animator::flipProgress(view, progress) ? im.flip : nullptr;
    look.flipProgress = progress;
    // From the view's own top-left corner (its subviews are drawn shifted by the bounds origin).
    const AffineTransform m =
        AffineTransform::translation(im.bounds.origin.x, im.bounds.origin.y).concatenated(placementInSuperview(view, true));
    look.toParent = QTransform(m.a, m.b, m.c, m.d, m.tx, m.ty);
    const auto size = Animator::presented(view, kAnimSize, {im.bounds.size.width, im.bounds.size.height});
    look.size = {size[0], size[1]};
    look.boundsOrigin = im.bounds.origin;
    look.background = im.background;
    look.clips = im.clips;
    const Layer& layer = *im.layer;
    look.cornerRadius = layer.cornerRadius();
    look.borderWidth = layer.borderWidth();
    look.borderColor = layer.borderColor();
    if (im.hidden || (look.alpha <= 0 && !evenIfTransparent)) {
        look.stale = true;
        return look;
    }
    updateBacking(view, scale);
    look.contents = im.contents;
    look.children.clear();
    // Overlays (scroll indicators) come after the subviews, in the same coordinates.
    auto children = im.subviews;  // a draw() may change the tree
    children.insert(children.end(), im.overlays.begin(), im.overlays.end());
    for (auto& child : children) {
        record(*child, scale);
        look.children.push_back(child->impl().look);
    }
    look.stale = false;
    return look;
}

QPainterPath roundedRect(const QRectF& r, double radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

void draw(QPainter& p, const Look& look, double opacity, double scale);

// A view's background, picture, subviews and border in its bounds coordinates.
void drawContent(QPainter& p, const Look& look, double opacity, double scale) {
    const QRectF local(0, 0, look.size.width, look.size.height);
    const double radius = std::min({look.cornerRadius, local.width() / 2, local.height() / 2});
    if (look.clips) {
        if (radius > 0) p.setClipPath(roundedRect(local, radius), Qt::IntersectClip);
        else p.setClipRect(local, Qt::IntersectClip);
    }
    if (!look.background.isClear()) {
        if (radius > 0) p.fillPath(roundedRect(local, radius), qt::color(look.background));
        else p.fillRect(local, qt::color(look.background));
    }
    if (look.contents) qt::drawImage(p, local, *look.contents);
    if (!look.children.empty()) {
        const QPointF origin(look.boundsOrigin.x, look.boundsOrigin.y);
        p.translate(-origin);
        for (const auto& child : look.children) draw(p, *child, opacity, scale);
        p.translate(origin);
    }
    if (look.borderWidth > 0 && !look.borderColor.isClear()) {
        const double w = std::min({look.borderWidth, local.width() / 2, local.height() / 2});
        const QRectF edge = local.adjusted(w / 2, w / 2, -w / 2, -w / 2);
        QPen pen(qt::color(look.borderColor));
        pen.setWidthF(w);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        if (radius > 0) p.drawPath(roundedRect(edge, std::max(0.0, radius - w / 2)));
        else p.drawRect(edge);
    }
}

// A look without a background, border or subviews shows its picture alone.
bool showsPictureOnly(const Look& look) {
    return look.children.empty() && look.background.isClear() && look.borderWidth <= 0 &&
           (!look.contents || !look.contents->impl().isStretchable());
}

// The view's content as an upright picture at the scale with a one-pixel transparent border, so that
// its edges come out smooth when it is turned (drawn without the painter's slow antialiasing). `into`
// is reused when it fits; `source` keeps which picture a picture-only look was copied from.
const QImage& turnablePicture(const Look& look, double scale, QImage& into, qint64& source) {
    const int w = int(std::ceil(look.size.width * scale - 1e-6)), h = int(std::ceil(look.size.height * scale - 1e-6));
    if (w <= 0 || h <= 0 || (showsPictureOnly(look) && !look.contents)) {
        into = QImage();
        return into;
    }
    if (showsPictureOnly(look)) {
        // Copied once per flip, at the screen's resolution so that the border is one pixel wide there.
        const QImage& picture = look.contents->impl().image;
        if (source != picture.cacheKey() || into.width() != w + 2 || into.height() != h + 2) {
            into = qt::newImage(w + 2, h + 2, QImage::Format_ARGB32_Premultiplied);
            QPainter q(&into);
            q.setRenderHint(QPainter::SmoothPixmapTransform, true);
            if (picture.width() == w && picture.height() == h) q.drawImage(QPoint(1, 1), picture);
            else q.drawImage(QRectF(1, 1, w, h), picture);
            source = picture.cacheKey();
        }
        return into;
    }
    source = 0;
    if (into.width() != w + 2 || into.height() != h + 2 || !into.isDetached())  // shared: another flip starts from it
        into = qt::newImage(w + 2, h + 2, QImage::Format_ARGB32_Premultiplied);
    else into.fill(Qt::transparent);
    QPainter q(&into);
    q.setRenderHint(QPainter::Antialiasing, true);
    q.setRenderHint(QPainter::SmoothPixmapTransform, true);
    q.translate(1, 1);
    q.scale(scale, scale);
    drawContent(q, look, 1.0, scale);
    return into;
}

// A picture (with its one-pixel border) of size points turned about its vertical centre line by
// `angle`, seen in perspective from in front of its centre; sigma -1 brings the left edge towards
// the viewer for a positive angle.
void drawTurned(QPainter& p, const QImage& picture, const Size& size, double angle, int sigma) {
    const double c = std::cos(angle), s = std::sin(angle);
    if (picture.isNull() || c < 1e-3 || size.width <= 0 || size.height <= 0) return;
    const double w = size.width, h = size.height, eye = 2 * std::max(w, h);
    auto project = [&](double x, double y) {
        const double f = eye / (eye - sigma * x * s);
        return QPointF(w / 2 + x * c * f, h / 2 + y * f);
    };
    const QPolygonF to{project(-w / 2, -h / 2), project(w / 2, -h / 2), project(w / 2, h / 2), project(-w / 2, h / 2)};
    const double pw = picture.width() - 1, ph = picture.height() - 1;
    const QPolygonF from{QPointF(1, 1), QPointF(pw, 1), QPointF(pw, ph), QPointF(1, ph)};
    QTransform m;
    if (!QTransform::quadToQuad(from, to, m)) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setTransform(m, true);
    p.drawImage(QPointF(0, 0), picture);
    p.restore();
}

// The first half turns the picture it showed away, the second half turns the new one in.
void drawFlip(QPainter& p, const Look& look, double scale) {
    FlipState& flip = *look.flip;
    const double k = look.flipProgress;
    const int sigma = flip.fromLeft ? -1 : 1;
    if (k < 0.5) drawTurned(p, flip.before, look.size, std::numbers::pi * k, sigma);
    else if (!look.hidden)
        drawTurned(p, turnablePicture(look, scale, flip.after, flip.afterSource), look.size, std::numbers::pi * (k - 1), sigma);
}

void draw(QPainter& p, const Look& look, double opacity, double scale) {
    const bool flipping = look.flip != nullptr;
    if (look.hidden && !(flipping && look.flipProgress < 0.5)) return;
    const double alpha = opacity * look.alpha;
    if (alpha <= 0 || (look.stale && !flipping)) return;
    p.save();
    p.setTransform(look.toParent, true);
    p.setOpacity(alpha);
    if (flipping) drawFlip(p, look, scale);
    else drawContent(p, look, alpha, scale);
    p.restore();
}

}  // namespace

void compositor::paint(QPainter& painter, View& root, double scale) {
    root.layoutIfNeeded();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    draw(painter, record(root, scale), 1.0, scale);
}

QImage compositor::capture(View& view) {
    const double scale = view.window() ? view.window()->scale() : Device::current().scale();
    auto& im = view.impl();
    if (!im.look || (im.look->stale && !im.look->hidden)) {
        view.layoutIfNeeded();
        record(view, scale, true);
    }
    const Look& look = *im.look;
    if (look.hidden) return {};
    // Turning now: the side it showed.
    if (look.flip && look.flipProgress < 0.5) return look.flip->before;
    QImage picture;
    qint64 source = 0;
    return turnablePicture(look, scale, picture, source);
}

}  // namespace platform::ui
