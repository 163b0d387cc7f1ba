#pragma once
// The voice-recording screen: every card of a deck in a grouped table, one section per letter
// (sections in character-code order, rows in the deck's order), each row a RecordCell with the
// record, play and clean buttons; a tap on a row plays its card. The bar's right button erases every
// recording of the deck after asking. Leaving ends a running recording, fades the played card and
// saves the catalogue, which keeps the recording marks. Landscape only. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

class Card;
class CardsData;

class RecordController : public platform::ui::ViewController,
                         public platform::ui::TableViewDataSource,
                         public platform::ui::TableViewDelegate {
    struct Key {};

public:
    static constexpr const char* kBreadcrumb = "Pelkora: Sound recording controller";
    static constexpr double kRowHeight = 50;
    static constexpr double kHeaderHeight = 25;
    static constexpr double kFirstHeaderHeightTablet = 50;
    static constexpr double kFirstHeaderHeightPhone = 30;

    static std::shared_ptr<RecordController> initWithCards(std::shared_ptr<CardsData> cards);
    explicit RecordController(Key);
    ~RecordController() override;

    const std::shared_ptr<CardsData>& cards() const { return cards_; }
    // The distinct letters in section order, and each letter's cards in deck order.
    const std::vector<std::string>& sectionNames() const { return sectionNames_; }
    const std::vector<std::shared_ptr<Card>>& cardsInSection(int section) const;
    // The card the screen played last, while it lives.
    std::shared_ptr<Card> playingCard() const { return playingCard_.lock(); }
    const std::shared_ptr<platform::ui::TableView>& tableView() const { return tableView_; }

    // A recording began: the played card falls silent.
    void recordStarted();
    // Silences the card played before and plays this one (its recording when it has one).
    void playCard(const std::shared_ptr<Card>& card);
    // The bar button: asks, then deletes every recording of the deck.
    void resetAllSounds();
    // The answer to that question: any button but the first ("NO") deletes.
    void alertViewClickedButtonAtIndex(int buttonIndex);

    int numberOfSectionsInTableView(platform::ui::TableView& tableView) override;
    int numberOfRowsInSection(platform::ui::TableView& tableView, int section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(
        platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(platform::ui::TableView& tableView,
                                                  const platform::ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeaderInSection(platform::ui::TableView& tableView, int section) override;
    std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView& tableView,
                                                               int section) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(platform::ui::InterfaceOrientation orientation) override;

private:
    std::shared_ptr<RecordController> self();
    const std::shared_ptr<Card>& cardAt(const platform::ui::IndexPath& indexPath) const;

    std::shared_ptr<CardsData> cards_;
    std::vector<std::string> sectionNames_;
    std::map<std::string, std::vector<std::shared_ptr<Card>>> cardsBySectionNames_;
    std::weak_ptr<Card> playingCard_;
    std::shared_ptr<platform::ui::TableView> tableView_;
    platform::ObserverToken recordBegan_;
};
