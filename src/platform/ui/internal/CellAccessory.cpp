/*
 * Strokes a chevron or a checkmark as one path through three points. The type fixes size and shape
 * at construction; afterwards setHighlighted() changes only the colour and asks for a redraw.
 */
#include "platform/ui/internal/CellAccessory.h"

#include <QPainterPath>

#include "platform/ui/internal/QtInterop.h"

namespace platform::ui {

namespace {
const Color kChevron = Color::white(0.5);
const Color kCheckmark = Color::rgb255(50, 79, 133);
}  // namespace

CellAccessory::CellAccessory(TableViewCellAccessoryType type) : type_(type) {
    setUserInteractionEnabled(false);
    setOpaque(false);
    setRedrawsOnResize(true);
    const bool check = type == TableViewCellAccessoryType::Checkmark;
    setFrame(Rect(0, 0, check ? 15 : 10, 14));
}

void CellAccessory::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    setNeedsDisplay();
}

void CellAccessory::draw(Canvas& canvas) {
    QPainter* p = canvas.impl().p();
    if (!p) return;
    const Rect b = canvas.bounds();
    const bool check = type_ == TableViewCellAccessoryType::Checkmark;
    QPen pen(qt::color(highlighted_ ? Color::white() : check ? kCheckmark : kChevron));
    pen.setWidthF(check ? 2.6 : 2.4);
    pen.setCapStyle(check ? Qt::RoundCap : Qt::SquareCap);
    pen.setJoinStyle(check ? Qt::RoundJoin : Qt::MiterJoin);
    QPainterPath path;
    if (check) {
        // The insets exceed half the pen width, so the stroke is not cut off at the bounds. At 15
        // by 14 the tick runs from (1.5, 7.7) down to (5.7, 12.2) and up to (13.5, 1.5).
        path.moveTo(b.x() + 1.5, b.y() + b.height() * 0.55);
        path.lineTo(b.x() + b.width() * 0.38, b.maxY() - 1.8);
        path.lineTo(b.maxX() - 1.5, b.y() + 1.5);
    } else {
        // At 10 by 14 this joins (2, 2), (7, 7) and (2, 12).
        path.moveTo(b.x() + 2, b.y() + 2);
        path.lineTo(b.maxX() - 3, b.midY());
        path.lineTo(b.x() + 2, b.maxY() - 2);
    }
    p->strokePath(path, pen);
}

}  // namespace platform::ui
