#pragma once
// Inside the UI layer only: draws a view tree with a painter whose coordinates are points.

class QPainter;

namespace platform::ui {

class View;

namespace compositor {
// Lays out what needs it, draws the backings of views that draw and were marked, then paints the
// tree as it is on screen now (presentation values). `scale` is the pixels per point of backings.
void paint(QPainter& painter, View& root, double scale);
}  // namespace compositor

}  // namespace platform::ui
