#pragma once
// A memory game's settings screen: which built-in set it deals from, pictures or letters, whether a
// found group says its card's name, and the erase of the game's four level records (after asking).
// The pairs screen is MatchSettingsController; the triples and quads screens, MatchSettingsController3
// and MatchSettingsController4, differ only in their title and the game whose keys they edit. Every
// row reads the settings when drawn, and rows are never reused. Choices take effect at the next deal;
// the settings hub saves them when it goes off screen (and the application when it ends).
// Main thread only; make the screens with std::make_shared.

#include <memory>
#include <string>

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

struct MemoryGameRules;

class MatchSettingsController : public platform::ui::ViewController,
                                public platform::ui::TableViewDataSource,
                                public platform::ui::TableViewDelegate {
public:
    static constexpr double kSwitchRowHeight = 88;

    MatchSettingsController();

    const std::string& titleKey() const { return titleKey_; }
    // getCurSetting: the key of the list setting of section 0 (card source) or 1 (card kind); empty
    // for any other section.
    std::string settingKeyForSection(int section) const;
    const char* sayNameKey() const;
    platform::ui::TableView* tableView() const { return tableView_.get(); }

    // The records alert's work, once the user said "YES": 0 under each level's record key.
    void resetRecords();

    void loadView() override;

    int numberOfSectionsInTableView(platform::ui::TableView& tableView) override;
    int numberOfRowsInSection(platform::ui::TableView& tableView, int section) override;
    std::string titleForHeaderInSection(platform::ui::TableView& tableView, int section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(
        platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(platform::ui::TableView& tableView,
                                                  const platform::ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;

protected:
    MatchSettingsController(const MemoryGameRules& rules, std::string titleKey);

private:
    const MemoryGameRules& rules_;
    std::string titleKey_;
    std::shared_ptr<platform::ui::TableView> tableView_;
};
