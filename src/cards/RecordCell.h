#pragma once
// A row of the voice-recording screen, made from the interface file "RecordCell": the card's word
// and the record, play and clean buttons. While any card records, only that card's record button
// (showing the stop picture) can be pressed, in every row; otherwise record and play can, and clean
// when the card has a recording. With a recording the buttons stand in their own places; without
// one the record and play buttons take the next place to the right and the clean button is hidden.
// Every row follows the recorder's notifications from the moment the file made it. Main thread only.

#include <memory>
#include <string>

#include "core/base/SelectorTable.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/InterfaceConnectable.h"
#include "platform/ui/TableViewCell.h"

class Card;
class RecordController;

namespace platform::ui {
class Button;
class Label;
}  // namespace platform::ui

class RecordCell : public platform::ui::TableViewCell, public platform::ui::InterfaceConnectable {
public:
    static constexpr const char* kInterfaceFile = "RecordCell";
    static constexpr const char* kReuseIdentifier = "recordCell";
    static constexpr const char* kRecordImage = "mic_on.png";
    static constexpr const char* kStopImage = "stop_on.png";

    RecordCell();
    ~RecordCell() override;

    // The screen that shows the row; not owned.
    std::shared_ptr<RecordController> controller() const { return controller_.lock(); }
    void setController(std::weak_ptr<RecordController> controller) { controller_ = std::move(controller); }

    // The file's views.
    const std::shared_ptr<platform::ui::Label>& cardName() const { return cardName_; }
    const std::shared_ptr<platform::ui::Button>& recordButton() const { return recordButton_; }
    const std::shared_ptr<platform::ui::Button>& playButton() const { return playButton_; }
    const std::shared_ptr<platform::ui::Button>& cleanButton() const { return cleanButton_; }
    // Hidden views whose frames are the buttons' own places.
    const std::shared_ptr<platform::ui::View>& recordButtonPlace() const { return recordButtonPlace_; }
    const std::shared_ptr<platform::ui::View>& playButtonPlace() const { return playButtonPlace_; }
    const std::shared_ptr<platform::ui::View>& cleanButtonPlace() const { return cleanButtonPlace_; }

    const std::shared_ptr<Card>& card() const { return card_; }
    // Shows the card (nullptr: none) and its buttons at once.
    void setCard(std::shared_ptr<Card> card);

    // The buttons' operations ("record:", "play:", "clean:").
    void record(platform::ui::View* sender);  // starts the card's recording, or stops it
    void play(platform::ui::View* sender);    // the screen plays the card
    void clean(platform::ui::View* sender);   // deletes the card's recording
    static const SelectorTable<RecordCell>& operations();

    // The buttons' states and places for the recorder and the card as they are now.
    void updateButtons(bool animated);
    void recordStarted();
    void recordStoped();

    bool setOutlet(const std::string& name, const Reference& object) override;
    bool connectAction(platform::ui::Control& control, const std::string& operation, unsigned events) override;
    void awakeFromInterfaceFile() override;

private:
    bool hasAllViews() const;

    std::weak_ptr<RecordController> controller_;
    std::shared_ptr<platform::ui::Label> cardName_;
    std::shared_ptr<platform::ui::Button> recordButton_, playButton_, cleanButton_;
    std::shared_ptr<platform::ui::View> recordButtonPlace_, playButtonPlace_, cleanButtonPlace_;
    std::shared_ptr<Card> card_;
    platform::ObserverToken recordBegan_, recordComplete_, recordFailed_;
};
