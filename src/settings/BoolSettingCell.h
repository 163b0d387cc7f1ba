#pragma once
// A settings row for one on/off setting: its title and a switch, made from the interface file
// "BoolSettingCell" (reuse identifier "boolSettingCell"). The switch and the setting follow each
// other both ways. A change of "kMusicOn" is sent to the menu's music as MusicChanged (through
// LanguageHandler's delegate); a change of "kKidMode" is announced as "kidModeChanged".
// A row observes its setting only while a table shows it: once it waits in the reuse pool (or is
// dropped) it lets the setting go, so rows kept for later never answer a change. Main thread only.

#include <memory>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/InterfaceConnectable.h"
#include "platform/ui/TableViewCell.h"

class BoolSwitchSetting;

namespace platform::ui {
class Label;
class Switch;
class TableView;
}  // namespace platform::ui

// Posted with no sender when a kid-mode row saw its setting change.
inline constexpr const char* kidModeChanged = "kidModeChanged";

class BoolSettingCell : public platform::ui::TableViewCell, public platform::ui::InterfaceConnectable {
public:
    static constexpr const char* kInterfaceFile = "BoolSettingCell";
    static constexpr const char* kReuseIdentifier = "boolSettingCell";

    BoolSettingCell();
    ~BoolSettingCell() override;

    // A new row from the interface file, through CellFactory; nullptr when the file gives none.
    static std::shared_ptr<BoolSettingCell> cellFromInterfaceFile();
    // A row waiting in the table's pool, else a new one from the file.
    static std::shared_ptr<BoolSettingCell> dequeueOrLoad(platform::ui::TableView& tableView);

    const std::shared_ptr<platform::ui::Label>& label() const { return label_; }
    const std::shared_ptr<platform::ui::Switch>& switcher() const { return switcher_; }
    const std::shared_ptr<BoolSwitchSetting>& setting() const { return setting_; }

    // Shows the setting (nullptr: none) and observes it alone; the switch is set without animation.
    void setSetting(std::shared_ptr<BoolSwitchSetting> setting);
    // The switch's action: stores its state into the setting, which announces it.
    void switchSetting(platform::ui::View* sender = nullptr);
    // The setting announced a change: the switch follows, animated, and the change is passed on.
    void settingChanged();

    void prepareForReuse() override;

    bool setOutlet(const std::string& name, const Reference& object) override;
    bool connectAction(platform::ui::Control& control, const std::string& operation, unsigned events) override;
    void awakeFromInterfaceFile() override;

private:
    std::shared_ptr<platform::ui::Label> label_;
    std::shared_ptr<platform::ui::Switch> switcher_;
    std::shared_ptr<BoolSwitchSetting> setting_;
    platform::ObserverToken observer_;
};
