#pragma once
// Inside the UI layer only: draws a view tree with a painter whose coordinates are points.
//
// Every frame first records what each view shows (its Look: placement, colours, content picture and
// the looks of its subviews), then draws the records. A flip transition starts from the record of the
// last frame, so a change made just before the flip is not in its first picture.

#include <QImage>
#include <QTransform>

#include <memory>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

class QPainter;

namespace platform::ui {

class Image;
class View;

// A running flip transition of one view. Its pictures have a one-pixel transparent border.
struct FlipState {
    QImage before;  // what the view showed when the flip began
    bool fromLeft = false;
    QImage after;  // the side it turns into, drawn again for each frame that shows it
    qint64 afterSource = 0;  // the picture `after` was copied from, when it shows a picture alone
};

// What a view showed at the last frame it was drawn.
struct Look {
    bool hidden = false;
    bool stale = true;  // its content and subviews were not recorded (hidden, transparent or never drawn)
    double alpha = 1;
    QTransform toParent;  // from its top-left corner to its superview's bounds coordinates
    Size size;
    Point boundsOrigin;
    Color background;
    double cornerRadius = 0, borderWidth = 0;
    Color borderColor;
    bool clips = false;
    std::shared_ptr<Image> contents;
    std::vector<std::shared_ptr<Look>> children;
    std::shared_ptr<FlipState> flip;  // a running flip and how far it had come (eased, 0 to 1)
    double flipProgress = 0;
};

namespace compositor {
// Lays out what needs it, draws the backings of views that draw and were marked, then paints the
// tree as it is on screen now (presentation values). `scale` is the pixels per point of backings.
void paint(QPainter& painter, View& root, double scale);
// The picture of the view's content and subviews as the last frame showed them (upright, without the
// view's own alpha, with a one-pixel transparent border), at its window's scale; drawn from the view
// as it is now when it was never shown. Null when it showed nothing.
QImage capture(View& view);
}  // namespace compositor

}  // namespace platform::ui
