// The main menu's share actions: a random shareable card of the default deck to a sharer, or the
// no-connection alert; and the share popup kept out of reach.
#include <gtest/gtest.h>

#include "MainMenuTestSupport.h"
#include "app/vaskelAppDelegate.h"
#include "core/cards/Card.h"
#include "core/cards/CardsData.h"
#include "core/catalogue/CardSet.h"
#include "core/settings/TextFormat.h"
#include "menu/ShopSubmenu.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/net/Reachability.h"
#include "platform/services/ShareItem.h"
#include "platform/services/Sharer.h"
#include "platform/services/SharingKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"
#include "sharing/FacebookSharer.h"
#include "sharing/TwitterSharer.h"
#include "vkontakte/VKontakteSharer.h"

using menu_test::MenuFixture;
using platform::LocalizedStrings;
using platform::net::Reachability;
using platform::services::ShareItem;
using platform::services::SharingKit;

namespace {

// Stands in for a sharer of the kit: writes down what it is given to show.
class RecordingSharer : public platform::services::Sharer {
public:
    // The log is held by reference and belongs to the fixture, so all sharers made by the
    // factories append to one list and the order of shares across them is kept.
    RecordingSharer(std::string name, std::vector<std::pair<std::string, std::shared_ptr<ShareItem>>>& shown)
        : name_(std::move(name)), shown_(shown) {}
    std::string className() const override { return name_; }
    std::string sharerTitle() const override { return name_; }
    bool canShareCard() const override { return true; }
    // Records the item at the moment of showing, paired with the sharer's name, and opens no
    // interface.
    void show() override { shown_.emplace_back(name_, item()); }
    bool send() override { return true; }

private:
    std::string name_;
    std::vector<std::pair<std::string, std::shared_ptr<ShareItem>>>& shown_;
};

// Puts a recording sharer in the place of each real one and shows the menu online, so a test calls
// a share action and then reads what arrived in shown.
class MenuShare : public MenuFixture {
protected:
    std::vector<std::pair<std::string, std::shared_ptr<ShareItem>>> shown;

    void SetUp() override {
        MenuFixture::SetUp();
        SharingKit::resetForTesting();
        // The kit gets factories rather than sharers. Each captures the fixture, so TearDown
        // resets the kit before the fixture and its log are gone.
        for (const char* name : {FacebookSharer::kClassName, VKontakteSharer::kClassName, TwitterSharer::kClassName})
            SharingKit::registerSharer(name, [this, name] { return std::make_shared<RecordingSharer>(name, shown); });
        Reachability::simulateStatusForTesting(Reachability::ReachableViaWiFi);
        show();
    }
    void TearDown() override {
        // The simulated status and the registered sharers are static state that would carry over
        // into the next test. Alerts still open are answered while the driver exists, since the
        // base TearDown destroys it.
        Reachability::endSimulationForTesting();
        while (driver->alertVisible()) driver->answerAlert(0);
        SharingKit::resetForTesting();
        MenuFixture::TearDown();
    }
    // The vector is a copy but the cards are shared, so a flag set through it is set on the
    // catalogue's own cards.
    std::vector<std::shared_ptr<Card>> deck() const { return CardSetsManager::manager().getSetWithId("0")->cards(); }
};

}  // namespace

TEST_F(MenuShare, OfflineEachActionShowsTheNoConnectionAlertAndSharesNothing) {
    // Replaces the WiFi status that SetUp simulated.
    Reachability::simulateStatusForTesting(Reachability::NotReachable);
    for (auto post : {&MainMenu4::postToFacebook, &MainMenu4::postToVKontakte, &MainMenu4::postToTwitter}) {
        ((*menu).*post)();
        ASSERT_TRUE(driver->alertVisible());
        // Exactly one alert per action: the previous round's was answered, and this one was not
        // queued twice.
        EXPECT_EQ(platform::ui::Alert::queuedCount(), 1u);
        EXPECT_EQ(driver->alert().title, LocalizedStrings::get("NO_CONNECTION"));
        EXPECT_EQ(driver->alert().message, LocalizedStrings::get("NO_CONNECTION_DESCRIPTION"));
        EXPECT_EQ(driver->alert().buttons, std::vector<std::string>{LocalizedStrings::get("OK")});
        // Without this, a missing text could match its own equally empty lookup above.
        EXPECT_FALSE(driver->alert().title.empty());
        driver->answerAlert(0);
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(MenuShare, EachActionSharesAShareableCardOfTheDefaultDeckToItsSharer) {
    vaskelAppDelegate::unpackBuiltInSets();  // the pictures, as the start-up has them
    auto cards = deck();
    ASSERT_GT(cards.size(), 2u);
    // Barring every card and then freeing the third leaves the random choice a single valid
    // result, so the expected item is known.
    for (const auto& card : cards) card->setCantShare(true);
    const auto& only = cards[2];
    only->setCantShare(false);
    only->setCardIPadURL("https://cards.example/ipad/" + only->cardId());

    // Repeated because one draw could hit the free card by luck. Entries 0 to 19 are Facebook's,
    // 20 is VKontakte's and 21 is Twitter's, 22 in all.
    for (int draw = 0; draw < 20; ++draw) menu->postToFacebook();
    menu->postToVKontakte();
    menu->postToTwitter();
    ASSERT_EQ(shown.size(), 22u);
    EXPECT_EQ(shown[20].first, VKontakteSharer::kClassName);
    EXPECT_EQ(shown[21].first, TwitterSharer::kClassName);
    const std::string text = TextFormat::format(LocalizedStrings::get("SS_TEMPLATE"), {only->cardLetter(), only->cardName()});
    ASSERT_NE(text.find(only->cardLetter()), std::string::npos);
    // First letter against last name, because a name may contain its letter: "A Ant" gives 0 < 2,
    // while the reversed "Ant A" gives 0 and 0 and fails.
    EXPECT_LT(text.find(only->cardLetter()), text.rfind(only->cardName()));  // the letter first
    for (const auto& [sharer, item] : shown) {
        EXPECT_EQ(item->kind, ShareItem::Card);
        EXPECT_EQ(item->text, text);
        EXPECT_EQ(item->title, only->cardName());
        EXPECT_EQ(item->url, "https://cards.example/ipad/" + only->cardId());  // the tablet's address
        ASSERT_TRUE(item->image);
        // Compares the encoded contents, so the two images need not be the same object.
        EXPECT_EQ(item->image->pngData(), only->bestQualityImage()->pngData());
    }
    EXPECT_EQ(shown[0].first, FacebookSharer::kClassName);
}

TEST_F(MenuShare, ADeckWithoutAShareableCardSharesNothing) {
    for (const auto& card : deck()) card->setCantShare(true);
    menu->postToTwitter();
    EXPECT_TRUE(shown.empty());
    // The status is still WiFi here, so the action ends silently, without the offline alert.
    EXPECT_FALSE(driver->alertVisible());
}

TEST_F(MenuShare, TheFormatterLeavesAPlaceholderBeyondItsArgumentsEmpty) {
    // Three placeholders but two arguments: the third becomes empty and the text around it stays.
    EXPECT_EQ(TextFormat::format("%@ is for %@, %@!", {"A", "Ant"}), "A is for Ant, !");
    // Inserted text is not scanned again, so placeholders inside an argument come out as they are.
    EXPECT_EQ(TextFormat::format("%@", {"%@ %d"}), "%@ %d");
}

TEST_F(MenuShare, TheToggleStaysDisabledAndInvisibleAndThePopupHiddenAfterEveryLayout) {
    auto check = [&] {
        EXPECT_FALSE(menu->submenuButton()->isEnabled());
        EXPECT_EQ(menu->submenuButton()->imageView().alpha(), 0);
        EXPECT_FALSE(menu->submenu()->visible());
    };
    check();
    // A tap on the toggle does nothing.
    driver->advance(1.5);
    // The button's centre is converted to window coordinates, where the driver taps.
    driver->tap(menu->submenuButton()->convertPointToView(menu->submenuButton()->bounds().center(), nullptr));
    driver->advance(1);
    check();
    // Goes through the carousel, the initial view and a rotation, so the check covers layouts
    // after the first one.
    menu->goShop();
    menu->goInitial();
    driver->window().rotateTo(platform::ui::kOrientationLandscapeLeft);
    check();
    // Its action still toggles the popup, which the layout does not hide again.
    menu->toggleSubmenu();
    driver->advance(1);
    EXPECT_TRUE(menu->submenu()->visible());
    // A second call closes the popup again; the waits let each change finish before visibility is
    // read.
    menu->toggleSubmenu();
    driver->advance(1);
    EXPECT_FALSE(menu->submenu()->visible());
    ASSERT_EQ(menu->submenu()->buttons().size(), 3u);
    for (const auto& button : menu->submenu()->buttons()) EXPECT_TRUE(button->image());
}
