#pragma once
// The settings hub: eight entries from which every settings screen is reached (sound, alphabet, the
// three games, about, the interface language with its flags, and the settings reset). The main
// menu and both alphabet tables push it. It shows the navigation bar with its own back button,
// saves the settings whenever it goes off screen (also when a sub-screen covers it) and, on going
// back, puts the other kind of alphabet table or card viewer in place of the one under it when the
// viewer setting "kFlipAnimation" no longer matches it. Opened over an alphabet table it asks the
// main menu for its music, and going back to the table stops it. Main thread only; make it with
// std::make_shared.

#include <memory>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "settings/SetPickControllerDelegate.h"
#include "settings/ValueListSettingControllerDelegate.h"

namespace platform::ui {
class Button;
}

class SettingsController : public platform::ui::ViewController,
                           public platform::ui::TableViewDataSource,
                           public platform::ui::TableViewDelegate,
                           public SetPickControllerDelegate,
                           public ValueListSettingControllerDelegate {
public:
    static constexpr const char* kBreadcrumb = "Pelkora: Settings controller";
    static constexpr double kHeaderHeight = 25;
    enum Entry { kSound, kAlphabets, kPairs, kTriples, kQuads, kAbout, kLanguage, kReset, kEntriesCount };

    // init: the back button (the back arrow titled "BACK", sending quit:) as the left item, and the
    // observation of the settings reset.
    SettingsController();
    ~SettingsController() override;

    platform::ui::TableView* tableView() const { return tableView_.get(); }
    platform::ui::Button* backButton() const { return backButton_.get(); }

    // The screen directly under the hub on its navigation stack, or nullptr.
    platform::ui::ViewController* screenBelow() const;

    // Entry 7: asks "ARE_YOU_SURE_SETS"; "YES" resets the settings.
    void askReset();
    // The reset's announcement.
    void settingsDidReset();
    // ValueListSettingControllerDelegate, and after a reset: the rows, the title and the back
    // button's title anew, in the language now current.
    void valueChanged() override;
    // The back button: the table or viewer swap under the hub, then the animated pop.
    void quit(platform::ui::View* sender);
    // Pops the hub animated.
    void goBack();

    // SetPickControllerDelegate: the recording screen for "Record", the copyright list for
    // "Copyright", pushed over the picker.
    void setPickController(SetPickController& picker, const std::shared_ptr<CardSet>& pickedSet) override;

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    int numberOfSectionsInTableView(platform::ui::TableView& tableView) override;
    int numberOfRowsInSection(platform::ui::TableView& tableView, int section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(
        platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(platform::ui::TableView& tableView,
                                                  const platform::ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeaderInSection(platform::ui::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;

private:
    // The screen the entry opens, made anew; nullptr for the reset entry.
    std::shared_ptr<platform::ui::ViewController> screenForEntry(int entry);
    // The alphabet table or card viewer wanted in place of `below`, or nullptr when it matches.
    static std::shared_ptr<platform::ui::ViewController> replacementFor(platform::ui::ViewController& below);

    std::shared_ptr<platform::ui::TableView> tableView_;
    std::shared_ptr<platform::ui::Button> backButton_;
    platform::ObserverToken resetObserver_;
};
