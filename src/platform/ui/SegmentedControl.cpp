/*
 * Draws a row of equally wide segments with one label laid over each. The labels also give the
 * number of segments, so painting, layout and hit testing all work from the same even division of
 * the bounds. A new selection recolours the labels and asks for a redraw; a finger lifted over
 * another segment takes that same path and then sends value-changed.
 */
#include "platform/ui/SegmentedControl.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/SegmentLabel.h"
#include "platform/ui/Touch.h"
#include "platform/ui/internal/ControlArt.h"
#include "platform/ui/internal/QtInterop.h"

namespace platform::ui {

namespace {
constexpr double kHeight = 44, kTitlePadding = 6, kMinimumSegment = 60;
const Font kTitleFont = Font::boldSystem(13);
}  // namespace

SegmentedControl::SegmentedControl(const std::vector<std::string>& titles, const Rect& frame) : Control(frame) {
    setOpaque(false);
    setRedrawsOnResize(true);
    setTitles(titles);
    if (frame.size.width <= 0 || frame.size.height <= 0) {
        double width = 0;
        // The sum is shared out evenly afterwards: texts 50 and 20 wide give 74 + 60 = 134, so two
        // segments of 67.
        for (const auto& label : labels_) width += std::max(kMinimumSegment, label->textSize().width + 4 * kTitlePadding);
        setFrame(Rect(frame.x(), frame.y(), std::ceil(width), kHeight));
    }
}

void SegmentedControl::setTitles(const std::vector<std::string>& titles) {
    for (auto& label : labels_) label->removeFromSuperview();
    labels_.clear();
    for (const auto& title : titles) {
        auto label = std::make_shared<SegmentLabel>();
        label->setFont(kTitleFont);
        label->setTextAlignment(TextAlignment::Center);
        label->setText(title);
        labels_.push_back(label);
        addSubview(label);
    }
    // An old index could point past the new titles, so it goes before the new labels get their
    // colours.
    selected_ = kNoSegment;
    showSelection();
    setNeedsLayout();
}

void SegmentedControl::setTitle(const std::string& title, int index) {
    if (index < 0 || index >= numberOfSegments()) return;
    labels_[size_t(index)]->setText(title);
}

std::string SegmentedControl::titleForSegment(int index) const {
    if (index < 0 || index >= numberOfSegments()) return {};
    return labels_[size_t(index)]->text();
}

void SegmentedControl::setSelectedSegmentIndex(int index) {
    selected_ = index >= 0 && index < numberOfSegments() ? index : kNoSegment;
    showSelection();
}

void SegmentedControl::showSelection() {
    for (size_t i = 0; i < labels_.size(); ++i) {
        const bool on = int(i) == selected_;
        labels_[i]->setTextColor(on ? Color::white() : art::kSegmentTitle);
        labels_[i]->setShadowColor(on ? Color::black().withAlpha(0.4) : Color::white().withAlpha(0.8));
        labels_[i]->setShadowOffset({0, on ? -1.0 : 1.0});
    }
    setNeedsDisplay();
}

std::vector<double> SegmentedControl::segmentWidths() const {
    const size_t n = labels_.size();
    // No segments gives an empty list, which also keeps the division away from zero.
    return n == 0 ? std::vector<double>{} : std::vector<double>(n, bounds().width() / double(n));
}

// A point on an edge belongs to the segment on its right: with widths of 100, x = 100 gives 1. A
// negative x would give 0, so the caller checks the bounds first.
int SegmentedControl::segmentAt(double x) const {
    const auto widths = segmentWidths();
    double right = 0;
    for (size_t i = 0; i < widths.size(); ++i) {
        right += widths[i];
        if (x < right) return int(i);
    }
    return kNoSegment;
}

void SegmentedControl::layoutSubviews() {
    const auto widths = segmentWidths();
    const double h = bounds().height();
    double x = 0;
    for (size_t i = 0; i < labels_.size(); ++i) {
        // A segment narrower than both paddings, 12 points, gets a label of no width, not a
        // negative one.
        labels_[i]->setFrame(Rect(x + kTitlePadding, 0, std::max(0.0, widths[i] - 2 * kTitlePadding), h));
        x += widths[i];
    }
}

void SegmentedControl::draw(Canvas& canvas) {
    if (QPainter* p = canvas.impl().p()) art::paintSegments(*p, bounds(), segmentWidths(), selected_);
}

void SegmentedControl::touchesEnded(const TouchSet& touches, const Event& event) {
    if (isTracking()) {
        const Point at = touches.front()->locationInView(this);
        const int index = bounds().contains(at) ? segmentAt(at.x) : kNoSegment;
        if (index != kNoSegment && index != selected_) {
            // An action may release the control, and the base call below still needs it. The index
            // is set before the actions go out, so they read the new one.
            auto keep = weak_from_this().lock();
            setSelectedSegmentIndex(index);
            sendActions(ControlEventValueChanged);
        }
    }
    Control::touchesEnded(touches, event);
}

}  // namespace platform::ui
