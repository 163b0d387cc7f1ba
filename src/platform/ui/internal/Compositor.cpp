#include "platform/ui/internal/Compositor.h"

#include <cmath>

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

void paintView(QPainter& p, View& view, double parentAlpha, double scale) {
    auto& im = view.impl();
    if (im.hidden) return;
    const double alpha = parentAlpha * view.presentationAlpha();
    if (alpha <= 0.0) return;
    const Rect frame = view.presentationFrame();
    const QRectF local(0, 0, frame.width(), frame.height());

    p.save();
    p.translate(frame.x(), frame.y());
    if (im.clips) p.setClipRect(local, Qt::IntersectClip);
    p.setOpacity(alpha);
    if (!im.background.isClear()) p.fillRect(local, qt::color(im.background));
    updateBacking(view, scale);
    if (im.contents) p.drawImage(local, im.contents->impl().image);
    if (!im.subviews.empty() || !im.overlays.empty()) {
        if (im.bounds.origin.x != 0 || im.bounds.origin.y != 0) p.translate(-im.bounds.origin.x, -im.bounds.origin.y);
        // A copy: drawing must not be upset by a draw() that changes the tree.
        auto children = im.subviews;
        for (auto& child : children) paintView(p, *child, alpha, scale);
        for (auto& overlay : im.overlays) paintView(p, *overlay, alpha, scale);
    }
    p.restore();
}

}  // namespace

void compositor::paint(QPainter& painter, View& root, double scale) {
    root.layoutIfNeeded();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    paintView(painter, root, 1.0, scale);
}

}  // namespace platform::ui
