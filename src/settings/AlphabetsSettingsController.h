#pragma once
// The card screens' settings: kid mode, card order, what a tap on a card does and which card viewer
// opens. In kid mode the tap-action choice is hidden (a tap always goes on), so the viewer choice
// moves up; the screen follows "kidModeChanged". Main thread only; make it with std::make_shared.

#include <memory>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

class AlphabetsSettingsController : public platform::ui::ViewController,
                                    public platform::ui::TableViewDataSource,
                                    public platform::ui::TableViewDelegate {
public:
    bool kidMode() const { return kidMode_; }
    platform::ui::TableView* tableView() const { return tableView_.get(); }

    // getCurSetting: the key of the list setting a shown section edits; empty for none.
    std::string settingKeyForSection(int section) const;
    void kidModeChanged();

    void loadView() override;

    int numberOfSectionsInTableView(platform::ui::TableView& tableView) override;
    int numberOfRowsInSection(platform::ui::TableView& tableView, int section) override;
    std::string titleForHeaderInSection(platform::ui::TableView& tableView, int section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(
        platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;

private:
    bool kidMode_ = false;
    std::shared_ptr<platform::ui::TableView> tableView_;
    platform::ObserverToken kidModeObserver_;
};
