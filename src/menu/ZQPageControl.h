#pragma once
// The row of dots under the carousel, one per page, the current page's in another picture. It only
// places small image views, centred on whole points. Main thread only.

#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace platform::ui {
class ImageView;
}

class ZQPageControl : public platform::ui::View {
public:
    explicit ZQPageControl(const platform::ui::Rect& frame = {});

    int numberOfPages() const { return numberOfPages_; }
    // A new count makes new dots (the same count rebuilds nothing; a negative one is refused). A
    // current page the new count no longer has becomes the last page.
    void setNumberOfPages(int count);
    int currentPage() const { return currentPage_; }
    // Taken only for another page within the count.
    void setCurrentPage(int page);

    void setFrame(const platform::ui::Rect& frame) override;
    void relayout();

    const std::shared_ptr<platform::ui::ImageView>& onButton() const { return onButton_; }
    const std::vector<std::shared_ptr<platform::ui::ImageView>>& offButtons() const { return offButtons_; }

private:
    std::vector<std::shared_ptr<platform::ui::ImageView>> offButtons_;
    std::shared_ptr<platform::ui::ImageView> onButton_;
    int currentPage_ = 0;
    int numberOfPages_ = 0;
};
