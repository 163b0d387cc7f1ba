#pragma once
// The developers list: one grouped-table section per person of the bundle's
// "developers_list.plist" (an array of {"name", "subname", "link", "rank"}; "name", "link" and
// "rank" are string-table keys, "subname" plain text), headed by the person's rank, with one row of
// the name and the second line. A row with a link asks, then opens "http://" + the link in the
// browser. Make it with std::make_shared. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

class DevelopersController : public platform::ui::ViewController,
                             public platform::ui::TableViewDataSource,
                             public platform::ui::TableViewDelegate {
public:
    // init: loads the list and sets the title "DEVELOPERS".
    DevelopersController();

    void loadView() override;
    void viewWillAppear(bool animated) override;

    int numberOfSectionsInTableView(platform::ui::TableView& tableView) override;
    int numberOfRowsInSection(platform::ui::TableView& tableView, int section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(platform::ui::TableView& tableView,
                                                                       const platform::ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeaderInSection(platform::ui::TableView& tableView, int section) override;
    std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView& tableView, int section) override;
    std::optional<double> heightForRowAtIndexPath(platform::ui::TableView& tableView,
                                                  const platform::ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;

    // The confirmation's answer: any button but the cancel button (0) opens developerLink.
    void alertViewClickedButtonAtIndex(int buttonIndex);

    const platform::Value& developers() const { return developers_; }
    platform::ui::TableView* tableView() const { return tableView_.get(); }
    const std::string& developerLink() const { return developerLink_; }

private:
    const platform::Value& entry(int section) const { return developers_.at(size_t(section)); }

    platform::Value developers_;
    std::shared_ptr<platform::ui::TableView> tableView_;
    std::string developerLink_;
};
