#pragma once
// The sound settings: the music and sound switches, what a card plays ("kPlayType" with the
// short-letter switch), the magic-sound switch and the way to the voice recording of a downloaded
// set (through a set picker tagged "Record"). With card sounds off only the music and sound switches
// and the record-voice entry are shown; the table follows the sound switch at once. Main thread only;
// make it with std::make_shared.

#include <memory>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "settings/SetPickControllerDelegate.h"

class SoundSettingsController : public platform::ui::ViewController,
                                public platform::ui::TableViewDataSource,
                                public platform::ui::TableViewDelegate,
                                public SetPickControllerDelegate {
public:
    SoundSettingsController();

    bool soundOn() const { return soundOn_; }
    platform::ui::TableView* tableView() const { return tableView_.get(); }

    // The sound setting changed.
    void soundChanged();
    // The record-voice entry: the picker of the downloaded sets, and the menu's music stops.
    void openRecordVoice();

    void loadView() override;

    int numberOfSectionsInTableView(platform::ui::TableView& tableView) override;
    int numberOfRowsInSection(platform::ui::TableView& tableView, int section) override;
    std::string titleForHeaderInSection(platform::ui::TableView& tableView, int section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(
        platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;

    void setPickController(SetPickController& picker, const std::shared_ptr<CardSet>& pickedSet) override;

private:
    // The section of the sound-on layout that a shown section stands for.
    int logicalSection(int section) const;

    bool soundOn_ = false;
    std::shared_ptr<platform::ui::TableView> tableView_;
    platform::ObserverToken settingObserver_;
};
