#pragma once
// A list of card sets to pick one from, and an entry that erases, after asking, the recorded voices
// of every listed set. The picker does not know what a pick is for: its opener tags it ("Record",
// "Copyright") and, as its delegate, opens what the tag asks for; the picker stays under it. Rows
// are named after their set. When the picker leaves the navigation stack for good, the menu's music
// is asked to play again (ForcePlay, once). Main thread only; make it with std::make_shared.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "settings/SetPickControllerDelegate.h"

class CardSet;

class SetPickController : public platform::ui::ViewController,
                          public platform::ui::TableViewDataSource,
                          public platform::ui::TableViewDelegate {
public:
    static constexpr const char* kRecordTag = "Record";
    static constexpr const char* kCopyrightTag = "Copyright";

    // initWithCardSetsToDisplay:
    explicit SetPickController(std::vector<std::shared_ptr<CardSet>> cardSetsToDisplay);

    const std::vector<std::shared_ptr<CardSet>>& cardSetsToDisplay() const { return cardSetsToDisplay_; }
    std::shared_ptr<SetPickControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SetPickControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::string& userInfo() const { return userInfo_; }
    void setUserInfo(std::string userInfo) { userInfo_ = std::move(userInfo); }
    platform::ui::TableView* tableView() const { return tableView_.get(); }

    // A set's row title: "SET0_NAME" for set "0", "SET1_NAME" for set "1", any other set its name.
    static std::string titleForSet(const CardSet& set);
    // What a delegate opens for a pick, pushed over the picker: the voice recording of the set's
    // cards for "Record", the set's copyright list for "Copyright"; nothing for another tag.
    static void pushScreenForPickedSet(SetPickController& picker, const std::shared_ptr<CardSet>& set);

    // The erase entry's work, once the user said "YES": every listed set's recordings go.
    void eraseRecordedSounds();

    void loadView() override;
    void viewDidDisappear(bool animated) override;

    int numberOfSectionsInTableView(platform::ui::TableView& tableView) override;
    int numberOfRowsInSection(platform::ui::TableView& tableView, int section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(
        platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;

private:
    std::vector<std::shared_ptr<CardSet>> cardSetsToDisplay_;
    std::weak_ptr<SetPickControllerDelegate> delegate_;
    std::string userInfo_;
    std::shared_ptr<platform::ui::TableView> tableView_;
    bool left_ = false;
};
