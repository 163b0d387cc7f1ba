/*
 * Paints the backdrop of a table row from two choices: the position in its group decides the
 * shape, and the selected flag swaps the white fill for a gradient. draw() fills the shape first
 * and then lays the separator or outline over it. Neighbouring grouped rows share one line,
 * because a row that is not first leaves its top edge to the row above.
 */
#include "platform/ui/internal/CellBackground.h"

#include <QLinearGradient>
#include <QPainterPath>

#include "platform/ui/internal/QtInterop.h"

namespace platform::ui {

namespace {
const Color kGroupBorder = Color::rgb255(171, 171, 171);
const Color kPlainSeparator = Color::rgb255(224, 224, 224);
const Color kSelectionTop = Color::rgb255(5, 140, 245);
const Color kSelectionBottom = Color::rgb255(1, 94, 230);

// A rectangle rounded by `top` at its upper corners and `bottom` at its lower ones.
QPainterPath rounded(const QRectF& r, double top, double bottom) {
    QPainterPath path;
    path.moveTo(r.left() + top, r.top());
    path.lineTo(r.right() - top, r.top());
    // Qt measures angles counterclockwise from three o'clock, so sweeps of -90 follow the
    // clockwise path: this one goes from the top of the corner circle to its right side.
    if (top > 0) path.arcTo(QRectF(r.right() - 2 * top, r.top(), 2 * top, 2 * top), 90, -90);
    path.lineTo(r.right(), r.bottom() - bottom);
    if (bottom > 0) path.arcTo(QRectF(r.right() - 2 * bottom, r.bottom() - 2 * bottom, 2 * bottom, 2 * bottom), 0, -90);
    path.lineTo(r.left() + bottom, r.bottom());
    if (bottom > 0) path.arcTo(QRectF(r.left(), r.bottom() - 2 * bottom, 2 * bottom, 2 * bottom), 270, -90);
    path.lineTo(r.left(), r.top() + top);
    if (top > 0) path.arcTo(QRectF(r.left(), r.top(), 2 * top, 2 * top), 180, -90);
    path.closeSubpath();
    return path;
}

// The sides and the bottom, without the top edge, which the row above draws as its bottom.
QPainterPath openAtTop(const QRectF& r, double bottom) {
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.left(), r.bottom() - bottom);
    // This path runs counterclockwise, down the left side and up the right, so its sweeps are
    // positive. It is never closed, which keeps the top edge unstroked.
    if (bottom > 0) path.arcTo(QRectF(r.left(), r.bottom() - 2 * bottom, 2 * bottom, 2 * bottom), 180, 90);
    path.lineTo(r.right() - bottom, r.bottom());
    if (bottom > 0) path.arcTo(QRectF(r.right() - 2 * bottom, r.bottom() - 2 * bottom, 2 * bottom, 2 * bottom), 270, 90);
    path.lineTo(r.right(), r.top());
    return path;
}
}  // namespace

CellBackground::CellBackground(bool selected) : selected_(selected) {
    setUserInteractionEnabled(false);
    setOpaque(false);
    // The compositor stretches a kept picture to the view's size, which would distort the corners
    // and hairlines of a resized row.
    setRedrawsOnResize(true);
}

void CellBackground::setPosition(CellPosition position) {
    if (position == position_) return;
    position_ = position;
    setNeedsDisplay();
}

void CellBackground::draw(Canvas& canvas) {
    QPainter* p = canvas.impl().p();
    if (!p) return;
    const QRectF r = qt::rect(canvas.bounds());
    // One device pixel in points: 0.5 at scale 2.
    const double px = 1 / canvas.scale();
    QBrush fill(Qt::white);
    if (selected_) {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, qt::color(kSelectionTop));
        g.setColorAt(1, qt::color(kSelectionBottom));
        fill = QBrush(g);
    }
    if (position_ == CellPosition::Plain) {
        p->fillRect(r, fill);
        p->fillRect(QRectF(r.left(), r.bottom() - px, r.width(), px), qt::color(kPlainSeparator));
        return;
    }
    const bool first = position_ == CellPosition::Single || position_ == CellPosition::Top;
    const bool last = position_ == CellPosition::Single || position_ == CellPosition::Bottom;
    // Single rounds both ends, Top and Bottom one each, and Middle neither.
    const double top = first ? kCornerRadius : 0, bottom = last ? kCornerRadius : 0;
    p->fillPath(rounded(r, top, bottom), fill);
    // A hairline on whole pixels: half a pixel inside the edges.
    const QRectF line = r.adjusted(px / 2, first ? px / 2 : 0, -px / 2, -px / 2);
    QPen pen(qt::color(kGroupBorder));
    pen.setWidthF(px);
    p->strokePath(first ? rounded(line, top, bottom) : openAtTop(line, bottom), pen);
}

}  // namespace platform::ui
