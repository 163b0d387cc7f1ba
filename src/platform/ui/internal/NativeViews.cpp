/*
 * Works out where each registered native view lies in its window and whether something drawn later
 * covers it, and hands that placement over when it has changed. One process-wide list keeps each
 * view beside its last placement. placeNativeViews walks the view's window tree, compares the
 * result with the stored one and stores the new one before passing it on. nativePlacementsChanged
 * repeats the walk but stores nothing, and drawNativeViews paints from the stored placements, so
 * it shows the state of the last placing.
 */
#include "platform/ui/internal/NativeViews.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <vector>

#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/internal/QtInterop.h"
#include "platform/ui/internal/ViewInternal.h"
#include "platform/ui/internal/WindowImpl.h"

namespace platform::ui {

namespace {

struct Entry {
    NativeView* view;
    NativePlacement placed;
};

std::vector<Entry>& entries() {
    // Kept on the heap and not freed, so that a view released while the process exits still finds
    // the list.
    static auto* list = new std::vector<Entry>;
    return *list;
}

// Whether the compositor puts pixels of the view's own on screen. A view not drawn yet may.
bool paints(const View::Impl& im) {
    return !im.background.isClear() || im.contents || im.drawState == DrawState::Unknown;
}

// Walks the tree in drawing order, with presentation values as the compositor uses them.
struct Walk {
    const View* target;
    NativePlacement& out;
    bool found = false;

    // `origin` is the window position of the parent's coordinate zero; `clip` is in window points
    // as well.
    void visit(const View& v, Point origin, const Rect& clip, double parentAlpha) {
        const auto& im = v.impl();
        if (im.hidden || out.covered) return;
        const double alpha = parentAlpha * v.presentationAlpha();
        if (alpha <= 0) return;
        const Rect f = v.presentationFrame();
        const Rect inWindow(origin.x + f.x(), origin.y + f.y(), f.width(), f.height());
        const Rect visible = inWindow.intersection(clip);
        if (&v == target) {
            found = true;
            out.frame = inWindow;
            out.visible = visible;
            out.alpha = alpha;
        } else if (found && paints(im) && visible.intersects(out.visible)) {
            // The target's own subviews count too, since they are visited after it and drawn over
            // it.
            out.covered = true;
            return;
        }
        // A view at window x 10 with bounds origin x 30 puts a child whose frame x is 50 at 10 -
        // 30 + 50 = 30.
        const Point inner(inWindow.x() - im.bounds.origin.x, inWindow.y() - im.bounds.origin.y);
        for (const auto& child : im.subviews) visit(*child, inner, im.clips ? visible : clip, alpha);
    }
};

NativePlacement placementOf(NativeView& native) {
    NativePlacement p;
    View& view = native.nativeHostView();
    Window* window = view.window();
    if (!window || !window->impl().widget) return p;
    Walk walk{&view, p};
    window->rootView()->layoutIfNeeded();
    walk.visit(*window->rootView(), {0, 0}, window->bounds(), 1.0);
    // A hidden or fully transparent ancestor ends the walk before the target, which then counts as
    // being on no window.
    if (!walk.found) return NativePlacement{};
    p.window = window;
    p.windowWidget = window->impl().widget.get();
    p.fit = window->impl().fitFactor();
    p.offset = window->impl().fitOffset();
    return p;
}

}  // namespace

bool NativePlacement::operator==(const NativePlacement& o) const {
    return window == o.window && windowWidget == o.windowWidget && frame == o.frame && visible == o.visible &&
           alpha == o.alpha && covered == o.covered && fit == o.fit && offset == o.offset;
}

void addNativeView(NativeView* view) { entries().push_back({view, {}}); }

void removeNativeView(NativeView* view) {
    auto& list = entries();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Entry& e) { return e.view == view; }), list.end());
}

void placeNativeViews() {
    // By index: a view placed may make or release another.
    for (size_t i = 0; i < entries().size(); ++i) {
        NativeView* view = entries()[i].view;
        NativePlacement p = placementOf(*view);
        if (p == entries()[i].placed) continue;
        // Stored before the call, because the call may change the list and leave another entry at
        // this index.
        entries()[i].placed = p;
        view->placeNativeView(p);
    }
}

bool nativePlacementsChanged() {
    for (auto& e : entries())
        if (!(placementOf(*e.view) == e.placed)) return true;
    return false;
}

void drawNativeViews(QPainter& painter, Window& window) {
    for (auto& e : entries()) {
        if (e.placed.window != &window || !e.placed.native()) continue;
        QImage picture = e.view->nativePicture();
        if (picture.isNull()) continue;
        painter.save();
        painter.setClipRect(qt::rect(e.placed.visible), Qt::IntersectClip);
        painter.drawImage(qt::rect(e.placed.frame), picture);
        painter.restore();
    }
}

}  // namespace platform::ui
