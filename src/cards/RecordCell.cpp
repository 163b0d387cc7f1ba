/*
 * Turns presses on the row's three buttons into calls on its card or its screen, and redraws those
 * buttons from what the recorder and the card report at that moment. The interface file supplies
 * the views through setOutlet and the button actions through connectAction; awakeFromInterfaceFile
 * then checks the views and starts listening to the recorder. A new card, a recording's start or
 * end and a deletion all lead to updateButtons, so the row keeps no recording state of its own.
 */
#include "cards/RecordCell.h"

#include "cards/RecordController.h"
#include "core/cards/Card.h"
#include "core/sound/Recorder.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

using namespace platform::ui;

RecordCell::RecordCell() : TableViewCell(TableViewCellStyle::Default, kReuseIdentifier) {}

RecordCell::~RecordCell() = default;

const SelectorTable<RecordCell>& RecordCell::operations() {
    static const SelectorTable<RecordCell> table{
        {"record:", &RecordCell::record}, {"play:", &RecordCell::play}, {"clean:", &RecordCell::clean}};
    return table;
}

bool RecordCell::setOutlet(const std::string& name, const Reference& object) {
    if (name == "cardName") cardName_ = object.as<Label>();
    else if (name == "recordButton") recordButton_ = object.as<Button>();
    else if (name == "playButton") playButton_ = object.as<Button>();
    else if (name == "cleanButton") cleanButton_ = object.as<Button>();
    else if (name == "recordButtonPlace") recordButtonPlace_ = object.as<View>();
    else if (name == "playButtonPlace") playButtonPlace_ = object.as<View>();
    else if (name == "cleanButtonPlace") cleanButtonPlace_ = object.as<View>();
    else return false;
    return true;
}

bool RecordCell::connectAction(Control& control, const std::string& operation, unsigned events) {
    return operations().connect(control, std::static_pointer_cast<RecordCell>(shared_from_this()), operation, events);
}

void RecordCell::awakeFromInterfaceFile() {
    if (!hasAllViews()) platform::Log::line("RecordCell: the interface file leaves a view of the row unconnected");
    auto& center = platform::NotificationCenter::defaultCenter();
    const void* recorder = &Recorder::sharedRecorder();
    // shared_from_this works only once a shared_ptr owns the row, so this cannot move to the
    // constructor. The callbacks hold the row weakly and do nothing once it is gone.
    std::weak_ptr<RecordCell> weak = std::static_pointer_cast<RecordCell>(shared_from_this());
    recordBegan_ = center.addObserver(Recorder::kRecordBegan, recorder, [weak](const platform::Notification&) {
        if (auto self = weak.lock()) self->recordStarted();
    });
    auto stopped = [weak](const platform::Notification&) {
        if (auto self = weak.lock()) self->recordStoped();
    };
    recordComplete_ = center.addObserver(Recorder::kRecordComplete, recorder, stopped);
    recordFailed_ = center.addObserver(Recorder::kRecordFailed, recorder, stopped);
}

bool RecordCell::hasAllViews() const {
    return cardName_ && recordButton_ && playButton_ && cleanButton_ && recordButtonPlace_ && playButtonPlace_ &&
           cleanButtonPlace_;
}

// The same card set again skips the label but still refreshes the buttons, because its recording
// may have come or gone since. After the move card is empty, so the branch reads card_.
void RecordCell::setCard(std::shared_ptr<Card> card) {
    if (card && card != card_) {
        card_ = std::move(card);
        if (cardName_) cardName_->setText(card_->cardName());
        if (cleanButton_) cleanButton_->setEnabled(card_->hasCustomAudio());
    } else if (!card) {
        card_.reset();
    }
    updateButtons(false);
}

// Leaves the buttons alone: they change when the recorder's notifications reach recordStarted or
// recordStoped.
void RecordCell::record(View*) {
    if (!card_) return;
    if (card_->isRecording()) card_->stopRecording();
    else card_->recordCustom();
}

void RecordCell::play(View*) {
    if (auto screen = controller(); screen && card_) screen->playCard(card_);
}

void RecordCell::clean(View*) {
    if (!card_) return;
    card_->clearCustom();
    // Deleting is not among the three notifications the row observes, so it refreshes itself.
    updateButtons(true);
}

void RecordCell::updateButtons(bool animated) {
    // A row lacking any of its seven views is left as it is, since everything below uses them
    // unchecked.
    if (!hasAllViews()) return;
    const bool hasRecording = card_ && card_->hasCustomAudio();
    if (Recorder::sharedRecorder().recording()) {
        // While another card records, this is false and the row's three buttons are all disabled,
        // with the microphone picture.
        const bool recordingThis = card_ && card_->isRecording();
        recordButton_->setEnabled(recordingThis);
        playButton_->setEnabled(false);
        cleanButton_->setEnabled(false);
        recordButton_->setImage(Image::named(recordingThis ? kStopImage : kRecordImage));
    } else {
        recordButton_->setEnabled(true);
        playButton_->setEnabled(true);
        cleanButton_->setEnabled(hasRecording);
        recordButton_->setImage(Image::named(kRecordImage));
    }

    auto place = [this, hasRecording] {
        // Without a recording, record takes the play place, play takes the clean place, and clean
        // stays where it was at alpha 0.
        recordButton_->setFrame((hasRecording ? recordButtonPlace_ : playButtonPlace_)->frame());
        playButton_->setFrame((hasRecording ? playButtonPlace_ : cleanButtonPlace_)->frame());
        cleanButton_->setAlpha(hasRecording ? 1 : 0);
    };
    if (animated) View::animate(View::kDefaultAnimationDuration, place);
    else place();
}

void RecordCell::recordStarted() { updateButtons(true); }

// The card hears the outcome after the rows made before its recording began, and a failure may
// take its mark away then; so the row looks once every observer has heard.
void RecordCell::recordStoped() {
    std::weak_ptr<RecordCell> weak = std::static_pointer_cast<RecordCell>(shared_from_this());
    platform::MainThread::post([weak] {
        if (auto self = weak.lock()) self->updateButtons(true);
    });
}
