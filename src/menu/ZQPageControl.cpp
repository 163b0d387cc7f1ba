/*
 * Keeps one highlighted dot and a list of plain ones, and lays them out as a single row. The
 * highlighted dot is made once and moved to the current page's slot, while the plain ones are
 * rebuilt when the count changes. The setters keep the current page within the count, which
 * relayout() relies on, and each accepted change ends in a relayout.
 */
#include "menu/ZQPageControl.h"

#include <algorithm>
#include <cmath>

#include "core/cards/ExactNameImage.h"
#include "platform/foundation/Device.h"
#include "platform/ui/ImageView.h"

using namespace platform::ui;

namespace {
constexpr const char* kCheckedDot = "shop/page_indicator_checked%@.png";
constexpr const char* kUncheckedDot = "shop/page_indicator_unchecked%@.png";
}  // namespace

ZQPageControl::ZQPageControl(const Rect& frame) : View(frame) {
    onButton_ = std::make_shared<ImageView>(ExactNameImage::named(kCheckedDot));
    onButton_->setHidden(true);
    addSubview(onButton_);
}

void ZQPageControl::setNumberOfPages(int count) {
    if (count == numberOfPages_ || count < 0) return;
    numberOfPages_ = count;
    // A carousel that lost pages: the current one may be gone.
    currentPage_ = std::min(currentPage_, std::max(count - 1, 0));
    for (auto& dot : offButtons_) dot->removeFromSuperview();
    offButtons_.clear();
    auto unchecked = ExactNameImage::named(kUncheckedDot);
    // Starts at 1 because the highlighted dot fills one slot: five pages need four plain dots.
    for (int i = 1; i < count; ++i) {
        offButtons_.push_back(std::make_shared<ImageView>(unchecked));
        addSubview(offButtons_.back());
    }
    onButton_->setHidden(count == 0);
    relayout();
}

void ZQPageControl::setCurrentPage(int page) {
    if (page == currentPage_ || page < 0 || page >= numberOfPages_) return;
    currentPage_ = page;
    relayout();
}

void ZQPageControl::setFrame(const Rect& frame) {
    View::setFrame(frame);
    relayout();
}

void ZQPageControl::relayout() {
    const double s = platform::Device::current().isTablet() ? 2 : 1;
    const double dot = 6 * s, gap = 8 * s;
    const Rect b = bounds();
    const int n = numberOfPages_;
    // Five pages on a phone make a row of 5 * 6 + 4 * 8 = 62, so a width of 320 starts it at 160 -
    // 31 = 129.
    const double x0 = std::trunc(b.width() / 2 - (dot * n + gap * (n - 1)) / 2);
    const double y0 = std::trunc((b.height() - dot) / 2);
    auto off = offButtons_.begin();
    for (int i = 0; i < n; ++i) {
        const Rect square(x0 + (dot + gap) * i, y0, dot, dot);
        // The iterator advances only on plain slots. With page 1 of three current, the plain dots
        // take slots 0 and 2; a current page outside the count would run it past the end.
        if (i == currentPage_) onButton_->setFrame(square);
        else (*off++)->setFrame(square);
    }
}
