/*
 * Shows a banner picture that fills a table cell. The picture comes from the shared dispatcher for
 * the cell's orientation. A banner notification or a new orientation leads to update, which swaps
 * the picture view for a fresh one.
 */
#include "info/BannerCell.h"

#include "info/BannerDispatcher.h"
#include "platform/foundation/MainThread.h"

using platform::ui::Rect;

BannerCell::BannerCell(platform::ui::TableViewCellStyle style, std::string reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier)) {
    // Made here so that update and layoutSubviews can use bannerView_ without a null check.
    makeBannerView();
    // Posted on the refresh thread; the views change on the main thread, while the cell lives.
    updated_ = platform::NotificationCenter::defaultCenter().addObserver(
        notificationBannerUpdated, nullptr, [this](const platform::Notification&) {
            platform::MainThread::post([weak = weak_from_this()] {
                if (auto self = weak.lock()) std::static_pointer_cast<BannerCell>(self)->update();
            });
        });
}

void BannerCell::makeBannerView() {
    bannerView_ = std::make_shared<platform::ui::ImageView>(Rect(0, 0, bounds().width(), bounds().height()));
    bannerView_->setImage(BannerDispatcher::sharedInstance().bannerImageForOrientation(orientation_));
    addSubview(bannerView_);
}

void BannerCell::update() {
    // The old view has to leave the cell before the pointer is replaced, or it would stay under
    // the new one.
    bannerView_->removeFromSuperview();
    makeBannerView();
    setNeedsDisplay();
}

void BannerCell::setOrientation(platform::ui::InterfaceOrientation orientation) {
    // Set before update, which asks for the picture by this value.
    orientation_ = orientation;
    update();
}

void BannerCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    setNeedsDisplay();
    // Read after the base layout, so the picture follows the cell's current size.
    bannerView_->setFrame(Rect(0, 0, bounds().width(), bounds().height()));
}
