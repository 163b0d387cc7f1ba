/*
 * Paints a scroll view's position bar as a half-transparent rounded shape filling the view's
 * bounds, in one of three styles. It ignores touches and starts with alpha 0, so it stays unseen
 * until its alpha is raised.
 */
#include "platform/ui/internal/ScrollIndicator.h"

#include <QPainterPath>

#include <algorithm>

#include "platform/ui/internal/QtInterop.h"

namespace platform::ui {

ScrollIndicator::ScrollIndicator(ScrollViewIndicatorStyle style) : style_(style) {
    setUserInteractionEnabled(false);
    setOpaque(false);
    setRedrawsOnResize(true);
    setAlpha(0);
}

void ScrollIndicator::setStyle(ScrollViewIndicatorStyle style) {
    if (style == style_) return;
    style_ = style;
    setNeedsDisplay();
}

void ScrollIndicator::draw(Canvas& canvas) {
    QPainter* p = canvas.impl().p();
    if (!p) return;
    const Rect b = canvas.bounds();
    auto bar = [&](const Rect& r, const Color& c) {
        // Half the shorter side makes the ends semicircles: a bar 3 points thick gets a radius of
        // 1.5.
        const double radius = std::min(r.width(), r.height()) / 2;
        QPainterPath path;
        path.addRoundedRect(qt::rect(r), radius, radius);
        p->fillPath(path, qt::color(c));
    };
    switch (style_) {
        case ScrollViewIndicatorStyle::White: bar(b, Color::white(1, 0.5)); break;
        case ScrollViewIndicatorStyle::Black: bar(b, Color::white(0, 0.5)); break;
        case ScrollViewIndicatorStyle::Default:
            // Dark with a light rim, so that it shows on light and dark content alike.
            bar(b, Color::white(1, 0.35));
            // Source replaces the light pixels beneath instead of blending with them, so the inner
            // part is plain half-transparent black and the light colour stays only in the
            // half-point rim.
            p->setCompositionMode(QPainter::CompositionMode_Source);
            bar(b.insetBy(0.5, 0.5), Color::white(0, 0.5));
            break;
    }
}

}  // namespace platform::ui
