#pragma once
// The copyright screen of one card set: a row for every card that carries a copyright record, in the
// set's order, taken once when the screen is made. The links are the rows' buttons; a tap elsewhere
// on a row does nothing. Make it with std::make_shared. Main thread only.

#include <memory>
#include <vector>

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

class Card;
class CardSet;

class CopyrightController : public platform::ui::ViewController,
                            public platform::ui::TableViewDataSource,
                            public platform::ui::TableViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "Cell";

    // initWithSet:
    explicit CopyrightController(std::shared_ptr<CardSet> set);

    void loadView() override;

    int numberOfRowsInSection(platform::ui::TableView& tableView, int section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(platform::ui::TableView& tableView,
                                                                       const platform::ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;

    const std::shared_ptr<CardSet>& set() const { return set_; }
    const std::vector<std::shared_ptr<Card>>& cardsWithCopyright() const { return cardsWithCopyright_; }
    platform::ui::TableView* tableView() const { return tableView_.get(); }

private:
    std::shared_ptr<CardSet> set_;
    std::vector<std::shared_ptr<Card>> cardsWithCopyright_;
    std::shared_ptr<platform::ui::TableView> tableView_;
};
