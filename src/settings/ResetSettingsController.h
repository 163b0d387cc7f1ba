#pragma once
// A screen that resets all settings, erases the recorded voices of a card list its opener gives,
// and signs out of each sharing service the user is signed in to (Facebook, Twitter, VKontakte, in
// that order; VKontakte counts when it was used recently). Which services are signed in is read
// once, when the screen is made; the sharing kit answers for the services by their class names.
// The first two ask first. No screen of the application opens it yet. Texts are the platform's
// localized strings, the erase message the string table's. Main thread only; make it with
// std::make_shared.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

class CardsData;

class ResetSettingsController : public platform::ui::ViewController,
                                public platform::ui::TableViewDataSource,
                                public platform::ui::TableViewDelegate {
public:
    // pendingReset's values: which confirmation is open.
    enum PendingReset { kResetSettings = 0, kEraseRecordings = 1 };

    ResetSettingsController();

    const std::shared_ptr<CardsData>& cards() const { return cards_; }
    void setCards(std::shared_ptr<CardsData> cards) { cards_ = std::move(cards); }
    platform::ui::TableView* tableView() const { return tableView_.get(); }
    bool facebookLogedOn() const { return facebookLogedOn_; }
    bool twitterLogedOn() const { return twitterLogedOn_; }
    bool vkontakteLogedOn() const { return vkontakteLogedOn_; }
    int pendingReset() const { return pendingReset_; }

    // The class names of the signed-in services, in the order of section 1's rows.
    std::vector<std::string> signedInServices() const;
    // Signs out of the service on row `row` of section 1, then reloads that section or, with none
    // left, removes it.
    void logoutServiceAtRow(int row);
    // The confirmation's answer: any button but the cancel button (0) does what pendingReset says.
    void alertViewClickedButtonAtIndex(int buttonIndex);

    void loadView() override;

    int numberOfSectionsInTableView(platform::ui::TableView& tableView) override;
    int numberOfRowsInSection(platform::ui::TableView& tableView, int section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(
        platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;

private:
    std::shared_ptr<CardsData> cards_;
    std::shared_ptr<platform::ui::TableView> tableView_;
    bool facebookLogedOn_ = false;
    bool twitterLogedOn_ = false;
    bool vkontakteLogedOn_ = false;
    int pendingReset_ = kResetSettings;
};
