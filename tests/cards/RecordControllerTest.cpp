/*
 * Drives the card recording screen by simulated taps on a manual clock, then checks rows, cards,
 * sound files and the saved catalogue. A test opens the screen over a deck, finds a card's visible
 * row, taps one of its buttons and lets time pass before looking again. Recorder, audio session
 * and card catalogue are shared between tests, so the fixture puts them back after each one. Two
 * kinds of waiting recur: pumping until background work is done, and advancing the clock so that
 * animations, fades and recordings progress.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ViewerTestSupport.h"
#include "cards/CardsInterfaceClasses.h"
#include "cards/RecordCell.h"
#include "cards/RecordController.h"
#include "core/CatalogueTestSupport.h"
#include "core/cards/Card.h"
#include "core/cards/CardsData.h"
#include "core/catalogue/CardSet.h"
#include "core/catalogue/CardSetsManager.h"
#include "core/layout/CellFactory.h"
#include "core/settings/LanguageHandler.h"
#include "core/sound/Recorder.h"
#include "core/statistics/CrashBreadcrumb.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/AudioSession.h"
#include "platform/audio/AudioSpies.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

using namespace platform::ui;
using platform::Device;
using platform::audio::AudioSession;
using platform::audio::CaptureSource;
using platform::test::pumpUntil;

namespace {

// One recorder serves the whole process, so a recording left running by one test would still be
// running in the next.
Recorder& recorder() { return Recorder::sharedRecorder(); }
std::string text(const char* key) { return LanguageHandler::manager().stringForKey(key); }

// The recording screen over the built-in set "0" (33 cards), pushed onto a navigation controller in an
// offscreen window on the manual clock; recordings hear a tone.
class RecordControllerTest : public viewer_test::ViewerFixture {
protected:
    // Null until openScreen runs, and null again in tests that release it before restarting the
    // catalogue; teardown has to cope with both.
    std::shared_ptr<RecordController> screen;

    void SetUp() override {
        ViewerFixture::SetUp();
        CardsInterfaceClasses::registerAll();
        // A default input that works; tests of failing or absent input replace it after this
        // point.
        AudioSession::sharedInstance().setCaptureSource(CaptureSource::tone(440));
    }
    void TearDown() override {
        // Stopping is not immediate: the recorder may still report a recording after stopRecording
        // returns, so the wait keeps it from finishing during later cleanup.
        if (recorder().recording()) {
            recorder().stopRecording();
            pumpUntil([] { return !recorder().recording(); });
        }
        // The call in the condition does the work. Each pass answers one alert with its first
        // button, and the loop ends when there is none left to answer.
        while (Alert::answer(0)) {
        }
        // The cards are reached through the screen, so their sounds must be stopped before the
        // screen is released below.
        if (screen)
            for (const auto& card : screen->cards()->allCards()) card->stopSound(false);
        screen.reset();
        ViewerFixture::TearDown();
        AudioSession::sharedInstance().setCaptureSource(nullptr);
        CardSetsManager::resetForTesting();
    }

    // Pushes the screen without animation and draws a first frame.
    void openScreen(std::shared_ptr<CardsData> deck = nullptr, Device::Idiom idiom = Device::Idiom::Pad,
                    double scale = 1) {
        // Tests that loop over devices come here once per pass, so each pass gets a new window and
        // a new screen in place of the last.
        makeWindow(idiom, scale);
        // Without a deck the cards are those of the built-in set, the same objects a test gets
        // from set("0"), which is why rows can be matched to them by pointer.
        screen = RecordController::initWithCards(deck ? deck : set("0")->getCards());
        navigation->pushViewController(screen, false);
        driver->render();
    }
    TableView& table() { return *screen->tableView(); }

    // Covers just the rows now on screen. Cards scrolled out of view have no entry, so a loop over
    // the result says nothing about them.
    std::vector<std::shared_ptr<RecordCell>> rows() {
        std::vector<std::shared_ptr<RecordCell>> cells;
        for (const auto& ip : driver->rowsOnScreen(table()))
            cells.push_back(std::dynamic_pointer_cast<RecordCell>(table().cellForRowAtIndexPath(ip)));
        return cells;
    }
    std::shared_ptr<RecordCell> rowOf(const std::shared_ptr<Card>& card) {
        // Compares card identity, not card id: a card read again after a catalogue restart would
        // not match. The result is null when the card's row is off screen.
        for (const auto& row : rows())
            if (row->card() == card) return row;
        return nullptr;
    }
    void tap(const View& view) { driver->tap(centerOf(view)); }

    // A recording of the card made beforehand.
    static void giveRecording(const std::shared_ptr<Card>& card) {
        // File and mark are set together because they are checked separately: the mark decides the
        // button layout, while the erasing tests also look for the file. Call this before
        // openScreen so that the rows start out with the mark.
        cards_test::writeTone(card->customAudioFilePath(), 0.5);
        card->setHasCustomAudio(true);
    }
    // Until the recorder is idle and the rows have heard it and finished moving.
    void settleRecording() {
        // Two waits in this order: the recorder finishes first, which sets off the row animation,
        // and the clock then runs past that animation with 0.1 s to spare. A failed assertion here
        // leaves this helper but not the calling test.
        ASSERT_TRUE(pumpUntil([] { return !recorder().recording(); }));
        driver->advance(View::kDefaultAnimationDuration + 0.1);
    }

    // The buttons in the places the card's mark asks for (their final frames).
    static void expectPlaced(const RecordCell& row) {
        // With a recording the three buttons stand in their own places. Without one, record moves
        // to the play place, play moves to the clean place, and clean turns fully transparent.
        const bool marked = row.card()->hasCustomAudio();
        EXPECT_EQ(row.recordButton()->frame(), (marked ? row.recordButtonPlace() : row.playButtonPlace())->frame());
        EXPECT_EQ(row.playButton()->frame(), (marked ? row.playButtonPlace() : row.cleanButtonPlace())->frame());
        EXPECT_EQ(row.cleanButton()->alpha(), marked ? 1.0 : 0.0);
    }
    void expectEveryRowIdle() {
        const auto all = rows();
        // With no rows the loop below would check nothing and pass, so an empty screen is a
        // failure.
        ASSERT_FALSE(all.empty());
        for (const auto& row : all) {
            SCOPED_TRACE(row->card()->cardName());
            EXPECT_TRUE(row->recordButton()->isEnabled());
            EXPECT_TRUE(row->playButton()->isEnabled());
            // Clean is the one button whose idle state depends on the card: there must be a
            // recording to remove.
            EXPECT_EQ(row->cleanButton()->isEnabled(), row->card()->hasCustomAudio());
            EXPECT_EQ(row->recordButton()->image(), Image::named(RecordCell::kRecordImage));
            expectPlaced(*row);
        }
    }
    void expectOnlyRecording(const std::shared_ptr<Card>& card) {
        const auto all = rows();
        ASSERT_FALSE(all.empty());
        for (const auto& row : all) {
            SCOPED_TRACE(row->card()->cardName());
            // The recording row keeps its record button, now showing the stop image, as the way to
            // end the recording. Its own play and clean buttons are locked just like those of the
            // other rows.
            const bool mine = row->card() == card;
            EXPECT_EQ(row->recordButton()->isEnabled(), mine);
            EXPECT_FALSE(row->playButton()->isEnabled());
            EXPECT_FALSE(row->cleanButton()->isEnabled());
            EXPECT_EQ(row->recordButton()->image(),
                      Image::named(mine ? RecordCell::kStopImage : RecordCell::kRecordImage));
        }
    }
};

}  // namespace

TEST_F(RecordControllerTest, SectionsFollowCharacterCodesAndRowsTheDeckOrder) {
    auto deck = CardsData::initWithCards(cards_test::makeSet("7", {cards_test::cardEntry("1", "А", "арбуз"),
                                                                   cards_test::cardEntry("2", "Ё", "ёж"),
                                                                   cards_test::cardEntry("3", "Б", "белка"),
                                                                   cards_test::cardEntry("4", "А", "аист"),
                                                                   cards_test::cardEntry("5", "а", "акула")})
                                             ->cards());
    // Shuffling is switched on and the deck reset, yet the rows are still expected in entry order:
    // арбуз (entry 1) stands before аист (entry 4).
    deck->setShuffle(true);
    deck->reset();
    openScreen(deck);
    // Ё (U+0401) sorts before А (U+0410); letters are grouped by their exact text.
    EXPECT_EQ(screen->sectionNames(), (std::vector<std::string>{"Ё", "А", "Б", "а"}));
    // Five cards give four sections, because entries 1 and 4 share the capital А while the
    // lower-case а of entry 5 has a section of its own.
    ASSERT_EQ(table().numberOfSections(), 4);
    std::vector<std::vector<std::string>> shown;
    for (int s = 0; s < table().numberOfSections(); ++s) {
        shown.emplace_back();
        for (int r = 0; r < table().numberOfRowsInSection(s); ++r) {
            // Cells are requested from the table, so this also covers how the screen fills them,
            // not just how it groups the cards.
            auto row = std::dynamic_pointer_cast<RecordCell>(table().cellForRowAtIndexPath({s, r}));
            ASSERT_TRUE(row);
            shown.back().push_back(row->cardName()->text());
        }
    }
    EXPECT_EQ(shown, (std::vector<std::vector<std::string>>{{"ёж"}, {"арбуз", "аист"}, {"белка"}, {"акула"}}));
}

TEST_F(RecordControllerTest, HeadersShowTheLetterTallerAboveTheFirstSection) {
    // The label is 25 high in all cases, and the first section adds space above it: 25 + 25 = 50
    // on a tablet, 5 + 25 = 30 on a phone. Later sections have no extra space, so the label starts
    // at 0 and the header is 25.
    struct Case {
        const char* name;
        Device::Idiom idiom;
        int section;
        double height;
        Rect label;
    } cases[] = {
        {"tablet, first", Device::Idiom::Pad, 0, 50, {60, 25, 300, 25}},
        {"tablet, later", Device::Idiom::Pad, 3, 25, {60, 0, 300, 25}},
        {"phone, first", Device::Idiom::Phone, 0, 30, {10, 5, 300, 25}},
        {"phone, later", Device::Idiom::Phone, 1, 25, {10, 0, 300, 25}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openScreen(nullptr, c.idiom, 2);
        // Height and header view are requested from the screen directly, so a section need not be
        // scrolled into view to be checked.
        EXPECT_EQ(screen->heightForHeaderInSection(table(), c.section), c.height);
        auto header = screen->viewForHeaderInSection(table(), c.section);
        ASSERT_EQ(header->subviews().size(), 1u);
        auto label = std::dynamic_pointer_cast<Label>(header->subviews()[0]);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->frame(), c.label);
        EXPECT_EQ(label->text(), screen->sectionNames()[size_t(c.section)]);
        EXPECT_EQ(label->textColor(), Color::rgb(0, 104 / 255.0, 130 / 255.0));
        EXPECT_EQ(label->font(), Font::named("PTSans-Regular", 17));
        EXPECT_EQ(label->shadowColor(), Color::white(1, 0.85));
        EXPECT_EQ(label->shadowOffset(), (Size{0, 1}));
        // Unlike the checks above, this one reads the table's own layout, so it shows that the row
        // height really reaches the table.
        EXPECT_EQ(table().rectForRowAtIndexPath({c.section, 0}).height(), RecordController::kRowHeight);
    }
}

TEST_F(RecordControllerTest, OneRecordingLocksEveryOtherRowUntilItEnds) {
    openScreen();
    const auto cards = set("0")->cards();
    // The same cell is kept through the whole recording; the later checks on it rely on the table
    // not having been scrolled.
    auto first = rowOf(cards[0]);
    ASSERT_TRUE(first);
    expectEveryRowIdle();

    tap(*first->recordButton());
    ASSERT_TRUE(cards[0]->isRecording());
    // Checked straight after the tap, with no time passing: the other rows must lock as soon as
    // the recording starts.
    expectOnlyRecording(cards[0]);
    driver->advance(1.0);
    tap(*first->recordButton());  // the stop button now
    settleRecording();
    EXPECT_TRUE(cards[0]->hasCustomAudio());
    expectEveryRowIdle();
    EXPECT_TRUE(first->cleanButton()->isEnabled());

    // A first recording that fails part-way leaves its card without a recording.
    AudioSession::sharedInstance().setCaptureSource(std::make_shared<audiotest::FailingSource>(true));
    auto second = rowOf(cards[1]);
    tap(*second->recordButton());
    // Nobody taps stop here. The failing source ends the recording by itself, and the rows must
    // unlock just as they do after a normal stop.
    settleRecording();
    EXPECT_FALSE(cards[1]->hasCustomAudio());
    expectEveryRowIdle();

    // A start refused for a missing input: the recorder's alert, and nothing changes.
    AudioSession::sharedInstance().setCaptureSource(CaptureSource::none());
    tap(*second->recordButton());
    // No settling is needed, since a refused start never gets as far as recording.
    EXPECT_FALSE(cards[1]->isRecording());
    ASSERT_TRUE(driver->alertVisible());
    EXPECT_EQ(driver->alert().message, platform::LocalizedStrings::get("RECORDING_DEVICE_UNAVAILABLE"));
    expectEveryRowIdle();
    EXPECT_TRUE(driver->answerAlert(0));
    // The rows are checked again once the alert has been answered and some time has passed, so a
    // late change would show as well.
    driver->advance(0.3);
    expectEveryRowIdle();
}

TEST_F(RecordControllerTest, CleanSlidesTheButtonsRightAndFadesCleanOut) {
    const auto card = set("0")->cards()[2];
    giveRecording(card);
    openScreen();
    auto row = rowOf(card);
    ASSERT_TRUE(row);
    expectPlaced(*row);
    EXPECT_TRUE(row->cleanButton()->isEnabled());
    // The home places are read before the tap and serve as fixed reference points for the movement
    // below.
    const Rect recordHome = row->recordButtonPlace()->frame(), playHome = row->playButtonPlace()->frame();
    EXPECT_LT(recordHome.x(), playHome.x());
    // Record, play and clean stand from left to right, so taking the next button's place means
    // moving right.
    EXPECT_LT(playHome.x(), row->cleanButtonPlace()->frame().x());

    tap(*row->cleanButton());
    // Mark and file are gone at once, before the clock has moved; only the buttons take time.
    EXPECT_FALSE(card->hasCustomAudio());
    EXPECT_FALSE(platform::FileUtil::exists(card->customAudioFilePath()));
    // It moves: still at home when it starts, half-way a little later, in the next places at the end.
    EXPECT_TRUE(row->recordButton()->hasAnimations());
    // The presentation frame is what is drawn at this moment, while frame() is where the button
    // will end up. Only the former can show that the button has not jumped.
    EXPECT_EQ(row->recordButton()->presentationFrame(), recordHome);
    // Half the duration must give values strictly between start and end. The full duration added
    // further down brings the total to one and a half, safely past the end.
    driver->advance(View::kDefaultAnimationDuration / 2);
    EXPECT_GT(row->recordButton()->presentationFrame().x(), recordHome.x());
    EXPECT_LT(row->recordButton()->presentationFrame().x(), playHome.x());
    EXPECT_GT(row->cleanButton()->presentationAlpha(), 0.0);
    EXPECT_LT(row->cleanButton()->presentationAlpha(), 1.0);
    driver->advance(View::kDefaultAnimationDuration);
    EXPECT_EQ(row->recordButton()->presentationFrame(), playHome);
    // Play moves along with record, into the place that clean leaves as it fades.
    EXPECT_EQ(row->playButton()->presentationFrame(), row->cleanButtonPlace()->frame());
    EXPECT_EQ(row->cleanButton()->presentationAlpha(), 0.0);
    EXPECT_FALSE(row->cleanButton()->isEnabled());
    expectPlaced(*row);
}

TEST_F(RecordControllerTest, EraseAllAsksFirstAndDeletesEveryRecordingOfTheSet) {
    const auto cards = set("0")->cards();
    // The first two cards and the last of the 33, so that erasing is tested from one end of the
    // set to the other.
    for (size_t i : {0u, 1u, 32u}) giveRecording(cards[i]);
    openScreen();
    auto tapEraseAll = [&] {
        // Taps the bar button by position, 16 points in from the right edge and 22 down, so the
        // test goes through real hit testing instead of calling the action.
        driver->tap(Point{driver->window().width() - 16, 22});
        ASSERT_TRUE(driver->alertVisible());
        const auto alert = driver->alert();
        EXPECT_EQ(alert.title, text("WARNING"));
        EXPECT_EQ(alert.message, text("RESET_RECORDED_SOUNDS"));
        EXPECT_EQ(alert.buttons, (std::vector<std::string>{text("NO"), text("YES")}));
    };
    ASSERT_TRUE(screen->navigationItem().rightBarButtonItem());
    EXPECT_EQ(screen->navigationItem().rightBarButtonItem()->title(), text("ERASE_ALL"));

    tapEraseAll();
    // Button 0 is NO: marks and files must both survive.
    driver->answerAlert(0);
    for (size_t i : {0u, 1u, 32u}) {
        EXPECT_TRUE(cards[i]->hasCustomAudio());
        EXPECT_TRUE(platform::FileUtil::exists(cards[i]->customAudioFilePath()));
    }
    EXPECT_TRUE(rowOf(cards[0])->cleanButton()->isEnabled());

    tapEraseAll();
    // Button 1 is YES. The half second that follows lets the buttons finish moving before the rows
    // are checked.
    driver->answerAlert(1);
    driver->advance(0.5);
    // Goes through the whole set, including cards that never had a recording and must simply stay
    // without one.
    for (const auto& card : cards) {
        EXPECT_FALSE(card->hasCustomAudio()) << card->cardName();
        EXPECT_FALSE(platform::FileUtil::exists(card->customAudioFilePath())) << card->cardName();
    }
    for (const auto& row : rows()) {
        EXPECT_FALSE(row->cleanButton()->isEnabled());
        EXPECT_EQ(row->cleanButton()->alpha(), 0.0);
    }
    expectEveryRowIdle();
}

TEST_F(RecordControllerTest, SelectingPlaysTheRowAndLeavingFadesStopsAndSaves) {
    openScreen();
    // Opening the screen is enough to leave its breadcrumb; no row has been touched yet.
    EXPECT_EQ(platform::UserDefaults::standard().stringForKey(CrashBreadcrumb::kLastRanBlockKey),
              RecordController::kBreadcrumb);
    const auto cards = set("0")->cards();

    // The tap lands on the name label, which is no button, so it selects the row, and that starts
    // the sound.
    tap(*rowOf(cards[3])->cardName());
    ASSERT_TRUE(waitForPlay(cards[3]));
    EXPECT_EQ(screen->playingCard(), cards[3]);
    tap(*rowOf(cards[4])->cardName());
    // The previous card loses its player as soon as the next one is chosen, without a fade and
    // before the new sound is confirmed.
    EXPECT_EQ(cards[3]->player(), nullptr);
    ASSERT_TRUE(waitForPlay(cards[4]));
    // Playing leaves no row selected.
    EXPECT_FALSE(table().indexPathForSelectedRow());

    // A recording starts: the played card falls silent.
    tap(*rowOf(cards[5])->recordButton());
    ASSERT_TRUE(cards[5]->isRecording());
    EXPECT_EQ(cards[4]->player(), nullptr);
    // The screen must forget the played card too, not just silence it.
    EXPECT_EQ(screen->playingCard(), nullptr);

    // Leaving while it records, with another card playing.
    tap(*rowOf(cards[6])->cardName());
    ASSERT_TRUE(waitForPlay(cards[6]));
    // This second becomes the length of the recording, which is measured from the file further
    // down.
    driver->advance(1.0);
    navigation->popViewController(false);
    // The card stops recording during the pop itself, but the recorder needs a little longer to
    // finish, hence the wait on the next line.
    EXPECT_FALSE(cards[5]->isRecording());
    ASSERT_TRUE(pumpUntil([] { return !recorder().recording(); }));
    EXPECT_NE(cards[6]->player(), nullptr);  // fading
    // Long enough for the fade to end, after which the player must be gone.
    driver->advance(1.2);
    EXPECT_TRUE(pumpUntil([&] { return cards[6]->player() == nullptr; }));
    auto recorded = platform::audio::AudioPlayer::create(cards[5]->customAudioFilePath());
    ASSERT_TRUE(recorded);
    EXPECT_NEAR(recorded->duration(), 1.0, 0.05);

    // The catalogue as the next start reads it keeps the mark.
    screen.reset();
    auto& restarted = cards_test::restartCatalogue();
    ASSERT_TRUE(cards_test::waitForCatalogue());
    auto reread = restarted.getSetWithId("0")->cards();
    // A different object proves that the card was read back from storage, so its mark cannot be a
    // leftover in memory.
    ASSERT_NE(reread[5], cards[5]);
    EXPECT_TRUE(reread[5]->hasCustomAudio());
    // Card 6 was merely played, so it must not have gained a mark.
    EXPECT_FALSE(reread[6]->hasCustomAudio());
}

TEST_F(RecordControllerTest, RowsComeFromTheShippedFileWithEveryViewAndAction) {
    // Built straight from the interface file, with no table or screen involved, so a missing view
    // points to the file itself.
    auto made = std::dynamic_pointer_cast<RecordCell>(CellFactory::cellWithNibNamed(RecordCell::kInterfaceFile));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->reuseIdentifier(), "recordCell");
    const std::vector<std::shared_ptr<View>> outlets{made->cardName(),          made->recordButton(),
                                                     made->playButton(),        made->cleanButton(),
                                                     made->recordButtonPlace(), made->playButtonPlace(),
                                                     made->cleanButtonPlace()};
    // A view that the file fails to connect would be null here. Being inside the content view is
    // checked as well, since a view could exist and still not be part of the row.
    for (const auto& view : outlets) {
        ASSERT_TRUE(view);
        EXPECT_TRUE(view->isDescendantOf(&made->contentView()));
    }

    const auto cards = set("0")->cards();
    giveRecording(cards[0]);
    openScreen();
    auto first = rowOf(cards[0]);
    EXPECT_EQ(first->controller(), screen);
    EXPECT_EQ(first->selectionStyle(), TableViewCellSelectionStyle::None);
    tap(*first->playButton());
    // The play button leads to the same playing card as selecting the row does.
    EXPECT_EQ(screen->playingCard(), cards[0]);
    tap(*rowOf(cards[1])->recordButton());
    EXPECT_TRUE(cards[1]->isRecording());
    // The second tap on the same button stops the recording, and no clock time passes between the
    // two.
    tap(*rowOf(cards[1])->recordButton());
    settleRecording();

    // Scrolled to the end, the rows that left are reused for the cards there.
    table().setContentOffset({0, table().contentSize().height - table().bounds().height()});
    driver->render();
    const auto after = rows();
    // Looks for the very same cell object among the rows now visible, which proves reuse rather
    // than a fresh cell for each card.
    ASSERT_TRUE(std::find(after.begin(), after.end(), first) != after.end()) << "the first row is not reused";
    for (const auto& ip : driver->rowsOnScreen(table())) {
        auto row = std::dynamic_pointer_cast<RecordCell>(table().cellForRowAtIndexPath(ip));
        // The screen's own sections say which card belongs at each position; a reused cell still
        // showing its former card would differ.
        const auto& card = screen->cardsInSection(ip.section)[size_t(ip.row)];
        SCOPED_TRACE(card->cardName());
        EXPECT_EQ(row->card(), card);
        EXPECT_EQ(row->cardName()->text(), card->cardName());
    }
    EXPECT_NE(first->card(), cards[0]);
    // The first row held a card with a recording, so this also shows that button places, images
    // and enabled states follow the new card.
    expectEveryRowIdle();
}

TEST_F(RecordControllerTest, ScreenHasItsTitleBackgroundAndTurnsOnlyToLandscape) {
    for (auto idiom : {Device::Idiom::Pad, Device::Idiom::Phone}) {
        const bool tablet = idiom == Device::Idiom::Pad;
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        openScreen(nullptr, idiom, 1);
        EXPECT_EQ(screen->title(), text("SOUNDS_RECORDS"));
        EXPECT_EQ(table().style(), TableViewStyle::Grouped);
        EXPECT_EQ(table().backgroundColor(), Color::clear());
        EXPECT_EQ(table().frame(), screen->view()->bounds());
        // The tablet hangs its image on the table as a background view. The phone puts it in the
        // screen's view as the first subview, where the table's clear colour lets it show through.
        if (tablet) {
            auto background = std::dynamic_pointer_cast<ImageView>(table().backgroundView());
            ASSERT_TRUE(background);
            EXPECT_EQ(background->image(), Image::named("tableBg~ipad.png"));
        } else {
            EXPECT_FALSE(table().backgroundView());
            auto background = std::dynamic_pointer_cast<ImageView>(screen->view()->subviews().front());
            ASSERT_TRUE(background);
            EXPECT_EQ(background->image(), Image::named("tableBg"));
            EXPECT_EQ(background->frame(), screen->view()->bounds());
        }
        // Asks for all four orientations, so the portrait ones must be refused as well as the
        // landscape ones accepted.
        for (InterfaceOrientation o : {1, 2, 3, 4})
            EXPECT_EQ(screen->shouldAutorotateToInterfaceOrientation(o), isLandscape(o)) << o;
    }
}

TEST_F(RecordControllerTest, AVoiceRecordedHerePlaysInTheCardViewerAfterARestart) {
    openScreen();
    const auto card = set("0")->cards()[7];
    // The path is noted now because the card object is replaced by the restart below, and the new
    // card's player has to be compared with it.
    const std::string recording = card->customAudioFilePath();
    tap(*rowOf(card)->recordButton());
    // The clock sets the length of the recording, so the player at the end should report about 1.5
    // s.
    driver->advance(1.5);
    tap(*rowOf(card)->recordButton());
    settleRecording();
    navigation->popViewController(false);  // leaving saves the catalogue
    screen.reset();

    auto& restarted = cards_test::restartCatalogue();
    ASSERT_TRUE(cards_test::waitForCatalogue());
    // The viewer is opened on the reloaded catalogue, so its current set has to be chosen again
    // first.
    restarted.setCurrentCardSet(set("0"));
    open(CardsController::initWithSetId("0", card->cardId()));
    ASSERT_EQ(viewer->currentCard()->cardId(), card->cardId());
    // Same id but another object: the viewer shows the reread card, and its mark comes from the
    // saved catalogue.
    ASSERT_NE(viewer->currentCard(), card);
    EXPECT_TRUE(viewer->currentCard()->hasCustomAudio());
    driver->advance(CardsController::kSplashDuration + 0.05);
    ASSERT_TRUE(waitForPlay(viewer->currentCard()));  // by itself once the splash is gone
    auto player = viewer->currentCard()->player();
    // The path shows that the viewer plays the user's recording and not some other sound of the
    // card; the duration confirms that the file is complete.
    EXPECT_EQ(player->path(), recording);
    EXPECT_NEAR(player->duration(), 1.5, 0.05);
}
