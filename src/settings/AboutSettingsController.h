#pragma once
// The about settings: five entries that open the about page, the feedback form and the developers
// list, recommend the application to a friend through the sharing kit's share menu (a card item of
// the string table's letter, the logo of the interface language and the product site's address),
// and send the user to the application's store page after asking. Without a connection the
// recommendation only says so; with no "StorePageURL" set, "GO" opens nothing and says the link is
// not set up. Main thread only; make it with std::make_shared.

#include <memory>
#include <string>

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace platform::services {
class ShareItem;
}
namespace platform::ui {
class ImageView;
}

class AboutSettingsController : public platform::ui::ViewController,
                                public platform::ui::TableViewDataSource,
                                public platform::ui::TableViewDelegate {
public:
    enum Entry { kDescription, kFeedback, kDevelopers, kTellAFriend, kRate, kEntriesCount };

    platform::ui::TableView* tableView() const { return tableView_.get(); }

    // The rate entry's accessory: "5stars@2x.png" on a screen of scale 2, else "5stars.png", at the
    // picture's size in points.
    static std::string fiveStarsName();
    static std::shared_ptr<platform::ui::ImageView> fiveStarsView();
    // The recommendation's card item.
    static std::shared_ptr<platform::services::ShareItem> recommendation();

    // The entries' actions; tellAFriend answers false when it found no connection.
    bool tellAFriend();
    void rate();
    // The rate alert's answer: any button but the cancel button (0) opens the store page.
    void alertViewClickedButtonAtIndex(int buttonIndex);

    void loadView() override;

    int numberOfSectionsInTableView(platform::ui::TableView& tableView) override;
    int numberOfRowsInSection(platform::ui::TableView& tableView, int section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(
        platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;

private:
    void push(std::shared_ptr<platform::ui::ViewController> screen);

    std::shared_ptr<platform::ui::TableView> tableView_;
};
