// The reset screen: its sections by which services are signed in (stand-in sharers under the
// kit's class names, and "vkontakteUsedRecently"), signing out row by row, the settings reset and
// the erase of a card list's recordings (real files) after their confirmations.
#include <gtest/gtest.h>

#include <filesystem>

#include "SettingsTestSupport.h"
#include "core/CardsTestSupport.h"
#include "core/cards/Card.h"
#include "core/cards/CardsData.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/SharingKit.h"
#include "settings/ResetSettingsController.h"
#include "sharing/FacebookSharer.h"
#include "sharing/TwitterSharer.h"
#include "vkontakte/VKontakteSharer.h"

using namespace settings_screens_test;
using platform::LocalizedStrings;
using platform::services::SharingKit;

namespace {

// A service's sign-in as the kit reports it, and the sign-outs it was asked for.
class StandInSharer : public platform::services::Sharer {
public:
    explicit StandInSharer(std::string className) : className_(std::move(className)) {}
    std::string className() const override { return className_; }
    std::string sharerTitle() const override { return className_; }
    bool send() override { return false; }
    bool isAuthorized() override { return signedIn; }
    // Signing out drops the flag and counts the call. For VKontakte it also clears the used mark,
    // because open() turns that row on through the mark and not through signedIn; if the mark
    // stayed, the row would still be listed after the tap.
    void logout() override {
        signedIn = false;
        ++logouts;
        if (className_ == VKontakteSharer::kClassName) VKontakteSharer::setUsed(false);
    }
    bool signedIn = false;
    int logouts = 0;

private:
    std::string className_;
};

class ResetSettingsControllerTest : public SettingsScreenFixture {
protected:
    std::shared_ptr<StandInSharer> facebook = std::make_shared<StandInSharer>(FacebookSharer::kClassName);
    std::shared_ptr<StandInSharer> twitter = std::make_shared<StandInSharer>(TwitterSharer::kClassName);
    std::shared_ptr<StandInSharer> vkontakte = std::make_shared<StandInSharer>(VKontakteSharer::kClassName);
    std::shared_ptr<ResetSettingsController> screen;

    void SetUp() override {
        SettingsScreenFixture::SetUp();
        // Each factory captures its own copy of the pointer and returns that same object on every
        // call, so the logouts the screen causes show up in the fixture's members. A factory that
        // built a new sharer would leave the counts at 0.
        for (const auto& sharer : {facebook, twitter, vkontakte})
            SharingKit::registerSharer(sharer->className(), [sharer] { return sharer; });
    }
    void TearDown() override {
        SharingKit::resetForTesting();
        SettingsScreenFixture::TearDown();
    }
    // The sign-in state is set before the screen is built, so its first layout already reflects
    // it. VKontakte is given as the used mark; its signedIn stays false throughout.
    void open(bool facebookIn, bool twitterIn, bool vkontakteUsed) {
        facebook->signedIn = facebookIn;
        twitter->signedIn = twitterIn;
        VKontakteSharer::setUsed(vkontakteUsed);
        screen = std::make_shared<ResetSettingsController>();
        push(screen);
    }
    TableView& table() { return *screen->tableView(); }
    // Taps a row of section 0 and answers its confirmation.
    void confirm(int row, int button) {
        // Row 0 is the settings reset and row 1 the erase; button 0 is Cancel and button 1
        // Continue. A failed ASSERT here ends only this helper, and the calling test runs on.
        tapRow(table(), {0, row});
        ASSERT_TRUE(driver->alertVisible());
        EXPECT_EQ(driver->alert().title, LocalizedStrings::get("WARNING"));
        EXPECT_EQ(driver->alert().message,
                  row == 0 ? LocalizedStrings::get("ALL_SETTINGS_WILL_BE_RESET") : text("RESET_RECORDED_SOUNDS"));
        EXPECT_EQ(driver->alert().buttons,
                  (std::vector<std::string>{LocalizedStrings::get("CANCEL"), LocalizedStrings::get("CONTINUE")}));
        ASSERT_TRUE(driver->answerAlert(button));
        settle();
    }
};

TEST_F(ResetSettingsControllerTest, SignedInNowhereShowsOnlyTheTwoResetRows) {
    open(false, false, false);
    EXPECT_EQ(rowsPerSection(table()), std::vector<int>{2});
    EXPECT_EQ(rowText(table(), {0, 0}), LocalizedStrings::get("RESET_ALL_SETTINGS"));
    EXPECT_EQ(rowText(table(), {0, 1}), LocalizedStrings::get("ERASE_ALL_RECORDED_SOUNDS"));
}

TEST_F(ResetSettingsControllerTest, EachServiceSignedInHasItsRowInOrder) {
    open(true, true, true);
    EXPECT_EQ(rowsPerSection(table()), (std::vector<int>{2, 3}));
    EXPECT_EQ(rowText(table(), {1, 0}), LocalizedStrings::get("LOGOUT_FROM_FACEBOOK"));
    EXPECT_EQ(rowText(table(), {1, 1}), LocalizedStrings::get("LOGOUT_FROM_TWITTER"));
    EXPECT_EQ(rowText(table(), {1, 2}), LocalizedStrings::get("LOGOUT_FROM_VKONTAKTE"));
}

TEST_F(ResetSettingsControllerTest, SigningOutRowByRowLeavesTheOthersThenTheSectionGoes) {
    // Twitter is left out, so VKontakte moves up from row 2 to row 1: rows are numbered by the
    // services present, not by fixed places.
    open(true, false, true);
    EXPECT_EQ(rowsPerSection(table()), (std::vector<int>{2, 2}));
    EXPECT_EQ(rowText(table(), {1, 0}), LocalizedStrings::get("LOGOUT_FROM_FACEBOOK"));
    EXPECT_EQ(rowText(table(), {1, 1}), LocalizedStrings::get("LOGOUT_FROM_VKONTAKTE"));

    tapRow(table(), {1, 0});
    EXPECT_EQ(facebook->logouts, 1);
    EXPECT_EQ(vkontakte->logouts, 0);
    EXPECT_FALSE(screen->facebookLogedOn());
    EXPECT_EQ(rowsPerSection(table()), (std::vector<int>{2, 1}));
    EXPECT_EQ(rowText(table(), {1, 0}), LocalizedStrings::get("LOGOUT_FROM_VKONTAKTE"));

    tapRow(table(), {1, 0});
    EXPECT_EQ(vkontakte->logouts, 1);
    EXPECT_FALSE(platform::UserDefaults::standard().boolForKey(VKontakteSharer::kUsedRecentlyKey));
    EXPECT_EQ(rowsPerSection(table()), std::vector<int>{2});
    EXPECT_EQ(facebook->logouts + twitter->logouts, 1);
}

TEST_F(ResetSettingsControllerTest, TheSettingsResetWaitsForContinue) {
    open(false, false, false);
    // Off is the value the reset will change, so it shows whether the reset ran: it survives
    // Cancel and turns back on after Continue.
    switchSetting(settingMusicOn)->setValue(false);
    confirm(0, 0);
    EXPECT_FALSE(switchSetting(settingMusicOn)->value());
    EXPECT_EQ(screen->pendingReset(), ResetSettingsController::kResetSettings);
    confirm(0, 1);
    EXPECT_TRUE(switchSetting(settingMusicOn)->value());
}

TEST_F(ResetSettingsControllerTest, TheEraseTakesTheRecordingsOfTheGivenCardsOnly) {
    loadCatalogue();
    auto cards = set("0")->getCards();
    const auto all = cards->allCards();
    // Guards the begin() + 2 below, which would run past the end of a shorter list.
    ASSERT_GE(all.size(), 2u);
    const std::vector<std::shared_ptr<Card>> recorded(all.begin(), all.begin() + 2);
    for (const auto& card : recorded) {
        cards_test::writeTone(card->customAudioFilePath(), 0.1);
        card->setHasCustomAudio(true);
    }
    auto recordedLeft = [&] {
        int left = 0;
        // Each card adds one for its mark and one for its file, so two untouched cards give 4, and
        // 0 means both marks and both files are gone.
        for (const auto& card : recorded) left += card->hasCustomAudio() + std::filesystem::exists(card->customAudioFilePath());
        return left;
    };
    open(false, false, false);
    confirm(1, 1);  // no card list: nothing goes
    EXPECT_EQ(screen->pendingReset(), ResetSettingsController::kEraseRecordings);
    EXPECT_EQ(recordedLeft(), 4);

    // The list is given while the screen is already open, and the next confirmations use it:
    // Cancel leaves the total at 4 and Continue takes it to 0.
    screen->setCards(cards);
    confirm(1, 0);
    EXPECT_EQ(recordedLeft(), 4);
    confirm(1, 1);
    EXPECT_EQ(recordedLeft(), 0);
}

}  // namespace
