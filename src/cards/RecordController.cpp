/*
 * Sorts a deck's cards into letter sections once, when the screen is made, and answers the table's
 * questions from that fixed grouping. Rows start and stop recordings on their cards themselves,
 * while playing goes through playCard, from a row tap or a row's play button, so that playingCard_
 * knows which sound to stop. A recording's start, the next playCard and leaving the screen each
 * stop that sound. loadView must run before viewDidLoad, which uses the table it makes.
 */
#include "cards/RecordController.h"

#include "cards/RecordCell.h"
#include "core/cards/Card.h"
#include "core/cards/CardsData.h"
#include "core/cards/ImageHelpers.h"
#include "core/catalogue/CardSetsManager.h"
#include "core/layout/CellFactory.h"
#include "core/settings/LanguageHandler.h"
#include "core/sound/Recorder.h"
#include "core/statistics/CrashBreadcrumb.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Alert.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

using namespace platform::ui;

namespace {

bool tablet() { return platform::Device::current().isTablet(); }

std::string text(const char* key) { return LanguageHandler::manager().stringForKey(key); }

std::shared_ptr<ImageView> backgroundView(std::shared_ptr<Image> image) {
    auto view = std::make_shared<ImageView>(std::move(image));
    view->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    return view;
}

}  // namespace

// The notification callback needs a weak pointer to an object already owned, so the set-up happens
// here and not in the constructor. Cards with the letters B, A, B give the sections A (second
// card) and B (first and third). A null deck gives no sections.
std::shared_ptr<RecordController> RecordController::initWithCards(std::shared_ptr<CardsData> cards) {
    auto screen = std::make_shared<RecordController>(Key{});
    screen->cards_ = std::move(cards);
    if (screen->cards_) {
        // A map orders its letters by plain character code, as the sections are.
        auto& sections = screen->cardsBySectionNames_;
        for (const auto& card : screen->cards_->allCards()) sections[card->cardLetter()].push_back(card);
        for (const auto& entry : sections) screen->sectionNames_.push_back(entry.first);
    }
    screen->setTitle(text("SOUNDS_RECORDS"));
    std::weak_ptr<RecordController> weak = screen;
    screen->recordBegan_ = platform::NotificationCenter::defaultCenter().addObserver(
        Recorder::kRecordBegan, &Recorder::sharedRecorder(), [weak](const platform::Notification&) {
            if (auto self = weak.lock()) self->recordStarted();
        });
    return screen;
}

RecordController::RecordController(Key) {}

RecordController::~RecordController() = default;

std::shared_ptr<RecordController> RecordController::self() {
    return std::static_pointer_cast<RecordController>(shared_from_this());
}

// Both lookups throw std::out_of_range for a section that does not exist; a negative number turns
// into a huge size_t and throws too.
const std::vector<std::shared_ptr<Card>>& RecordController::cardsInSection(int section) const {
    return cardsBySectionNames_.at(sectionNames_.at(size_t(section)));
}

const std::shared_ptr<Card>& RecordController::cardAt(const IndexPath& indexPath) const {
    return cardsInSection(indexPath.section).at(size_t(indexPath.row));
}

void RecordController::recordStarted() {
    if (auto playing = playingCard_.lock()) playing->stopSound(false);
    playingCard_.reset();
}

void RecordController::playCard(const std::shared_ptr<Card>& card) {
    // Stopping comes first because the card may be the one already playing: the other way round,
    // its fresh sound would be cut off at once.
    if (auto playing = playingCard_.lock()) playing->stopSound(false);
    card->playSound(true);
    playingCard_ = card;
}

void RecordController::resetAllSounds() {
    std::weak_ptr<RecordController> weak = self();
    Alert::show(text("WARNING"), text("RESET_RECORDED_SOUNDS"), text("NO"), {text("YES")}, [weak](int buttonIndex) {
        if (auto screen = weak.lock()) screen->alertViewClickedButtonAtIndex(buttonIndex);
    });
}

void RecordController::alertViewClickedButtonAtIndex(int buttonIndex) {
    // Index 0 is the NO button; YES is 1.
    if (buttonIndex == 0 || !cards_) return;
    for (const auto& card : cards_->allCards()) card->clearCustom();
    // The rows do not observe deletions made here, so the reload sends the shown cards through
    // setCard again, which updates their buttons.
    if (tableView_) tableView_->reloadData();
}

int RecordController::numberOfSectionsInTableView(TableView&) { return int(sectionNames_.size()); }

int RecordController::numberOfRowsInSection(TableView&, int section) { return int(cardsInSection(section).size()); }

std::shared_ptr<TableViewCell> RecordController::cellForRowAtIndexPath(TableView& table, const IndexPath& indexPath) {
    auto pooled = table.dequeueReusableCellWithIdentifier(RecordCell::kReuseIdentifier);
    auto cell = std::dynamic_pointer_cast<RecordCell>(pooled);
    // An empty pool and a pooled cell of another type both end here. The screen and the selection
    // style are set only on new rows, as a reused row keeps them; the card is set every time.
    if (!cell) {
        cell = std::dynamic_pointer_cast<RecordCell>(CellFactory::cellWithNibNamed(RecordCell::kInterfaceFile));
        if (!cell) {
            platform::Log::line("RecordController: no RecordCell from its interface file (is the class registered?)");
            return std::make_shared<TableViewCell>();
        }
        cell->setController(self());
        cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    }
    cell->setCard(cardAt(indexPath));
    return cell;
}

std::optional<double> RecordController::heightForRowAtIndexPath(TableView&, const IndexPath&) { return kRowHeight; }

// Each height is the label's top in viewForHeaderInSection plus its own 25: 25 + 25 = 50 on a
// tablet, 5 + 25 = 30 on a phone, 0 + 25 = 25 for later sections. Change the two together.
std::optional<double> RecordController::heightForHeaderInSection(TableView&, int section) {
    if (section > 0) return kHeaderHeight;
    return tablet() ? kFirstHeaderHeightTablet : kFirstHeaderHeightPhone;
}

std::shared_ptr<View> RecordController::viewForHeaderInSection(TableView&, int section) {
    auto header = std::make_shared<View>();
    auto label = std::make_shared<Label>(
        Rect(tablet() ? 60 : 10, section > 0 ? 0 : (tablet() ? 25 : 5), 300, kHeaderHeight));
    label->setText(sectionNames_.at(size_t(section)));
    // The .0 matters: 104 / 255 in whole numbers would be 0.
    label->setTextColor(Color::rgb(0, 104 / 255.0, 130 / 255.0));
    label->setFont(Font::named("PTSans-Regular", 17));
    label->setBackgroundColor(Color::clear());
    label->setShadowColor(Color::white(1, 0.85));
    label->setShadowOffset(Size{0, 1});
    header->addSubview(label);
    return header;
}

void RecordController::didSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    playCard(cardAt(indexPath));
}

void RecordController::loadView() {
    auto view = std::make_shared<View>(Screen::main().bounds());
    view->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    auto background = backgroundView(ImageHelpers::imageWithResourceName("tableBg"));
    background->setFrame(view->bounds());

    tableView_ = std::make_shared<TableView>(view->frame(), TableViewStyle::Grouped);
    tableView_->setBackgroundColor(Color::clear());
    tableView_->setOpaque(false);
    tableView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    tableView_->setDataSource(self());
    tableView_->setDelegate(self());
    // The background lies beneath the table either way: as the table's own background view on a
    // tablet, or on a phone as a sibling added before it. The table's clear colour lets it show
    // through.
    if (tablet()) tableView_->setBackgroundView(background);
    else view->addSubview(background);
    view->addSubview(tableView_);
    tableView_->setSectionHeaderHeight(15);
    tableView_->setSectionFooterHeight(10);
    setView(view);
}

void RecordController::viewDidLoad() {
    if (tablet()) tableView_->setBackgroundView(backgroundView(Image::named("tableBg~ipad.png")));
    // The button belongs to this screen, so a strong pointer in its action would make a cycle and
    // keep the screen alive.
    std::weak_ptr<RecordController> weak = self();
    navigationItem().setRightBarButtonItem(std::make_shared<BarButtonItem>(
        text("ERASE_ALL"),
        [weak] {
            if (auto screen = weak.lock()) screen->resetAllSounds();
        },
        BarButtonItemStyle::Bordered));
}

void RecordController::viewWillAppear(bool) { CrashBreadcrumb::enter(kBreadcrumb); }

// A recording left running would go on for up to a minute on the next screen with the microphone
// open; stopped first, its file is complete before the save.
void RecordController::viewWillDisappear(bool) {
    if (cards_)
        for (const auto& card : cards_->allCards())
            if (card->isRecording()) card->stopRecording();
    // Passing true fades the sound out, where recordStarted and playCard cut it with false.
    if (auto playing = playingCard_.lock()) playing->stopSound(true);
    CardSetsManager::manager().save();
}

bool RecordController::shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) {
    return isLandscape(orientation);
}
