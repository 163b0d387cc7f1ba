#pragma once
// Hears of a change of a segment view's selection made by a tap.

class FGSegmentView;

class FGSegmentViewDelegate {
public:
    virtual ~FGSegmentViewDelegate() = default;
    virtual void segmentViewDidChangeIndex(FGSegmentView& view, int index) = 0;
};
