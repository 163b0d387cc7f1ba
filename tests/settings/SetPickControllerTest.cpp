// The set picker: its rows and their names, the erase of every listed set's recordings (real files
// in a temporary home), a pick, and the music call when it leaves.
#include <gtest/gtest.h>

#include <filesystem>

#include "SettingsTestSupport.h"
#include "cards/RecordController.h"
#include "core/cards/Card.h"
#include "core/cards/CardsData.h"
#include "platform/foundation/FileUtil.h"
#include "settings/SetPickController.h"

using namespace settings_screens_test;

namespace {

// Keeps the picked sets in order and, when opens is set, passes the pick on to the static push
// helper, so one test can follow the real way to the next screen while the others stay on the
// picker.
class RecordingPickDelegate : public SetPickControllerDelegate {
public:
    void setPickController(SetPickController& picker, const std::shared_ptr<CardSet>& pickedSet) override {
        picks.push_back(pickedSet);
        if (opens) SetPickController::pushScreenForPickedSet(picker, pickedSet);
    }
    bool opens = false;
    std::vector<std::shared_ptr<CardSet>> picks;
};

class SetPickControllerTest : public SettingsScreenFixture {
protected:
    std::shared_ptr<SetPickController> picker;
    std::shared_ptr<RecordingPickDelegate> delegate = std::make_shared<RecordingPickDelegate>();

    // The tag and the delegate are set before the push, so they are in place when the screen first
    // appears. With the default tag, a pick passed to pushScreenForPickedSet leads to a
    // RecordController.
    void open(std::vector<std::shared_ptr<CardSet>> sets, const std::string& tag = SetPickController::kRecordTag) {
        picker = std::make_shared<SetPickController>(std::move(sets));
        picker->setUserInfo(tag);
        picker->setDelegate(delegate);
        push(picker);
    }
    TableView& table() { return *picker->tableView(); }
    void answerErase(int button) {
        // The erase entry is the single row of section 1, below the listed sets, whatever their
        // number. Button 0 is No and button 1 Yes.
        tapRow(table(), {1, 0});
        ASSERT_TRUE(driver->alertVisible());
        EXPECT_EQ(driver->alert().title, text("WARNING"));
        EXPECT_EQ(driver->alert().message, text("RESET_RECORDED_SOUNDS"));
        EXPECT_EQ(driver->alert().buttons, (std::vector<std::string>{text("NO"), text("YES")}));
        ASSERT_TRUE(driver->answerAlert(button));
    }
    // Gives every `step`-th card of the set a recording: a real file and the card's mark.
    static std::vector<std::shared_ptr<Card>> record(const std::shared_ptr<CardSet>& set, size_t step) {
        std::vector<std::shared_ptr<Card>> recorded;
        const auto cards = set->getCards()->allCards();
        // Starts at card 0, so a non-empty set gets at least one recording: step 5 takes cards 0,
        // 5, 10 and so on. The step must not be 0, or the loop would never move on.
        for (size_t i = 0; i < cards.size(); i += step) {
            cards_test::writeTone(cards[i]->customAudioFilePath(), 0.1);
            cards[i]->setHasCustomAudio(true);
            recorded.push_back(cards[i]);
        }
        return recorded;
    }
    // Each card counts twice, once for its mark and once for its file: untouched recordings give 2
    // * size, and 0 means both are gone from all of them.
    static int stillRecorded(const std::vector<std::shared_ptr<Card>>& cards) {
        int left = 0;
        for (const auto& card : cards)
            left += card->hasCustomAudio() + std::filesystem::exists(card->customAudioFilePath());
        return left;
    }
};

}  // namespace

TEST_F(SetPickControllerTest, AnEmptyListShowsOnlyTheEraseEntry) {
    open({});
    EXPECT_EQ(rowsPerSection(table()), (std::vector<int>{0, 1}));
    EXPECT_EQ(rowText(table(), {1, 0}), text("ERASE_SOUNDS"));
    EXPECT_EQ(table().cellForRowAtIndexPath({1, 0})->accessoryType(), TableViewCellAccessoryType::DisclosureIndicator);
    // Yes with nothing listed has nothing to erase; it must simply close the alert.
    answerErase(1);
    EXPECT_FALSE(driver->alertVisible());
}

TEST_F(SetPickControllerTest, RowsAreNamedAfterTheirSet) {
    // Set 7 is made by hand and is not in the catalogue, so its row shows the set's own name,
    // while sets 0 and 1 get theirs from the string table. Set 1 comes first to show that the rows
    // keep the order of the given list.
    auto other = std::make_shared<CardSet>();
    other->setSetId("7");
    other->setName("Space");
    loadCatalogue();
    open({set("1"), set("0"), other});
    EXPECT_EQ(rowsPerSection(table()), (std::vector<int>{3, 1}));
    EXPECT_EQ(rowText(table(), {0, 0}), text("SET1_NAME"));
    EXPECT_EQ(rowText(table(), {0, 1}), text("SET0_NAME"));
    EXPECT_EQ(rowText(table(), {0, 2}), "Space");
    // Without this the order checks above could pass with both keys giving the same text.
    EXPECT_NE(text("SET0_NAME"), text("SET1_NAME"));
}

TEST_F(SetPickControllerTest, ConfirmingErasesTheRecordingsOfEveryListedSetAndCancellingNone) {
    loadCatalogue();
    auto russian = record(set("0"), 5), english = record(set("1"), 7);
    ASSERT_GT(stillRecorded(russian), 0);
    ASSERT_TRUE(CardSetsManager::manager().save());  // the marks as the recording screen leaves them
    open({set("0"), set("1")});

    answerErase(0);
    EXPECT_EQ(stillRecorded(russian), int(2 * russian.size()));
    EXPECT_EQ(stillRecorded(english), int(2 * english.size()));

    answerErase(1);
    EXPECT_EQ(stillRecorded(russian), 0);
    EXPECT_EQ(stillRecorded(english), 0);
    // The cleared marks are saved: a new process finds none.
    ASSERT_TRUE(cards_test::waitForCatalogue());
    cards_test::restartCatalogue();
    ASSERT_TRUE(cards_test::waitForCatalogue());
    // Goes through all the cards of both sets, not just the recorded ones, after the catalogue has
    // been read again.
    for (const auto& id : {"0", "1"})
        for (const auto& card : set(id)->getCards()->allCards()) EXPECT_FALSE(card->hasCustomAudio()) << card->cardName();
}

TEST_F(SetPickControllerTest, APickTellsTheDelegateAndThePickerStaysUnderWhatItOpens) {
    loadCatalogue();
    delegate->opens = true;
    open({set("0"), set("1")});
    tapRow(table(), {0, 1});
    ASSERT_EQ(delegate->picks.size(), 1u);
    EXPECT_EQ(delegate->picks[0], set("1"));
    auto* recording = dynamic_cast<RecordController*>(navigation->topViewController());
    ASSERT_NE(recording, nullptr);
    EXPECT_EQ(recording->cards()->allCards().size(), set("1")->getCards()->allCards().size());
    navigation->popViewController(false);
    settle();
    EXPECT_EQ(navigation->topViewController(), picker.get());
    // Being covered and uncovered again is not leaving, so no music call is sent yet.
    EXPECT_EQ(menu->count("ForcePlay"), 0);
}

TEST_F(SetPickControllerTest, LeavingForGoodSendsForcePlayOnce) {
    open({});
    navigation->pushViewController(std::make_shared<ViewController>(), true);  // covered: still on the stack
    settle();
    navigation->popViewController(true);
    settle();
    EXPECT_EQ(menu->count("ForcePlay"), 0);
    // This second pop takes the picker itself off the stack, which is what sends the call; the
    // first only removed the screen above it.
    navigation->popViewController(true);
    settle();
    EXPECT_EQ(menu->calls, std::vector<std::string>{"ForcePlay"});
    picker.reset();  // freed later sends nothing more
    EXPECT_EQ(menu->calls, std::vector<std::string>{"ForcePlay"});
}
