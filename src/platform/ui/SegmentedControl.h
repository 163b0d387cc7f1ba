#pragma once
// A row of segments with titles, at most one selected (-1: none). A tap on another segment selects
// it and sends value-changed; a tap on the selected one, or a selection made by code, sends nothing.
// Each title is a SegmentLabel subview that lives as long as its segment.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Control.h"

namespace platform::ui {

class SegmentLabel;

class SegmentedControl : public Control {
public:
    static constexpr int kNoSegment = -1;

    // Without a size the control takes 44 points of height and the width its titles need.
    explicit SegmentedControl(const std::vector<std::string>& titles = {}, const Rect& frame = {});

    int numberOfSegments() const { return int(labels_.size()); }
    // New segments with new labels; nothing selected.
    void setTitles(const std::vector<std::string>& titles);
    // Retitles a segment, keeping its label; an index out of range is ignored.
    void setTitle(const std::string& title, int index);
    std::string titleForSegment(int index) const;
    int selectedSegmentIndex() const { return selected_; }
    void setSelectedSegmentIndex(int index);  // out of range: none

    void draw(Canvas& canvas) override;
    void layoutSubviews() override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;

private:
    std::vector<double> segmentWidths() const;
    int segmentAt(double x) const;
    void showSelection();
    std::vector<std::shared_ptr<SegmentLabel>> labels_;
    int selected_ = kNoSegment;
};

}  // namespace platform::ui
