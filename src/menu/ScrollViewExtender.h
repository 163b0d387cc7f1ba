#pragma once
// Spans the screen's width at the carousel's height and hands its touches to the carousel's scroll
// view, which is narrower (one page) and does not clip: a touch on a neighbouring tile outside the
// scroll view's frame reaches that tile, a touch between tiles drags the carousel. Main thread only.

#include <memory>

#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

class ScrollViewExtender : public platform::ui::View {
public:
    // Transparent, takes touches, clips its children.
    explicit ScrollViewExtender(const platform::ui::Rect& frame = {});

    // The first of the scroll view's children (in child order) whose frame holds the point, else the
    // scroll view; nothing for a point outside the extender.
    platform::ui::View* hitTest(const platform::ui::Point& point) override;

    platform::ui::ScrollView* scrollView() const { return scrollView_.lock().get(); }
    void setScrollView(const std::shared_ptr<platform::ui::ScrollView>& scrollView) { scrollView_ = scrollView; }

private:
    std::weak_ptr<platform::ui::ScrollView> scrollView_;
};
