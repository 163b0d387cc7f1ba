#pragma once
// The picker of one list setting: a row per value with the value's flags and its title, the
// selected one checked. The hub opens it on the interface language ("kAppLanguage"), whose pick
// switches the language at once: the setting, the language, the delegate, then the picker's own
// title, the back item and its rows, all in the new language. In the play-type form ("kPlayType")
// a second section holds the short-letter switch. Main thread only; make it with std::make_shared.

#include <memory>
#include <string>

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "settings/ValueListSettingControllerDelegate.h"

class ValueListSetting;

class ValueListSettingController : public platform::ui::ViewController,
                                   public platform::ui::TableViewDataSource,
                                   public platform::ui::TableViewDelegate {
public:

    // initWithSetting: the setting is looked up again by its key whenever it is used, so that a
    // settings reset, which makes new settings, leaves the picker on the new one.
    explicit ValueListSettingController(const std::shared_ptr<ValueListSetting>& setting);

    const std::string& key() const { return key_; }
    bool isPlayType() const { return isPlayType_; }
    std::shared_ptr<ValueListSettingControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ValueListSettingControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    platform::ui::TableView* tableView() const { return tableView_.get(); }

    void loadView() override;

    int numberOfSectionsInTableView(platform::ui::TableView& tableView) override;
    int numberOfRowsInSection(platform::ui::TableView& tableView, int section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(
        platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
    void willDisplayCell(platform::ui::TableView& tableView, platform::ui::TableViewCell& cell,
                         const platform::ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;

private:
    std::shared_ptr<ValueListSetting> setting() const;
    std::shared_ptr<platform::ui::TableViewCell> valueCell(platform::ui::TableView& tableView, int row);

    std::string key_;
    bool isPlayType_ = false;
    std::weak_ptr<ValueListSettingControllerDelegate> delegate_;
    std::shared_ptr<platform::ui::TableView> tableView_;
};
