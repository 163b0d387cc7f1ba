#pragma once
// A table row showing the cross-promotion banner's picture for its orientation, filling the row.
// It makes the banner dispatcher (and so starts its one refresh) and shows the new picture after a
// refresh. Make it with std::make_shared.

#include <memory>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceOrientation.h"
#include "platform/ui/TableViewCell.h"

class BannerCell : public platform::ui::TableViewCell {
public:
    explicit BannerCell(platform::ui::TableViewCellStyle style = platform::ui::TableViewCellStyle::Default,
                        std::string reuseIdentifier = {});

    const std::shared_ptr<platform::ui::ImageView>& bannerView() const { return bannerView_; }
    // 0 until set, which shows the landscape picture.
    platform::ui::InterfaceOrientation orientation() const { return orientation_; }
    void setOrientation(platform::ui::InterfaceOrientation orientation);

    // Shows the dispatcher's present picture in a new view.
    void update();
    void layoutSubviews() override;

private:
    void makeBannerView();

    std::shared_ptr<platform::ui::ImageView> bannerView_;
    platform::ui::InterfaceOrientation orientation_ = 0;
    platform::ObserverToken updated_;
};
